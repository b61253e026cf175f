// Argument parsing and the run of the command-line formatter.
#include "Formatter.h"

#include <charconv>
#include <exception>
#include <istream>
#include <ostream>

namespace kolm::app {

namespace {

constexpr const char* Program = "kolmeditor";

struct TNumberOption {
    const char* Name;
    int TFormatSettings::*Field;
    int Min;
    int Max;
};

constexpr TNumberOption NumberOptions[] = {
    {"--width", &TFormatSettings::Width, 1, 32767},
    {"--tab-size", &TFormatSettings::TabSize, 1, 64},
    {"--hang", &TFormatSettings::Hang, 0, 32767},
    {"--pull", &TFormatSettings::Pull, 0, 32767},
};

TFormatArgs Fail(std::string message) {
    TFormatArgs r;
    r.Action = TFormatArgs::TAction::Error;
    r.Error = std::move(message);
    return r;
}

bool ParseInt(const std::string& s, int& value) {
    const char* b = s.data();
    const char* e = b + s.size();
    if (b != e && *b == '+') ++b;
    const auto [p, ec] = std::from_chars(b, e, value);
    return ec == std::errc() && p == e && b != e;
}

} // namespace

bool IsFormatterCommand(const std::vector<std::string>& args) {
    for (const auto& a : args) {
        if (a == "--") break;
        if (a == "--format" || a == "--help") return true;
    }
    return false;
}

TFormatArgs ParseFormatArgs(const std::vector<std::string>& args) {
    TFormatArgs r;
    // Help wins over any mistake elsewhere on the line.
    for (const auto& a : args) {
        if (a == "--") break;
        if (a == "--help" || a == "-h") {
            r.Action = TFormatArgs::TAction::Help;
            return r;
        }
    }
    bool format = false;
    bool optionsDone = false;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (optionsDone || a == "-" || a.empty() || a[0] != '-') {
            files.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsDone = true;
        } else if (a == "--format") {
            format = true;
        } else if (a == "--no-kinsoku") {
            r.Settings.Kinsoku = false;
        } else if (a == "--no-word-wrap") {
            r.Settings.WordWrap = false;
        } else {
            const std::string name = a.substr(0, a.find('='));
            const TNumberOption* opt = nullptr;
            for (const auto& o : NumberOptions)
                if (name == o.Name) opt = &o;
            if (!opt) return Fail("unknown option " + a);
            std::string value;
            if (name.size() < a.size()) {
                value = a.substr(name.size() + 1);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                return Fail(name + " needs a number");
            }
            int n = 0;
            if (!ParseInt(value, n) || n < opt->Min || n > opt->Max)
                return Fail(name + " takes a whole number from " + std::to_string(opt->Min) + " to " +
                            std::to_string(opt->Max) + ", not \"" + value + "\"");
            r.Settings.*(opt->Field) = n;
        }
    }
    if (!format) return Fail("--format is missing");
    if (files.size() < 2) return Fail(files.empty() ? "INPUT and OUTPUT are missing" : "OUTPUT is missing");
    if (files.size() > 2) return Fail("too many files: " + files[2]);
    r.Settings.Input = files[0];
    r.Settings.Output = files[1];
    r.Action = TFormatArgs::TAction::Format;
    return r;
}

std::string FormatUsage() {
    return "Usage: kolmeditor --format [options] INPUT OUTPUT\n"
           "Folds a Shift_JIS text file with the editor's line-breaking rules and writes every\n"
           "display row as a line (tabs as spaces, CR LF line ends). \"-\" as INPUT or OUTPUT is\n"
           "standard input or standard output.\n"
           "\n"
           "Options:\n"
           "  --width N       fold width in columns, 1 to 32767 (default 70)\n"
           "  --tab-size N    tab stops every N columns, 1 to 64 (default 6)\n"
           "  --no-kinsoku    fold without the Japanese line-breaking rules\n"
           "  --no-word-wrap  break English words at the width\n"
           "  --hang N        budget for characters hanging past the width, 0 to 32767 (default 4)\n"
           "  --pull N        budget for pulling a break back, 0 to 32767 (default 10)\n"
           "  --help          show this help\n";
}

void ApplyFormatSettings(TREDaruCore& ed, const TFormatSettings& s) {
    ed.SetTabSize(s.TabSize);
    TREDaruOptions o = aoAutoIndent | aoAutoJpnIndent | aoAutoFormat;
    if (s.WordWrap) o |= aoWordWrap;
    if (s.Kinsoku) o |= aoJpnBanBreak;
    ed.SetOptions(o);
    ed.SetBanHead(DefaultBanHead());
    ed.SetBanEnd(DefaultBanEnd());
    ed.SetWrapTrailBytes(s.Hang);
    ed.SetWrapLeadBytes(s.Pull);
    ed.SetDefWrapPos(s.Width);
}

int RunFormatter(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                 std::ostream& err) {
    const TFormatArgs parsed = ParseFormatArgs(args);
    switch (parsed.Action) {
    case TFormatArgs::TAction::Help:
        out << FormatUsage();
        out.flush();
        return 0;
    case TFormatArgs::TAction::Error:
        err << Program << ": " << parsed.Error << " (see kolmeditor --help)\n";
        return 2;
    case TFormatArgs::TAction::Format:
        break;
    }
    const TFormatSettings& s = parsed.Settings;
    TREDaruCore ed;
    ApplyFormatSettings(ed, s);
    constexpr std::uint8_t saveFlags = sfTabToSpace | sfEveryRow;
    try {
        if (s.Input == "-")
            ed.LoadFromStream(in, lfFold);
        else
            ed.LoadFromFile(s.Input, lfFold);
    } catch (const std::exception& e) {
        err << Program << ": " << (s.Input == "-" ? std::string("cannot read standard input") : e.what())
            << '\n';
        return 1;
    }
    try {
        if (s.Output == "-")
            ed.SaveToStream(out, saveFlags);
        else
            ed.SaveToFile(s.Output, saveFlags);
    } catch (const std::exception& e) {
        err << Program << ": " << (s.Output == "-" ? std::string("cannot write standard output") : e.what())
            << '\n';
        return 1;
    }
    return 0;
}

} // namespace kolm::app
