// The command-line formatter: `kolmeditor --format [options] INPUT OUTPUT` folds a plain text file
// with the editor's rules and writes every display row as a line, without a window.
#pragma once

#include <editor/core/EncodedFile.h>
#include <editor/core/REDaruCore.h>

#include <iosfwd>
#include <string>
#include <vector>

namespace kolm::app {

struct TFormatSettings {
    int Width = 70;
    int TabSize = 6;
    bool Kinsoku = true;
    bool WordWrap = true;
    int Hang = 4;
    int Pull = 10;
    // The encoding of INPUT, and OUTPUT is written in the same (Auto: what INPUT turns out to be).
    TEncodingChoice Encoding = TEncodingChoice::Cp932;
    std::string Input;  // "-": standard input
    std::string Output; // "-": standard output
};

struct TFormatArgs {
    enum class TAction { Format, Help, Error };
    TAction Action = TAction::Error;
    TFormatSettings Settings;
    std::string Error; // one line, for Action Error
};

// True when the command line (without the program name) asks for the formatter or its help.
bool IsFormatterCommand(const std::vector<std::string>& args);

// Parses the command line without the program name; "--format" is expected among the arguments.
TFormatArgs ParseFormatArgs(const std::vector<std::string>& args);

std::string FormatUsage();

// The editor settings the formatter folds with.
void ApplyFormatSettings(TREDaruCore& ed, const TFormatSettings& s);

// Runs the formatter and returns the exit code: 0 done, 1 a file could not be read or written,
// 2 bad arguments. Problems are reported as one line on err; OUTPUT is only ever replaced whole.
int RunFormatter(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                 std::ostream& err);

} // namespace kolm::app
