// Loading and saving: line ends, long lines, load and save flags, the formatted file, the state a
// load leaves, and saving to files without ever leaving a half-written one.
#include "DocFixture.h"

#include <editor/core/LineReader.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

using namespace std::string_literals;
using kolm::TREDaruCore;
using kolm::test::Describe;
using kolm::test::SetRows;

namespace {

namespace fs = std::filesystem;

// ---- The line rules, written out plainly ----

// Rows of a plain load: CR LF, LF CR, CR and LF each end a line whose row ends with CR; more than
// 65,536 bytes without a line end come as 65,536-byte pieces; every other byte is text. `lineEnd`
// gets the line end a save writes: the one byte that ended every line, else CR LF.
std::vector<std::string> ReferenceRows(std::string_view text, std::string* lineEnd = nullptr) {
    std::vector<std::string> rows;
    std::vector<std::string> ends;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t k = text.find_first_of("\r\n", pos);
        if (k == std::string_view::npos) k = text.size();
        if (k - pos >= kolm::MaxLoadLine) {
            rows.emplace_back(text.substr(pos, kolm::MaxLoadLine));
            pos += kolm::MaxLoadLine;
            continue;
        }
        if (k == text.size()) {
            rows.emplace_back(text.substr(pos));
            break;
        }
        rows.push_back(std::string(text.substr(pos, k - pos)) + "\r");
        const char partner = text[k] == '\r' ? '\n' : '\r';
        const std::size_t start = k;
        pos = k + 1;
        if (pos < text.size() && text[pos] == partner) ++pos;
        ends.emplace_back(text.substr(start, pos - start));
    }
    if (lineEnd) {
        const bool same = !ends.empty() && std::all_of(ends.begin(), ends.end(),
                                                       [&](const std::string& e) { return e == ends[0]; });
        *lineEnd = same && ends[0].size() == 1 ? ends[0] : "\r\n";
    }
    return rows;
}

// What a plain load followed by a plain save gives: every line end as the file's line end.
std::string ReferenceNormalised(std::string_view in) {
    std::string lineEnd;
    std::string out;
    for (auto& r : ReferenceRows(in, &lineEnd)) {
        if (r.back() == '\r') {
            r.pop_back();
            r += lineEnd;
        }
        out += r;
    }
    return out;
}

kolm::TLineEnd ReferenceLineEnd(std::string_view in) {
    std::string lineEnd;
    ReferenceRows(in, &lineEnd);
    return lineEnd == "\n" ? kolm::TLineEnd::Lf : lineEnd == "\r" ? kolm::TLineEnd::Cr : kolm::TLineEnd::CrLf;
}

// The same bytes with every line end byte made `to`: a file with one kind of line end throughout.
std::string WithLineEndsAs(std::string s, char to) {
    std::replace_if(
        s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n'; }, to);
    return s;
}

std::vector<std::string> RowsOf(const TREDaruCore& ed) {
    std::vector<std::string> rows;
    for (int i = 0; i < ed.RowCount(); ++i)
        rows.emplace_back(ed.Rows(i));
    return rows;
}

// The rows a plain load must give: the reference rows, plus the empty last row after a final CR.
std::vector<std::string> ExpectedDocRows(std::string_view in) {
    auto rows = ReferenceRows(in);
    if (rows.empty() || rows.back().back() == '\r') rows.emplace_back();
    return rows;
}

// Random bytes of every value, with line ends, NULs and long lines around the 65,536-byte limit
// frequent enough to matter.
std::string RandomBytes(std::mt19937& gen, std::size_t maxLen) {
    std::uniform_int_distribution<std::size_t> lenDist(0, maxLen);
    const std::size_t len = lenDist(gen);
    std::string s;
    s.reserve(len);
    const int style = int(gen() % 4);
    while (s.size() < len) {
        const unsigned r = gen() % 100;
        if (style == 0 || r < 50) {
            s.push_back(char(gen() % 256));
        } else if (r < 80) {
            s.push_back("\r\n\r\n\r\n\ta\x82"[gen() % 10]);
        } else if (r < 95) {
            s.append(gen() % 40, char('a' + gen() % 26));
        } else {
            // A line about as long as the piece limit.
            const std::size_t n = kolm::MaxLoadLine - 3 + gen() % 6;
            s.append(n, 'x');
            s.append(std::string_view("\r\n\n\r\r\r\n", 7).substr(gen() % 4, 1 + gen() % 2));
        }
        if (style != 3 && gen() % 500 == 0) s.push_back('\0');
    }
    return s;
}

std::string TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "kolm-stream-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    return tmpl;
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

class TempFolder {
public:
    TempFolder() : FPath(TempDir()) {}
    ~TempFolder() {
        std::error_code ec;
        fs::permissions(FPath, fs::perms::owner_all, ec);
        fs::remove_all(FPath, ec);
    }
    std::string operator/(const std::string& name) const { return FPath + "/" + name; }
    const std::string& Path() const { return FPath; }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(FPath))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string FPath;
};

// ---- Plain loading ----

struct LoadCase {
    const char* name;
    std::string bytes;
    std::uint8_t flags;
    std::string rows;
};

TEST(StreamLoad, LineEndsAndFlags) {
    const LoadCase cases[] = {
        {"empty", "", 0, ""},
        {"no line end", "abc", 0, "abc"},
        {"crlf", "a\r\nb\r\n", 0, "a\r|b\r|"},
        {"lone lf", "a\nb", 0, "a\r|b"},
        {"lone cr", "a\rb", 0, "a\r|b"},
        {"lf cr", "a\n\rb", 0, "a\r|b"},
        {"cr cr lf", "a\r\r\nb", 0, "a\r|\r|b"},
        {"lf cr lf", "a\n\r\nb", 0, "a\r|\r|b"},
        {"crlf crlf", "\r\n\r\n", 0, "\r|\r|"},
        {"nul in the middle", "ab\0cd\r\n"s, 0, "ab\0cd\r|"s},
        {"nul first", "\0ab"s, 0, "\0ab"s},
        {"nul after a line end", "ab\r\n\0cd"s, 0, "ab\r|\0cd"s},
        {"nul alone", "\0"s, 0, "\0"s},
        {"control bytes kept", "\x01\x0B\t\x7F\x1B", 0, "\x01\x0B\t\x7F\x1B"},
        {"lone lead byte at the end", "a\x82", 0, "a\x82"},
        {"lead byte before cr", "a\x82\r\nb", 0, "a\x82\r|b"},
        {"tabs to spaces", "a\tb\r\n\tc", kolm::lfTabToSpace, "a   b\r|    c"},
        {"leading tabs to indent", "\t\tx\r\n\t\t", kolm::lfTabIndent, "x\r|\t"},
        {"tab only line keeps its cr", "\t\t\r\n", kolm::lfTabIndent, "\r|"},
        {"spaces first, so no indent", "\tx", kolm::lfTabToSpace | kolm::lfTabIndent, "    x"},
    };
    for (const auto& c : cases) {
        TREDaruCore ed;
        ed.SetTabSize(4);
        ed.LoadFromBytes(c.bytes, c.flags);
        EXPECT_EQ(Describe(ed), c.rows) << c.name;
        EXPECT_NO_THROW(ed.CheckInvariants()) << c.name;
    }
}

TEST(StreamLoad, LeadingTabsBecomeTheIndent) {
    TREDaruCore ed;
    ed.SetTabSize(4);
    ed.SetDefWrapPos(60);
    ed.LoadFromBytes("\t\tx\r\n\t\t\r\ny\r\n" + std::string(20, '\t') + "z", kolm::lfTabIndent);
    ASSERT_EQ(Describe(ed), "x\r|\r|y\r|z");
    EXPECT_EQ(ed.RowAttr(0).Indent, 8);
    EXPECT_EQ(ed.RowAttr(1).Indent, 8);
    EXPECT_EQ(ed.RowAttr(2).Indent, 0);
    EXPECT_EQ(ed.RowAttr(3).Indent, 52) << "capped at the width less 8";

    // The last row of tabs only keeps one.
    ed.LoadFromBytes("a\r\n\t\t", kolm::lfTabIndent);
    ASSERT_EQ(Describe(ed), "a\r|\t");
    EXPECT_EQ(ed.RowAttr(1).Indent, 4);

    // A width below 8 leaves no room for an indent: the tab stays in the text.
    ed.SetDefWrapPos(5);
    ed.LoadFromBytes("\tx", kolm::lfTabIndent);
    EXPECT_EQ(Describe(ed), "\tx");
    EXPECT_EQ(ed.RowAttr(0).Indent, 0);
}

TEST(StreamLoad, LongLinesComeInPiecesOfOneParagraph) {
    const std::size_t piece = kolm::MaxLoadLine;
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::size_t> lengths; // of the rows
        std::vector<bool> cr;
    };
    const Case cases[] = {
        {"70,000 bytes", std::string(70000, 'x'), {piece, 70000 - piece}, {false, false}},
        {"70,000 bytes and crlf",
         std::string(70000, 'x') + "\r\n",
         {piece, 70000 - piece + 1, 0},
         {false, true, false}},
        {"exactly one piece", std::string(piece, 'x'), {piece}, {false}},
        {"one piece and crlf", std::string(piece, 'x') + "\r\n", {piece, 1, 0}, {false, true, false}},
        {"one byte short and crlf", std::string(piece - 1, 'x') + "\r\n", {piece, 0}, {true, false}},
        {"three pieces",
         std::string(3 * piece + 5, 'x'),
         {piece, piece, piece, 5},
         {false, false, false, false}},
    };
    for (const auto& c : cases) {
        TREDaruCore ed;
        ed.LoadFromBytes(c.bytes, 0);
        ASSERT_EQ(std::size_t(ed.RowCount()), c.lengths.size()) << c.name;
        for (int i = 0; i < ed.RowCount(); ++i) {
            EXPECT_EQ(ed.Rows(i).size(), c.lengths[std::size_t(i)]) << c.name << " row " << i;
            EXPECT_EQ(ed.EndsWithCR(i), c.cr[std::size_t(i)]) << c.name << " row " << i;
        }
        EXPECT_EQ(ed.SaveToBytes(0), ReferenceNormalised(c.bytes)) << c.name;
    }
}

// A line end that straddles a 64 KiB read lands in one row: no empty paragraph appears, however
// far into the block the line started.
TEST(StreamLoad, LineEndAcrossTheReadBoundary) {
    for (const char* end : {"\r\n", "\n\r"}) {
        for (std::size_t lead : {0u, 1u, 100u, 65530u}) {
            std::string bytes;
            if (lead > 0) bytes = std::string(lead - 1, 'a') + "\n";
            bytes += std::string(65536 - bytes.size() - 1, 'x') + end + "tail";
            ASSERT_EQ(bytes[65535], end[0]);
            TREDaruCore fromBytes, fromStream;
            fromBytes.LoadFromBytes(bytes, 0);
            std::istringstream in(bytes);
            fromStream.LoadFromStream(in, 0);
            const std::string name =
                std::string(end[0] == '\r' ? "cr lf" : "lf cr") + ", line from " + std::to_string(lead);
            EXPECT_EQ(RowsOf(fromBytes), ExpectedDocRows(bytes)) << name;
            EXPECT_EQ(RowsOf(fromStream), ExpectedDocRows(bytes)) << name;
            EXPECT_EQ(fromStream.Rows(fromStream.RowCount() - 1), "tail") << name;
            EXPECT_EQ(fromStream.Rows(fromStream.RowCount() - 2).back(), '\r') << name;
        }
    }
}

// The reader gives the same rows and line end however its input is cut into blocks, and they are
// those of the plain rules. Every third input has LF line ends only, every third CR only.
TEST(StreamLoad, LineReaderMatchesTheRulesForAnyCut) {
    std::mt19937 gen(20240611);
    for (int round = 0; round < 300; ++round) {
        std::string bytes = RandomBytes(gen, round % 10 == 0 ? 300000 : 3000);
        if (round % 3 > 0) bytes = WithLineEndsAs(bytes, round % 3 == 1 ? '\n' : '\r');
        const auto want = ReferenceRows(bytes);
        const kolm::TLineEnd wantEnd = ReferenceLineEnd(bytes);
        for (int cut = 0; cut < 3; ++cut) {
            std::vector<std::string> got;
            auto sink = [&got](std::string&& r) { got.push_back(std::move(r)); };
            kolm::TLineReader<decltype(sink)> reader(sink);
            std::size_t pos = 0;
            while (pos < bytes.size()) {
                std::size_t n = cut == 0 ? bytes.size() : cut == 1 ? 1 + gen() % 7 : 1 + gen() % 70000;
                n = std::min(n, bytes.size() - pos);
                reader.Feed(std::string_view(bytes).substr(pos, n));
                pos += n;
            }
            reader.Finish();
            ASSERT_EQ(got, want) << "round " << round << ", cut " << cut;
            ASSERT_EQ(reader.LineEnd(), wantEnd) << "round " << round << ", cut " << cut;
        }
    }
}

// Saving what was loaded gives the bytes back, with every line end as the file's line end: a file
// with one kind of line end throughout comes back byte for byte. Bytes, stream and file loads agree.
TEST(StreamLoad, PlainRoundTripOfRandomBytes) {
    std::mt19937 gen(7);
    TempFolder dir;
    for (int round = 0; round < 200; ++round) {
        std::string bytes = RandomBytes(gen, round % 20 == 0 ? 200000 : 2000);
        if (round % 3 > 0) bytes = WithLineEndsAs(bytes, round % 3 == 1 ? '\n' : '\r');
        TREDaruCore ed;
        ed.LoadFromBytes(bytes, 0);
        ASSERT_EQ(RowsOf(ed), ExpectedDocRows(bytes)) << "round " << round;
        ASSERT_EQ(ed.SaveToBytes(0), ReferenceNormalised(bytes)) << "round " << round;
        if (round % 3 > 0) {
            ASSERT_EQ(ed.SaveToBytes(0), bytes) << "round " << round;
        }
        ASSERT_NO_THROW(ed.CheckInvariants()) << "round " << round;
        if (round % 10 == 0) {
            std::istringstream in(bytes);
            TREDaruCore fromStream;
            fromStream.LoadFromStream(in, 0);
            EXPECT_EQ(RowsOf(fromStream), RowsOf(ed)) << "round " << round;
            WriteFileBytes(dir / "in.txt", bytes);
            TREDaruCore fromFile;
            fromFile.LoadFromFile(dir / "in.txt", 0);
            EXPECT_EQ(RowsOf(fromFile), RowsOf(ed)) << "round " << round;
            EXPECT_EQ(fromStream.LineEnd(), ed.LineEnd()) << "round " << round;
            EXPECT_EQ(fromFile.LineEnd(), ed.LineEnd()) << "round " << round;
        }
    }
}

TEST(StreamLoad, LeavesAFreshState) {
    TREDaruCore ed;
    SetRows(ed, "abc\r|def\r|ghi");
    ed.SetRow(1, "xyz\r");
    ed.SetCaretPos({2, 2});
    ed.SetTopRow(2);
    ed.SelArea().SetRowAnchor(0);
    ed.SelArea().SetRowActive(1);
    ed.SelArea().SetAnchorPos({0, 0});
    ed.SelArea().SetActivePos({3, 2});
    ed.BlkAttr().Add({{0, 0}, {1, 0}, 0, 0});
    ed.UpdateSelState();
    int disSelects = 0;
    ed.OnDisSelect = [&] { ++disSelects; };
    ASSERT_TRUE(ed.Edited());
    std::vector<std::pair<bool, bool>> undoEvents;
    ed.OnUndoChange = [&](bool u, bool r) { undoEvents.emplace_back(u, r); };
    int inserts = 0;
    ed.OnLineInsert = [&](int, std::string&) { ++inserts; };

    ed.LoadFromBytes("one\r\n" + std::string(200, 'w') + "\r\n", 0);

    EXPECT_EQ(ed.RowCount(), 3);
    EXPECT_FALSE(ed.Edited());
    EXPECT_FALSE(ed.CanUndo());
    EXPECT_FALSE(ed.CanRedo());
    EXPECT_EQ(ed.UndoGroup(), 0);
    EXPECT_EQ(ed.CaretPos(), (kolm::TPoint{0, 0}));
    EXPECT_EQ(ed.TopRow(), 0);
    EXPECT_FALSE(ed.SelArea().HasSel());
    EXPECT_FALSE(ed.SelArea().HasRowSel());
    EXPECT_EQ(disSelects, 1);
    EXPECT_EQ(ed.SelArea().ActivePos, (kolm::TPoint{0, 0}));
    EXPECT_TRUE(ed.BlkAttr().Empty());
    EXPECT_EQ(ed.MaxRowLength(), 203);
    EXPECT_EQ(inserts, 0) << "loaded rows are stored without row events";
    ASSERT_FALSE(undoEvents.empty());
    EXPECT_EQ(undoEvents.back(), std::make_pair(false, false));
    EXPECT_TRUE(ed.Recording());
    for (int i = 0; i < ed.RowCount(); ++i) {
        EXPECT_EQ(ed.RowAttr(i).WrapPos, ed.DefWrapPos());
        EXPECT_TRUE(ed.IsDirty(i));
    }
    // Loading a smaller text afterwards starts over.
    ed.LoadFromBytes("x", 0);
    EXPECT_EQ(ed.MaxRowLength(), 3);
}

TEST(StreamLoad, SetTextClearsTheUndoHistory) {
    TREDaruCore ed;
    SetRows(ed, "abc");
    ed.SetRow(0, "abd");
    ASSERT_TRUE(ed.CanUndo());
    ed.SetText("x\r\ny");
    EXPECT_EQ(Describe(ed), "x\r|y");
    EXPECT_FALSE(ed.CanUndo());
    EXPECT_FALSE(ed.Edited());
}

TEST(StreamLoad, FoldFlagFoldsEveryRow) {
    TREDaruCore ed;
    ed.SetDefWrapPos(60);
    ed.SetOptions(kolm::aoAutoFormat);
    const std::string letters(150, 'q');
    ed.LoadFromBytes(letters + "\r\n" + letters, kolm::lfFold);
    const std::string r60(60, 'q'), r30(30, 'q');
    EXPECT_EQ(Describe(ed), r60 + "|" + r60 + "|" + r30 + "\r|" + r60 + "|" + r60 + "|" + r30);
    EXPECT_FALSE(ed.CanUndo());
    EXPECT_TRUE(ed.Recording());

    // Recording stays off for a caller that had switched it off.
    ed.SetRecording(false);
    ed.LoadFromBytes(letters, kolm::lfFold);
    EXPECT_FALSE(ed.Recording());
}

TEST(StreamLoad, FailureWhileFoldingLeavesAnEmptyDocument) {
    TREDaruCore ed;
    ed.SetDefWrapPos(60);
    ed.SetOptions(kolm::aoAutoFormat);
    ed.OnBeforeChange = [](int, std::string&, bool&) { throw std::runtime_error("refused"); };
    EXPECT_THROW(ed.LoadFromBytes(std::string(150, 'q'), kolm::lfFold), std::runtime_error);
    EXPECT_EQ(Describe(ed), "");
    EXPECT_TRUE(ed.Recording());
    EXPECT_FALSE(ed.UpdateLocked());
    EXPECT_FALSE(ed.CanUndo());
    EXPECT_NO_THROW(ed.CheckInvariants());
}

TEST(StreamLoad, FileErrorsChangeNothing) {
    TempFolder dir;
    TREDaruCore ed;
    SetRows(ed, "keep\r|me");
    for (const std::string& name : {dir / "missing.txt", dir.Path()}) {
        try {
            ed.LoadFromFile(name, 0);
            ADD_FAILURE() << name << " loaded";
        } catch (const std::system_error& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
        EXPECT_EQ(Describe(ed), "keep\r|me") << name;
    }
}

// ---- Line ends and every byte value ----

// A file of every byte value 0..255 comes back from a load and a save byte for byte, NUL and the
// literal mark bytes 0x01 and 0x0B included; only its LF and CR, two kinds of line end, are written
// as CR LF. Without one of them the file has one kind of line end and comes back unchanged.
TEST(StreamLineEnds, EveryByteValueSurvivesLoadAndSave) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(char(b));
    std::string noCr = all, noLf = all;
    noCr.erase(0x0D, 1);
    noLf.erase(0x0A, 1);
    const struct {
        const char* name;
        std::string bytes, saved;
    } cases[] = {
        {"every byte", all, all.substr(0, 0x0A) + "\r\n\x0B\x0C\r\n" + all.substr(0x0E)},
        {"every byte but CR", noCr, noCr},
        {"every byte but LF", noLf, noLf},
        {"every byte twice", all + all, ReferenceNormalised(all + all)},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        WriteFileBytes(dir / "in.txt", c.bytes);
        TREDaruCore ed;
        ed.LoadFromFile(dir / "in.txt", 0);
        ed.SaveToFile(dir / "out.txt", 0);
        EXPECT_EQ(ReadFileBytes(dir / "out.txt"), c.saved) << c.name;
        ed.LoadFromBytes(c.bytes, 0);
        EXPECT_EQ(ed.SaveToBytes(0), c.saved) << c.name;
        ed.LoadFromFile(dir / "in.txt", kolm::lfFold);
        EXPECT_EQ(ed.SaveToBytes(0), c.saved) << c.name << ", folded";
    }
}

TEST(StreamLineEnds, TheFilesLineEndIsKeptByASave) {
    using kolm::TLineEnd;
    const struct {
        const char* name;
        std::string bytes;
        TLineEnd kind;
        std::string saved;
    } cases[] = {
        {"empty", "", TLineEnd::CrLf, ""},
        {"no line end", "abc", TLineEnd::CrLf, "abc"},
        {"all crlf", "a\r\nb\r\n", TLineEnd::CrLf, "a\r\nb\r\n"},
        {"all lf", "a\nb\n\nc\n", TLineEnd::Lf, "a\nb\n\nc\n"},
        {"all cr", "a\rb\r\rc\r", TLineEnd::Cr, "a\rb\r\rc\r"},
        {"last line without an end, lf", "a\nb", TLineEnd::Lf, "a\nb"},
        {"last line without an end, cr", "a\rb", TLineEnd::Cr, "a\rb"},
        {"only an lf", "\n", TLineEnd::Lf, "\n"},
        {"lf and crlf", "a\nb\r\nc", TLineEnd::CrLf, "a\r\nb\r\nc"},
        {"lf and cr", "a\nb\rc", TLineEnd::CrLf, "a\r\nb\r\nc"},
        {"cr and crlf", "a\r\r\nb", TLineEnd::CrLf, "a\r\n\r\nb"},
        {"lf cr pairs", "a\n\rb\n\r", TLineEnd::CrLf, "a\r\nb\r\n"},
        {"nul on lf lines", "a\0\n\0\n"s, TLineEnd::Lf, "a\0\n\0\n"s},
        {"a long line in pieces, lf", std::string(70000, 'x') + "\ny", TLineEnd::Lf,
         std::string(70000, 'x') + "\ny"},
    };
    for (const auto& c : cases) {
        TREDaruCore ed;
        ed.LoadFromBytes(c.bytes, 0);
        EXPECT_EQ(ed.LineEnd(), c.kind) << c.name;
        EXPECT_EQ(ed.SaveToBytes(0), c.saved) << c.name;
        // A CR at the end of one read and the next byte in the following read.
        for (std::size_t cut = 1; cut < std::min<std::size_t>(c.bytes.size(), 12); ++cut) {
            std::vector<std::string> rows;
            auto sink = [&rows](std::string&& r) { rows.push_back(std::move(r)); };
            kolm::TLineReader<decltype(sink)> reader(sink);
            reader.Feed(std::string_view(c.bytes).substr(0, cut));
            reader.Feed(std::string_view(c.bytes).substr(cut));
            reader.Finish();
            EXPECT_EQ(reader.LineEnd(), c.kind) << c.name << ", cut at " << cut;
        }
    }
}

// The line end belongs to the document: saves keep it, every load sets it anew, and the formatted
// layout and the control's own file are written as they always are.
TEST(StreamLineEnds, BelongsToTheDocument) {
    using kolm::TLineEnd;
    TempFolder dir;
    TREDaruCore ed;
    EXPECT_EQ(ed.LineEnd(), TLineEnd::CrLf) << "a new document";
    WriteFileBytes(dir / "lf.txt", "one\ntwo\n");
    ed.LoadFromFile(dir / "lf.txt", 0);
    ASSERT_EQ(ed.LineEnd(), TLineEnd::Lf);
    // An edit that adds a paragraph, then a save under another name.
    ed.SetCaretPos({3, 0});
    ed.InsertText("\rnew");
    ed.SaveToFile(dir / "copy.txt", 0);
    EXPECT_EQ(ReadFileBytes(dir / "copy.txt"), "one\nnew\ntwo\n");
    EXPECT_EQ(ed.LineEnd(), TLineEnd::Lf);
    std::ostringstream out;
    ed.SaveToStream(out, 0);
    EXPECT_EQ(out.str(), "one\nnew\ntwo\n");
    // Every row as a line, and tabs or indents written out, still go through the line end rule.
    EXPECT_EQ(ed.SaveToBytes(kolm::sfTabToSpace | kolm::sfEveryRow), "one\r\nnew\r\ntwo\r\n\r\n");
    EXPECT_EQ(ed.SaveToBytes(kolm::sfTabToSpace), "one\nnew\ntwo\n");
    const std::string image = ed.SaveToBytes(kolm::sfFormatted);
    EXPECT_EQ(image.substr(268, 16), "one\r\nnew\r\ntwo\r\n\n");
    // The control's own file holds no line end of its own: it loads as a CR LF document.
    ed.LoadFromBytes(image, kolm::lfFormatted);
    EXPECT_EQ(ed.LineEnd(), TLineEnd::CrLf);
    EXPECT_EQ(ed.SaveToBytes(0), "one\r\nnew\r\ntwo\r\n");
    ed.LoadFromBytes("a\rb", 0);
    EXPECT_EQ(ed.LineEnd(), TLineEnd::Cr);
    ed.SetText("x\r\ny");
    EXPECT_EQ(ed.LineEnd(), TLineEnd::CrLf);
    // A load that fails while folding leaves an empty new document.
    ed.LoadFromBytes("a\nb", 0);
    ed.SetDefWrapPos(60);
    ed.SetOptions(kolm::aoAutoFormat);
    ed.OnBeforeChange = [](int, std::string&, bool&) { throw std::runtime_error("refused"); };
    EXPECT_THROW(ed.LoadFromBytes(std::string(150, 'q') + "\n", kolm::lfFold), std::runtime_error);
    EXPECT_EQ(ed.LineEnd(), TLineEnd::CrLf);
}

// ---- Plain saving ----

struct SaveCase {
    const char* name;
    std::string rows;
    std::vector<int> indents;
    std::uint8_t flags;
    std::string bytes;
};

TEST(StreamSave, Flags) {
    const SaveCase cases[] = {
        {"empty", "", {}, 0, ""},
        {"no line end", "abc", {}, 0, "abc"},
        {"paragraphs", "a\r|b\r|", {}, 0, "a\r\nb\r\n"},
        {"folds leave no trace", "ab|cd\r|e", {}, 0, "abcd\r\ne"},
        {"every row a line", "ab|cd\r|", {}, 32, "ab\r\ncd\r\n\r\n"},
        {"formatted save of a fold", "a\tb|cd\r|e", {}, 34, "a   b\r\ncd\r\ne\r\n"},
        {"tabs as spaces", "\tx\r|", {}, 2, "    x\r\n"},
        {"indent as tabs, paragraph start only", "ab|cd\r|ef", {5, 5, 1}, 8, "\t\tabcd\r\n\tef"},
        {"indent as tabs on every row", "ab|cd\r|", {5, 4, 0}, 8 | 32, "\t\tab\r\n\tcd\r\n\r\n"},
        {"indent as spaces", "ab|cd\r|", {3, 3, 0}, 16, "   abcd\r\n"},
        {"tabs win over spaces", "ab\r|", {3, 0}, 8 | 16, "\tab\r\n"},
        {"indent tabs expanded", "a\tb\r|", {2, 0}, 8 | 2, "    a   b\r\n"},
        {"spaces then tab stops from the line start", "a\tb\r|", {2, 0}, 16 | 2, "  a b\r\n"},
        {"negative indent writes nothing", "ab\r|", {-3, 0}, 8 | 16, "ab\r\n"},
    };
    for (const auto& c : cases) {
        TREDaruCore ed;
        ed.SetTabSize(4);
        SetRows(ed, c.rows);
        for (std::size_t i = 0; i < c.indents.size(); ++i)
            ed.RowAttr(int(i)).Indent = std::int16_t(c.indents[i]);
        EXPECT_EQ(ed.SaveToBytes(c.flags), c.bytes) << c.name;
        std::ostringstream out;
        ed.SaveToStream(out, c.flags);
        EXPECT_EQ(out.str(), c.bytes) << c.name;
    }
}

// ---- Formatted file ----

void SetUpStyledDocument(TREDaruCore& ed) {
    SetRows(ed, "abc|def\r|\tgh\r|" + kolm::test::Sjis("日本語") + "\r|");
    ed.RowAttr(0).Color = kolm::clMaroon;
    ed.RowAttr(1).BkColor = kolm::clFuchsia;
    ed.RowAttr(2).Indent = 6;
    ed.RowAttr(2).WrapPos = 40;
    ed.RowAttr(3).Style = kolm::fsBold | kolm::fsUnderline;
    ed.RowAttr(3).WrapPos = 1234;
    ed.ColAttr(0)[1].Color = kolm::clWhite;
}

TEST(StreamFormatted, RoundTripRestoresRowsAndRecords) {
    TREDaruCore ed;
    SetUpStyledDocument(ed);
    const std::string image = ed.SaveToBytes(kolm::sfFormatted);

    TREDaruCore back;
    back.LoadFromBytes(image, kolm::lfFormatted);
    ASSERT_EQ(Describe(back), Describe(ed));
    for (int i = 0; i < ed.RowCount(); ++i) {
        EXPECT_TRUE(back.RowAttr(i).SameLook(ed.RowAttr(i))) << "row " << i;
        EXPECT_EQ(back.RowAttr(i).ColAttr, nullptr) << "row " << i;
    }
    EXPECT_EQ(back.SaveToBytes(kolm::sfFormatted), image);

    // The same through a stream and a file.
    std::ostringstream out;
    ed.SaveToStream(out, kolm::sfFormatted);
    EXPECT_EQ(out.str(), image);
    TempFolder dir;
    ed.SaveToFile(dir / "doc.red", kolm::sfFormatted);
    EXPECT_EQ(ReadFileBytes(dir / "doc.red"), image);
    TREDaruCore fromFile;
    fromFile.LoadFromFile(dir / "doc.red", kolm::lfFormatted);
    EXPECT_EQ(Describe(fromFile), Describe(ed));
    std::istringstream in(image);
    TREDaruCore fromStream;
    fromStream.LoadFromStream(in, kolm::lfFormatted);
    EXPECT_EQ(fromStream.SaveToBytes(kolm::sfFormatted), image);
}

TEST(StreamFormatted, Layout) {
    TREDaruCore ed;
    SetRows(ed, "ab\r|c");
    ed.ClearDirtyWatermark();
    ed.ClearDirty(0);
    ed.MarkDirty(1);
    const std::string image = ed.SaveToBytes(kolm::sfFormatted | kolm::sfTabToSpace);
    auto get32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = v << 8 | static_cast<unsigned char>(image[at + std::size_t(i)]);
        return v;
    };
    const std::size_t records = 268 + 6;
    ASSERT_EQ(image.size(), records + 40);
    EXPECT_EQ(get32(0), image.size());
    EXPECT_EQ(get32(4), records);
    EXPECT_EQ(get32(8), 2u);
    EXPECT_EQ(image.substr(12, 256), std::string(256, '\0'));
    EXPECT_EQ(image.substr(268, 6), "ab\r\nc\n");
    EXPECT_EQ(image[records + 15], 0) << "row 0 is painted";
    EXPECT_EQ(image[records + 20 + 15], 1) << "row 1 waits for a paint";
    EXPECT_EQ(image.substr(records + 16, 4), std::string(4, '\0')) << "no per-byte list";
}

TEST(StreamFormatted, ChangedSizeFieldLoadsEmpty) {
    TREDaruCore ed;
    SetUpStyledDocument(ed);
    const std::string image = ed.SaveToBytes(kolm::sfFormatted);
    for (std::size_t at = 0; at < 4; ++at) {
        std::string bad = image;
        bad[at] = char(bad[at] ^ 0x01);
        TREDaruCore back;
        SetRows(back, "old");
        back.LoadFromBytes(bad, kolm::lfFormatted);
        EXPECT_EQ(Describe(back), "") << "byte " << at;
        EXPECT_EQ(back.RowAttr(0).WrapPos, back.DefWrapPos()) << "byte " << at;
    }
}

// A short record block leaves zero records, but never a width that folding cannot use.
TEST(StreamFormatted, MissingRecordsKeepAUsableWidth) {
    TREDaruCore ed;
    SetRows(ed, "ab\r|cd\r|ef");
    ed.RowAttr(0).Indent = 4;
    std::string image = ed.SaveToBytes(kolm::sfFormatted);
    image.resize(image.size() - 30); // row 2's record and half of row 1's are gone
    image[0] = char(image.size() & 0xFF);
    image[1] = char(image.size() >> 8);
    TREDaruCore back;
    back.SetDefWrapPos(77);
    back.LoadFromBytes(image, kolm::lfFormatted);
    ASSERT_EQ(Describe(back), "ab\r|cd\r|ef");
    EXPECT_EQ(back.RowAttr(0).Indent, 4);
    EXPECT_EQ(back.RowAttr(0).WrapPos, 60);
    for (int i : {1, 2}) {
        EXPECT_EQ(back.RowAttr(i).Indent, 0) << i;
        EXPECT_EQ(back.RowAttr(i).Color, 0) << i;
        EXPECT_EQ(back.RowAttr(i).WrapPos, 77) << i;
    }
}

// ---- Saving to files ----

TEST(StreamSaveFile, ReplacesTheFileKeepingItsPermissions) {
    TempFolder dir;
    const std::string path = dir / "doc.txt";
    WriteFileBytes(path, "old contents");
    ::chmod(path.c_str(), 0640);
    TREDaruCore ed;
    SetRows(ed, "new\r|text");
    ed.SetRow(1, "text!");
    ASSERT_TRUE(ed.Edited());
    ed.SaveToFile(path, 0);
    EXPECT_EQ(ReadFileBytes(path), "new\r\ntext!");
    EXPECT_FALSE(ed.Edited());
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"doc.txt"}) << "no temporary file is left";

    // A new file gets the usual permissions for new files.
    const mode_t mask = ::umask(022);
    ed.SaveToFile(dir / "fresh.txt", 0);
    ::umask(mask);
    ASSERT_EQ(::stat((dir / "fresh.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST(StreamSaveFile, FollowsASymlink) {
    TempFolder dir;
    fs::create_directory(dir / "real");
    WriteFileBytes(dir / "real/doc.txt", "old");
    fs::create_symlink("real/doc.txt", dir / "link.txt");
    TREDaruCore ed;
    SetRows(ed, "new");
    ed.SaveToFile(dir / "link.txt", 0);
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_EQ(ReadFileBytes(dir / "real/doc.txt"), "new");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"link.txt", "real"}));
}

// Each failure throws with the path, leaves the old file whole and the document edited.
TEST(StreamSaveFile, FailuresLeaveTheOldFileAndEdited) {
    TempFolder dir;
    fs::create_directory(dir / "folder");
    WriteFileBytes(dir / "folder/inside.txt", "x");
    TREDaruCore ed;
    SetRows(ed, "abc");
    ed.SetRow(0, "abd");
    for (const std::string& name : {dir / "folder", dir / "nowhere/doc.txt", dir / "folder/"}) {
        try {
            ed.SaveToFile(name, 0);
            ADD_FAILURE() << name << " was written";
        } catch (const std::system_error& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
        EXPECT_TRUE(ed.Edited()) << name;
    }
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_EQ(ReadFileBytes(dir / "folder/inside.txt"), "x");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"folder"});
}

// Runs the check as an ordinary user: permissions do not stop root, so as root a child process
// drops to nobody. The check returns 0 when it holds.
int AsOrdinaryUser(const std::function<int()>& check) {
    if (::geteuid() != 0) return check();
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(9);
        ::_exit(check());
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// A folder the user may not write to (the file in it is writable) and a read-only file in a folder
// anyone may write to: both saves fail with the permission error and change nothing.
TEST(StreamSaveFile, NoPermission) {
    TempFolder dir;
    ::chmod(dir.Path().c_str(), 0755);
    fs::create_directory(dir / "locked");
    fs::create_directory(dir / "open");
    const std::string inLocked = dir / "locked/doc.txt", readOnly = dir / "open/doc.txt";
    WriteFileBytes(inLocked, "old contents");
    WriteFileBytes(readOnly, "old contents");
    ::chmod(inLocked.c_str(), 0666);
    ::chmod(readOnly.c_str(), 0444);
    ::chmod((dir / "locked").c_str(), 0555);
    ::chmod((dir / "open").c_str(), 0777);

    for (const std::string& path : {inLocked, readOnly}) {
        const int result = AsOrdinaryUser([&] {
            TREDaruCore ed;
            SetRows(ed, "abc");
            ed.SetRow(0, "abd");
            try {
                ed.SaveToFile(path, 0);
                return 1;
            } catch (const std::system_error& e) {
                if (e.code() != std::errc::permission_denied) return 2;
            }
            return ed.Edited() ? 0 : 3;
        });
        EXPECT_EQ(result, 0) << path << ": 1 written, 2 other error, 3 not edited, 9 no user";
        EXPECT_EQ(ReadFileBytes(path), "old contents") << path;
    }
    ::chmod((dir / "locked").c_str(), 0755);
    for (const char* sub : {"locked", "open"})
        EXPECT_EQ(std::distance(fs::directory_iterator(dir / sub), fs::directory_iterator()), 1) << sub;
}

} // namespace
