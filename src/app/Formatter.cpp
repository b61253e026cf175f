// Argument parsing and the run of the command-line formatter.
#include "Formatter.h"

#include <charconv>
#include <cstdio>
#include <exception>
#include <istream>
#include <iterator>
#include <ostream>

namespace kolm::app {

namespace {

// Turns the command line into settings, folds one text with the editor core and writes its display
// rows out, with no window. RunFormatter drives it: ParseFormatArgs yields help, an error or a
// full set of settings, and the chosen encoding then picks one of two routes. The cp932 route lets
// the editor core load and save by itself, while the other builds the whole output in memory
// before writing it. Both routes apply the settings to a fresh TREDaruCore before loading, since
// nothing asks for a new fold afterwards. Failures end as one line on err and a nonzero exit code.
constexpr const char* Program = "kolmeditor";

// Ties an option name to the int member of TFormatSettings it fills, with an inclusive range. A
// further whole-number option needs only a row in the table, as the parser finds both the target
// and the limits there.
struct TNumberOption {
    const char* Name;
    int TFormatSettings::*Field;
    int Min;
    int Max;
};

// 32767 is also the largest width TRefold::Start in FoldMode.cpp allows, because row records keep
// the width in 16 bits. The usage text repeats these ranges by hand, so change both together.
constexpr TNumberOption NumberOptions[] = {
    {"--width", &TFormatSettings::Width, 1, 32767},
    {"--tab-size", &TFormatSettings::TabSize, 1, 64},
    {"--hang", &TFormatSettings::Hang, 0, 32767},
    {"--pull", &TFormatSettings::Pull, 0, 32767},
};

// Builds a fresh result, so options read before the mistake are dropped and Settings holds just
// its defaults.
TFormatArgs Fail(std::string message) {
    TFormatArgs r;
    r.Action = TFormatArgs::TAction::Error;
    r.Error = std::move(message);
    return r;
}

// Matching is exact and case-sensitive. On an unknown name choice is left as it was.
bool ParseEncoding(const std::string& s, TEncodingChoice& choice) {
    if (s == "cp932")
        choice = TEncodingChoice::Cp932;
    else if (s == "utf-8")
        choice = TEncodingChoice::Utf8;
    else if (s == "auto")
        choice = TEncodingChoice::Auto;
    else
        return false;
    return true;
}

std::string CodePointName(char32_t c) {
    char buf[16];
    // Pads to at least four hex digits and grows when needed: 0xE9 gives U+00E9, 0x1F600 gives
    // U+1F600. Even eight digits need just 11 bytes with the prefix and the terminator.
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

bool ParseInt(const std::string& s, int& value) {
    const char* b = s.data();
    const char* e = b + s.size();
    // from_chars accepts a minus sign but no plus, so a leading plus is skipped by hand.
    if (b != e && *b == '+') ++b;
    const auto [p, ec] = std::from_chars(b, e, value);
    // Requiring p == e refuses trailing text: "80x" stops at the x. An empty string, a lone "+"
    // and a number too large for int fail as well.
    return ec == std::errc() && p == e && b != e;
}

} // namespace

// main asks this before it opens a window. The scan ends at "--", so a file that is really called
// --format can still be opened in the editor by putting "--" before it.
bool IsFormatterCommand(const std::vector<std::string>& args) {
    for (const auto& a : args) {
        if (a == "--") break;
        if (a == "--format" || a == "--help") return true;
    }
    return false;
}

TFormatArgs ParseFormatArgs(const std::vector<std::string>& args) {
    // Action starts as Error and becomes Format only at the very end, once all checks have passed.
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
        // A lone "-" is a file argument, meaning a standard stream, and so is an empty argument.
        // After "--" everything is a file, which allows names that begin with a dash.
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
        } else if (a == "--encoding" || a.rfind("--encoding=", 0) == 0) {
            std::string value;
            // "--encoding" has 10 characters, so anything longer has its equals sign at index 10
            // and its value from index 11: "--encoding=utf-8" gives "utf-8". With nothing after
            // the sign the value is empty and ParseEncoding refuses it.
            if (a.size() > 10) {
                value = a.substr(11);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                return Fail("--encoding needs utf-8, cp932 or auto");
            }
            if (!ParseEncoding(value, r.Settings.Encoding))
                return Fail("--encoding takes utf-8, cp932 or auto, not \"" + value + "\"");
        } else {
            // Without an equals sign find returns npos and the name is the whole argument.
            // "--width=80" splits into "--width" and "80".
            const std::string name = a.substr(0, a.find('='));
            const TNumberOption* opt = nullptr;
            for (const auto& o : NumberOptions)
                if (name == o.Name) opt = &o;
            if (!opt) return Fail("unknown option " + a);
            std::string value;
            if (name.size() < a.size()) {
                value = a.substr(name.size() + 1);
            } else if (i + 1 < args.size()) {
                // The next argument is taken as the value whatever it looks like, and ++i keeps
                // the loop from reading it again. In "--width --format" the second word is refused
                // as a number.
                value = args[++i];
            } else {
                return Fail(name + " needs a number");
            }
            int n = 0;
            if (!ParseInt(value, n) || n < opt->Min || n > opt->Max)
                return Fail(name + " takes a whole number from " + std::to_string(opt->Min) + " to " +
                            std::to_string(opt->Max) + ", not \"" + value + "\"");
            // Writes through the member pointer of the matched row. When an option is repeated,
            // the last value stays.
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

// The defaults shown here are plain text copied from the initializers of TFormatSettings, so a
// changed default must be changed here too.
std::string FormatUsage() {
    return "Usage: kolmeditor --format [options] INPUT OUTPUT\n"
           "Folds a Shift_JIS text file with the editor's line-breaking rules and writes every\n"
           "display row as a line (tabs as spaces, CR LF line ends). \"-\" as INPUT or OUTPUT is\n"
           "standard input or standard output. OUTPUT is written in the encoding of INPUT.\n"
           "\n"
           "Options:\n"
           "  --width N       fold width in columns, 1 to 32767 (default 70)\n"
           "  --tab-size N    tab stops every N columns, 1 to 64 (default 6)\n"
           "  --no-kinsoku    fold without the Japanese line-breaking rules\n"
           "  --no-word-wrap  break English words at the width\n"
           "  --hang N        budget for characters hanging past the width, 0 to 32767 (default 4)\n"
           "  --pull N        budget for pulling a break back, 0 to 32767 (default 10)\n"
           "  --encoding E    INPUT is utf-8, cp932 or auto (UTF-8 when it is valid UTF-8 with\n"
           "                  a non-ASCII character or a byte order mark); default cp932\n"
           "  --help          show this help\n";
}

void ApplyFormatSettings(TREDaruCore& ed, const TFormatSettings& s) {
    ed.SetTabSize(s.TabSize);
    // aoAutoFormat is the option that TRefold::StartUnfold clears and BeginFoldAt sets, so it has
    // to be on for a folded result. Only word wrap and the Japanese rules depend on the command
    // line.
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

namespace {

constexpr std::uint8_t SaveFlags = sfTabToSpace | sfEveryRow;

std::string InputName(const TFormatSettings& s) {
    return s.Input == "-" ? "standard input" : s.Input;
}

// The code page, streamed from file to file as the editor loads and saves.
int FormatCp932(const TFormatSettings& s, std::istream& in, std::ostream& out, std::ostream& err) {
    TREDaruCore ed;
    ApplyFormatSettings(ed, s);
    try {
        if (s.Input == "-")
            ed.LoadFromStream(in, lfFold);
        else
            ed.LoadFromFile(s.Input, lfFold);
    } catch (const std::exception& e) {
        err << Program << ": " << (s.Input == "-" ? std::string("cannot read standard input") : e.what())
            << '\n';
        // Returning here comes before any save, so an unreadable INPUT leaves OUTPUT untouched.
        return 1;
    }
    try {
        if (s.Output == "-")
            ed.SaveToStream(out, SaveFlags);
        else
            ed.SaveToFile(s.Output, SaveFlags);
    } catch (const std::exception& e) {
        err << Program << ": " << (s.Output == "-" ? std::string("cannot write standard output") : e.what())
            << '\n';
        return 1;
    }
    return 0;
}

// UTF-8 or detected: folded in the code page, written in the encoding INPUT is in. A UTF-8 INPUT
// with characters the code page cannot hold is refused, so nothing is written without them.
int FormatEncoded(const TFormatSettings& s, std::istream& in, std::ostream& out, std::ostream& err) {
    TREDaruCore ed;
    ApplyFormatSettings(ed, s);
    TLoadedFile loaded;
    try {
        if (s.Input == "-") {
            const std::string bytes(std::istreambuf_iterator<char>(in), {});
            if (in.bad()) throw std::ios_base::failure("cannot read standard input");
            loaded = LoadEncodedBytes(ed, bytes, lfFold, s.Encoding);
        } else {
            loaded = LoadEncodedFile(ed, s.Input, lfFold, s.Encoding);
        }
    } catch (const std::ios_base::failure&) {
        err << Program << ": cannot read standard input\n";
        return 1;
    } catch (const std::exception& e) {
        // File errors name the file; bytes that are not UTF-8 from standard input name nothing.
        err << Program << ": " << (s.Input == "-" ? "standard input: " : "") << e.what() << '\n';
        return 1;
    }
    // This check must stay ahead of the encoding and writing below. The message gives the first
    // character left out, its line and the total count.
    if (loaded.Encoding.Unconverted) {
        err << Program << ": " << InputName(s) << ": line " << loaded.FirstLeftOutLine << " holds "
            << CodePointName(loaded.FirstLeftOut) << ", which Shift_JIS cannot hold (" << loaded.LeftOut
            << (loaded.LeftOut == 1 ? " such character)\n" : " such characters)\n");
        return 1;
    }
    const TEncodedText text = EncodeDocument(ed, SaveFlags, loaded.Encoding, loaded.Encoding);
    try {
        if (s.Output == "-") {
            out.write(text.Bytes.data(), std::streamsize(text.Bytes.size()));
            out.flush();
            // Buffered output may fail only when flushed, so the stream is tested after flush
            // rather than right after write. The exception leads to the same message and exit code
            // as other write errors.
            if (!out) throw std::ios_base::failure("cannot write standard output");
        } else {
            WriteWholeFile(s.Output, text.Bytes);
        }
    } catch (const std::exception& e) {
        err << Program << ": " << (s.Output == "-" ? std::string("cannot write standard output") : e.what())
            << '\n';
        return 1;
    }
    return 0;
}

} // namespace

int RunFormatter(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                 std::ostream& err) {
    const TFormatArgs parsed = ParseFormatArgs(args);
    switch (parsed.Action) {
    case TFormatArgs::TAction::Help:
        // Requested help goes to out with exit code 0, whereas bad arguments go to err with code
        // 2.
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
    // Cp932 is the default choice, so a run without --encoding takes this route. Auto goes the
    // other way even if INPUT turns out to be cp932.
    if (s.Encoding == TEncodingChoice::Cp932) return FormatCp932(s, in, out, err);
    return FormatEncoded(s, in, out, err);
}

} // namespace kolm::app
