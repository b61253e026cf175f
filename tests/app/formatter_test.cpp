// The command-line formatter: argument errors, help, formatting files and standard streams, and an
// OUTPUT that stays as it was whenever the run fails.
#include <app/Formatter.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using kolm::app::RunFormatter;

// The code starts at -1, which no test here expects, so a result that was never filled in cannot
// pass for a success.
struct RunResult {
    int code = -1;
    std::string out;
    std::string err;
};

// Runs the formatter in-process on string streams, so a file name of "-" reads input and writes
// into out.
RunResult Format(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    RunResult r;
    r.code = RunFormatter(args, in, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// A temporary folder of its own for a test, removed with its contents when the object goes out of
// scope.
class Folder {
public:
    Folder() {
        std::string t = (fs::temp_directory_path() / "kolm-format-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so the path is taken from t only
        // afterwards. If it fails, the constructor throws and the destructor does not run.
        if (!::mkdtemp(t.data())) throw std::runtime_error("mkdtemp failed");
        FPath = t;
    }
    ~Folder() {
        std::error_code ec;
        // The error_code form reports a failed removal without throwing, since an exception
        // leaving a destructor would end the test program.
        fs::remove_all(FPath, ec);
    }
    std::string operator/(const std::string& name) const { return FPath + "/" + name; }

private:
    std::string FPath;
};

// Binary mode keeps CR LF as written. A file that cannot be opened reads as an empty string, so
// tests of absence use fs::exists instead.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are on file before the
    // formatter runs. An existing file is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs a table of wrong command lines against one OUTPUT file. It is written once, so a case that
// damaged it would also show in the cases after it.
TEST(Formatter, BadArgumentsFailWithOneLineAndTouchNothing) {
    Folder dir;
    WriteBytes(dir / "in.txt", "abc\r\n");
    WriteBytes(dir / "out.txt", "old");
    const std::string in = dir / "in.txt", out = dir / "out.txt", fresh = dir / "fresh.txt";
    // The numbers sit just outside their limits: 0 and 32768 for a width of 1 to 32767, 65 for a
    // tab size of up to 64. "7O" ends in a letter, and 99999999999 does not fit in 32 bits. Option
    // values appear both as a separate argument and after "=".
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {"unknown option", {"--format", "--colour", in, out}, "unknown option --colour"},
        {"missing value", {"--format", in, out, "--width"}, "--width needs a number"},
        {"not a number",
         {"--format", "--width", "7O", in, out},
         "--width takes a whole number from 1 to 32767"},
        {"width zero", {"--format", "--width=0", in, out}, "from 1 to 32767"},
        {"width too large", {"--format", "--width", "32768", in, out}, "from 1 to 32767"},
        {"tab size too large",
         {"--format", "--tab-size", "65", in, out},
         "--tab-size takes a whole number from 1 to 64"},
        {"negative hang", {"--format", "--hang", "-1", in, out}, "--hang takes"},
        {"huge pull", {"--format", "--pull", "99999999999", in, out}, "--pull takes"},
        {"no files", {"--format"}, "INPUT and OUTPUT are missing"},
        {"no output", {"--format", in}, "OUTPUT is missing"},
        {"too many files", {"--format", in, out, fresh}, "too many files"},
        {"no --format", {in, fresh}, "--format is missing"},
        {"unknown encoding",
         {"--format", "--encoding", "latin1", in, out},
         "--encoding takes utf-8, cp932 or auto"},
        {"encoding without a value", {"--format", in, out, "--encoding"}, "--encoding needs"},
    };
    for (const auto& c : cases) {
        const RunResult r = Format(c.args);
        // Wrong arguments give 2, while the file and encoding failures in the later tests give 1.
        EXPECT_EQ(r.code, 2) << c.name;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
        // The first line break must be the last byte, which allows exactly one line. On an empty
        // err both sides would be equal, so the check for the message above is needed too.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << c.name << ": one line";
        EXPECT_TRUE(r.out.empty()) << c.name;
        EXPECT_EQ(ReadBytes(out), "old") << c.name;
        EXPECT_FALSE(fs::exists(fresh)) << c.name;
    }
}

// Help wins wherever it stands, even after an unknown option, and goes to out with code 0.
TEST(Formatter, Help) {
    for (const auto& args :
         {std::vector<std::string>{"--help"}, {"--format", "--help"}, {"--format", "--bad", "--help"}}) {
        const RunResult r = Format(args);
        EXPECT_EQ(r.code, 0);
        // rfind from position 0 tests that the text starts with the usage line.
        EXPECT_EQ(r.out.rfind("Usage: kolmeditor --format", 0), 0u) << r.out;
        EXPECT_NE(r.out.find("--no-word-wrap"), std::string::npos);
        EXPECT_TRUE(r.err.empty());
    }
    EXPECT_TRUE(kolm::app::IsFormatterCommand({"--format", "a", "b"}));
    EXPECT_TRUE(kolm::app::IsFormatterCommand({"--help"}));
    EXPECT_FALSE(kolm::app::IsFormatterCommand({"file.txt"}));
    // After "--" the word --format is a file name, so this is not a formatter command.
    EXPECT_FALSE(kolm::app::IsFormatterCommand({"--", "--format"}));
}

// Short lines stay as they are: every line comes out with CR LF, tabs as spaces at the tab size,
// the empty last row as a final empty line.
TEST(Formatter, FormatsAFileAndStandardStreams) {
    Folder dir;
    // Mixes CR LF, a bare LF and a last line without an end.
    const std::string input = "first\tline\r\nsecond\nthird";
    const std::string want = "first line\r\nsecond\r\nthird\r\n";
    WriteBytes(dir / "in.txt", input);

    // "first" fills five columns, so with a tab size of 6 the tab becomes a single space.
    RunResult r = Format({"--format", "--tab-size", "6", dir / "in.txt", dir / "out.txt"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.err.empty());
    EXPECT_EQ(ReadBytes(dir / "out.txt"), want);

    // A tab size of 2 also stops at column 6, so the tab is again one space. The added line end
    // leaves an empty last row, which is written as one more CR LF.
    r = Format({"--format", "--tab-size=2", "-", "-"}, input + "\r\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "first line\r\nsecond\r\nthird\r\n\r\n");

    // Formatting the output again changes nothing.
    r = Format({"--format", dir / "out.txt", dir / "again.txt"});
    ASSERT_EQ(r.code, 0) << r.err;
    // The text is unchanged, but out.txt ends with a line end, so its empty last row adds a CR LF.
    EXPECT_EQ(ReadBytes(dir / "again.txt"), want + "\r\n");

    // Lines that end with LF alone, or CR alone, come out with CR LF all the same.
    r = Format({"--format", "-", "-"}, "a\nb\n");
    EXPECT_EQ(r.out, "a\r\nb\r\n\r\n");
    r = Format({"--format", "-", "-"}, "a\rb");
    EXPECT_EQ(r.out, "a\r\nb\r\n");

    // A file name that starts with a dash, after "--".
    WriteBytes(dir / "-in.txt", "x");
    r = Format({"--format", "--", dir / "-in.txt", "-"});
    EXPECT_EQ(r.out, "x\r\n");
}

TEST(Formatter, FoldsAtTheWidth) {
    const std::string line(150, 'q');
    // Word wrap is off, so the cuts fall exactly at the width: 150 characters give rows of 60, 60
    // and 30.
    const RunResult r = Format({"--format", "--width", "60", "--no-word-wrap", "-", "-"}, line);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              std::string(60, 'q') + "\r\n" + std::string(60, 'q') + "\r\n" + std::string(30, 'q') + "\r\n");
}

// INPUT in UTF-8, taken as such or found out: folded in the code page and written in UTF-8 again,
// with its byte order mark; a file the code page cannot hold is refused with its first such
// character, and without --encoding everything is code page bytes as before.
TEST(Formatter, Encodings) {
    Folder dir;
    const std::string wide = "\xEF\xBB\xBF"
                             "日本語の文章です。\n";
    WriteBytes(dir / "u.txt", wide);
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string input;
        int code;
        std::string out;
        const char* says;
    } cases[] = {
        {"UTF-8 file",
         {"--format", "--width", "10", "--encoding", "utf-8", dir / "u.txt", "-"},
         "",
         0,
         "\xEF\xBB\xBF"
         "日本語の文\r\n章です。\r\n\r\n",
         ""},
        {"detected",
         {"--format", "--width=10", "--encoding=auto", "-", "-"},
         "かなカナ漢字かな\n",
         0,
         "かなカナ漢\r\n字かな\r\n\r\n",
         ""},
        {"detected code page",
         {"--format", "--encoding", "auto", "-", "-"},
         "\x93\xfa\x96\x7b",
         0,
         "\x93\xfa\x96\x7b\r\n",
         ""},
        {"ASCII as UTF-8", {"--format", "--encoding", "utf-8", "-", "-"}, "abc", 0, "abc\r\n", ""},
        {"code page by default", {"--format", "-", "-"}, "日", 0, "日\r\n", ""},
        {"not UTF-8",
         {"--format", "--encoding", "utf-8", "-", "-"},
         "\x93\xfa",
         1,
         "",
         "standard input: not UTF-8"},
        {"wave dash",
         {"--format", "--encoding", "auto", "-", "-"},
         "一\n二〜😀",
         1,
         "",
         "standard input: line 2 holds U+301C, which Shift_JIS cannot hold (2 such characters)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult r = Format(c.args, c.input);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_EQ(r.out, c.out);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }

    // Files: OUTPUT replaced whole, or left as it was when INPUT is refused.
    WriteBytes(dir / "out.txt", "old");
    // Without --width the nine characters stay on one line, unlike the case folded at 10. The
    // input's line end adds the empty last line.
    RunResult r = Format({"--format", "--encoding", "auto", dir / "u.txt", dir / "out.txt"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(ReadBytes(dir / "out.txt"), "\xEF\xBB\xBF"
                                          "日本語の文章です。\r\n\r\n");
    WriteBytes(dir / "bad.txt", "〜");
    // The run before replaced the file, so the old content is put back before testing a refusal.
    WriteBytes(dir / "out.txt", "old");
    r = Format({"--format", "--encoding", "utf-8", dir / "bad.txt", dir / "out.txt"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("bad.txt: line 1 holds U+301C"), std::string::npos) << r.err;
    EXPECT_EQ(ReadBytes(dir / "out.txt"), "old");
    WriteBytes(dir / "sj.txt", "\x93\xfa");
    r = Format({"--format", "--encoding", "utf-8", dir / "sj.txt", dir / "out.txt"});
    EXPECT_EQ(r.code, 1);
    // Input that is not UTF-8 is reported by file name without a line, unlike a character the code
    // page lacks.
    EXPECT_NE(r.err.find("sj.txt: not UTF-8"), std::string::npos) << r.err;
    EXPECT_EQ(ReadBytes(dir / "out.txt"), "old");
}

// Three failures with valid arguments: INPUT does not exist, OUTPUT is a directory, and OUTPUT
// lies in a folder that does not exist.
TEST(Formatter, FileErrorsLeaveOutputAsItWas) {
    Folder dir;
    WriteBytes(dir / "in.txt", "abc");
    WriteBytes(dir / "out.txt", "old");
    fs::create_directory(dir / "sub");

    RunResult r = Format({"--format", dir / "missing.txt", dir / "out.txt"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("missing.txt"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1);
    // OUTPUT must not be emptied before INPUT has been read.
    EXPECT_EQ(ReadBytes(dir / "out.txt"), "old");

    r = Format({"--format", dir / "in.txt", dir / "sub"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("sub"), std::string::npos) << r.err;
    // The directory named as OUTPUT must still be there, neither removed nor replaced by a file.
    EXPECT_TRUE(fs::is_directory(dir / "sub"));

    r = Format({"--format", dir / "in.txt", dir / "nowhere/out.txt"});
    EXPECT_EQ(r.code, 1);
    // The formatter does not create a missing parent folder for OUTPUT.
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
}

} // namespace
