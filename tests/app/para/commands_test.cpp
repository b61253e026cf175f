// The paragraph commands on small documents: their results without folding and with folded
// paragraphs, their questions and messages, the range rules, and undo back to the start.
#include "FakeUi.h"

#include <DocFixture.h>

#include <app/para/ParaCommands.h>
#include <app/para/ParaFrame.h>
#include <app/para/ParaText.h>
#include <app/para/ParaTexts.h>

#include <gtest/gtest.h>

#include <cp932/ByteClass.h>

#include <random>
#include <stdexcept>

using namespace kolm;
using namespace kolm::para;
using kolm::test::Describe;
using kolm::test::JoinRows;
using kolm::test::SetRows;
using kolm::test::Sjis;
using kolm::test::SplitRows;
using kolm::test::TFakeUi;

namespace {

using TCommand = void (*)(TREDaruCore&, IParaUi&, int);

// Fold width shared by the folded test documents and by FoldedLayoutOf, so both must use this
// constant. It is wider than the short pieces FoldedDesc cuts: "abcdefgh" goes in as abc|def|gh
// and has to come back as abcdef|gh, which shows that a command really folded again.
constexpr int kWidth = 6;

void UndoAll(TREDaruCore& ed) {
    // The guard ends the loop after 100000 steps if CanUndo stays true, so an undo that never runs
    // out shows up as a failed comparison in the calling test and not as a hang.
    for (int guard = 0; ed.CanUndo() && guard < 100000; ++guard)
        ed.Undo();
}

// The document's rows with every paragraph spread over rows of at most 3 bytes, as a folding
// window stores them; characters are never cut and the CR stays at the end of the last piece.
std::string FoldedDesc(const std::string& unfoldedDesc) {
    std::vector<std::string> out;
    for (const std::string& row : SplitRows(unfoldedDesc)) {
        // The CR is set aside before cutting, so it takes no part in the length count and can't
        // end up on a row of its own.
        const bool cr = !row.empty() && row.back() == '\r';
        const std::string body = cr ? row.substr(0, row.size() - 1) : row;
        std::vector<std::string> pieces;
        for (std::size_t i = 0; i < body.size();) {
            std::size_t n = 0;
            // The length is tested before each character and the character is then added whole:
            // "abcd" gives abc|d, while a two-byte character that starts at the third byte still
            // goes in completely. Counting at least 1 per character keeps the loop moving.
            while (i + n < body.size() && n < 3)
                n += std::max<std::size_t>(1, cp932::CharLenAt(body, i + n));
            pieces.push_back(body.substr(i, n));
            i += n;
        }
        // An empty paragraph produces no piece in the loop. It still needs one row, either to
        // carry its CR or to stand for the empty row after the document's last line end.
        if (pieces.empty()) pieces.emplace_back();
        if (cr) pieces.back().push_back('\r');
        out.insert(out.end(), pieces.begin(), pieces.end());
    }
    return JoinRows(out);
}

// What a folding window shows for these whole-paragraph rows, by the editor's own re-fold.
std::string FoldedLayoutOf(const std::string& unfoldedDesc) {
    // The expected layout comes from the editor's own fold of a second document, so tests that use
    // it check that a command leaves what RefoldAll would leave, not that folding itself is right.
    TREDaruCore ref;
    ref.SetDefWrapPos(kWidth);
    SetRows(ref, unfoldedDesc);
    ref.RefoldAll();
    return Describe(ref);
}

// Goes through an editor because Text() writes each paragraph end as CR LF and drops the row
// divisions. Two documents folded differently therefore compare equal when their paragraphs are
// equal.
std::string TextOf(const std::string& desc) {
    TREDaruCore ed;
    SetRows(ed, desc);
    return ed.Text();
}

// Holds only for a test that took no update lock itself and left the fake's scroll bars at their
// initial Both. A busy depth other than 0 means that BeginBusy and EndBusy were not called in
// pairs, on the failing paths too.
void ExpectFrameReleased(const TREDaruCore& ed, const TFakeUi& ui) {
    EXPECT_FALSE(ed.UpdateLocked());
    EXPECT_EQ(ui.BusyDepth, 0);
    EXPECT_EQ(ui.Bars, para::TScrollBars::Both);
    EXPECT_NO_THROW(ed.CheckInvariants());
}

struct CommandCase {
    const char* name;
    // The last argument is the fold mode: the tests pass 0 for rows that are whole paragraphs and
    // 1 for folded ones. LineCrLfDel takes no mode, so it can't stand in this table and has its
    // own test.
    TCommand command;
    std::optional<std::string> typed; // for the input-box commands
    std::string before;               // whole-paragraph rows
    std::string after;
    std::vector<std::string> log; // after the question or input; empty: just the frame's beep
};

// Two bytes, of which the second equals an ASCII "@". Trimming has to step by characters, since a
// byte-wise search from the right would see an "@" here.
const std::string FW = "\x81\x40"; // full-width space

// Both table tests run these cases, so each result has to hold with and without folding. A "|" at
// the end of a document stands for the empty row after its last line end; without it the last
// paragraph has no CR.
std::vector<CommandCase> Cases() {
    using S = std::vector<std::string>;
    // Both refusals leave the document as it was but differ in the log: too many decimals gives
    // the message and then the closing beep, while text that is no number beeps before the message
    // as well.
    const std::string decimals = std::string("msg:") + texts::TooManyDecimals;
    const std::string nan = std::string("msg:") + texts::NotANumber;
    // In the LineNum cases the first paragraph gets the typed text itself and the later ones a
    // computed number: " -1" is followed by 0 and 1, and "007" by 8 and 9. The typed number must
    // fit in 32 bits but the counting goes beyond them, from 2147483647 to 2147483648.
    return {
        {"LineTop prefixes every paragraph", LineTop, "> ", "a\r|b\r|", "> a\r|> b\r|", {}},
        {"LineTop reaches a last paragraph without CR", LineTop, "> ", "a\r|bc", "> a\r|> bc", {}},
        {"LineTop with Japanese input", LineTop, "・", "a\r|", Sjis("・") + "a\r|", {}},
        {"LineTopTab", LineTopTab, std::nullopt, "a\r|b\r|", "\ta\r|\tb\r|", {}},
        {"LineNum counts on from 9", LineNum, "9", "a\r|b\r|c\r|", "9a\r|10b\r|11c\r|", {}},
        {"LineNum keeps the typed 007", LineNum, "007", "a\r|b\r|c\r|", "007a\r|8b\r|9c\r|", {}},
        {"LineNum with blanks and sign", LineNum, " -1", "a\r|b\r|c\r|", " -1a\r|0b\r|1c\r|", {}},
        {"LineNum counts past the 32-bit range",
         LineNum,
         "2147483647",
         "a\r|b\r|",
         "2147483647a\r|2147483648b\r|",
         {}},
        {"LineTrimLeft", LineTrimLeft, std::nullopt, " " + FW + "a \r|\tb\r|  ", "a \r|\tb\r|", {}},
        {"LineBottom before the CR", LineBottom, "!", "a\r|b\r|", "a!\r|b!\r|", {}},
        {"LineBottom appends to a last paragraph without CR", LineBottom, "!", "a\r|b", "a!\r|b!", {}},
        {"LineTrimRight keeps the tab",
         LineTrimRight,
         std::nullopt,
         "a " + FW + "\t " + FW + " \r|b  ",
         "a " + FW + "\t\r|b",
         {}},
        {"StrAscend gives the last paragraph a line end",
         StrAscend,
         std::nullopt,
         "c\r|a\r|b",
         "a\r|b\r|c\r|",
         {}},
        {"StrAscend in kana order",
         StrAscend,
         std::nullopt,
         Sjis("さ\r|か\r|あ\r|"),
         Sjis("あ\r|か\r|さ\r|"),
         {}},
        {"StrAscend ignores case", StrAscend, std::nullopt, "b\r|A\r|c\r|", "A\r|b\r|c\r|", {}},
        {"StrDescend", StrDescend, std::nullopt, "a\r|c\r|b\r|", "c\r|b\r|a\r|", {}},
        {"UpsideDown", UpsideDown, std::nullopt, "a\r|b\r|c", "c\r|b\r|a\r|", {}},
        {"NumAscend", NumAscend, std::nullopt, "10\r|9.5\r|-2\r|1e3\r|", "-2\r|9.5\r|10\r|1000\r|", {}},
        {"NumAscend writes shortest texts", NumAscend, std::nullopt, "1.50\r|007\r|", "1.5\r|7\r|", {}},
        {"NumAscend takes 9 decimals and 11 digits",
         NumAscend,
         std::nullopt,
         "12345678901\r|3.141592653\r|",
         "3.141592653\r|12345678901\r|",
         {}},
        {"NumDescend", NumDescend, std::nullopt, "10\r|9.5\r|-2\r|1e3", "1000\r|10\r|9.5\r|-2\r|", {}},
        {"NumAscend refuses 10 decimals", NumAscend, std::nullopt, "2\r|3.1415926535\r|",
         "2\r|3.1415926535\r|", S{decimals, "beep"}},
        {"NumAscend refuses an empty paragraph", NumAscend, std::nullopt, "1\r|\r|2\r|", "1\r|\r|2\r|",
         S{"beep", nan, "beep"}},
        {"NumDescend refuses a thousands comma", NumDescend, std::nullopt, "1,000\r|2\r|", "1,000\r|2\r|",
         S{"beep", nan, "beep"}},
        {"ToolDeleteDuplicate keeps first occurrences",
         ToolDeleteDuplicate,
         std::nullopt,
         "a\r|b\r|a\r|c\r|b\r|",
         "a\r|b\r|c\r|",
         {}},
        {"ToolDeleteDuplicate is case-sensitive and sees the CR",
         ToolDeleteDuplicate,
         std::nullopt,
         "a\r|A\r|a",
         "a\r|A\r|a",
         {}},
        {"ToolDeleteBlank",
         ToolDeleteBlank,
         std::nullopt,
         "\t\r|" + FW + FW + FW + "\r|a\r| \r|",
         "\t\r|a\r|",
         {}},
        {"StrAscend on one paragraph", StrAscend, std::nullopt, "b\r|", "b\r|", {}},
    };
}

} // namespace

TEST(ParaCommands, TableWithoutFolding) {
    for (const CommandCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        TREDaruCore ed;
        SetRows(ed, c.before);
        TFakeUi ui;
        ui.Typed = c.typed;
        c.command(ed, ui, 0);
        EXPECT_EQ(Describe(ed), c.after);
        // After() drops the opening question or input, so a command that ran normally leaves one
        // beep. Cases with an empty log stand for exactly that.
        const std::vector<std::string> wantLog = c.log.empty() ? std::vector<std::string>{"beep"} : c.log;
        EXPECT_EQ(ui.After(), wantLog);
        ExpectFrameReleased(ed, ui);
        // Undo comes last because it destroys the result the checks above need. It must bring back
        // the old text and also the old row divisions, as Describe shows both.
        UndoAll(ed);
        EXPECT_EQ(Describe(ed), c.before);
    }
}

TEST(ParaCommands, TableWithFoldedParagraphs) {
    for (const CommandCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        TREDaruCore ed;
        ed.SetDefWrapPos(kWidth);
        const std::string folded = FoldedDesc(c.before);
        SetRows(ed, folded);
        TFakeUi ui;
        ui.Typed = c.typed;
        c.command(ed, ui, 1);
        // Each paragraph was worked on once, whatever rows it spread over, and is folded again.
        EXPECT_EQ(ed.Text(), TextOf(c.after));
        // The text check above ignores row divisions, so a wrong result shows there first; this
        // one then fails only for the folding.
        EXPECT_EQ(Describe(ed), FoldedLayoutOf(c.after));
        ExpectFrameReleased(ed, ui);
        // Undo has to return to the short pieces the test put in, not to a fold at kWidth, so the
        // joining and the folding again must be undone along with the command's own changes.
        UndoAll(ed);
        EXPECT_EQ(Describe(ed), folded);
    }
}

// A log of one entry means that the question was the last thing the user noticed, without even a
// beep. The maximum busy depth of 0 shows that the command stopped before its frame began; the
// current depth alone would be 0 after a finished frame too.
TEST(ParaCommands, StoppedByNoOrAnEmptyInput) {
    const std::string doc = "a\r|b\r|";
    for (TCommand command : {LineTopTab, LineTrimLeft, LineTrimRight, StrAscend, StrDescend, UpsideDown,
                             NumAscend, NumDescend, ToolDeleteDuplicate, ToolDeleteBlank}) {
        TREDaruCore ed;
        SetRows(ed, doc);
        TFakeUi ui;
        ui.Answer = false;
        command(ed, ui, 1);
        EXPECT_EQ(Describe(ed), doc);
        EXPECT_EQ(ui.Log.size(), 1u);
        EXPECT_EQ(ui.MaxBusyDepth, 0);
    }
    for (TCommand command : {LineTop, LineNum, LineBottom}) {
        // No value stands for a cancelled box, "" for a box confirmed while empty. Both must stop
        // the command without leaving an undo step.
        for (const std::optional<std::string>& typed :
             {std::optional<std::string>(), std::optional<std::string>("")}) {
            TREDaruCore ed;
            SetRows(ed, doc);
            TFakeUi ui;
            ui.Typed = typed;
            command(ed, ui, 1);
            EXPECT_EQ(Describe(ed), doc);
            EXPECT_EQ(ui.Log.size(), 1u);
            EXPECT_FALSE(ed.CanUndo());
        }
    }
}

// All five commands can share one document and one log because none gets past its box: the
// questions are answered with no, and Typed holds no value. The "[]" at the end of an input entry
// shows that the box opens with an empty default.
TEST(ParaCommands, QuestionsAndInputBoxes) {
    TREDaruCore ed;
    SetRows(ed, "a\r|");
    TFakeUi ui;
    ui.Answer = false;
    StrAscend(ed, ui, 0);
    NumDescend(ed, ui, 0);
    ToolDeleteBlank(ed, ui, 0);
    LineNum(ed, ui, 0);
    LineBottom(ed, ui, 0);
    const std::vector<std::string> want = {
        "ask:文字列を昇順に並び替えます。\r\nよろしいですか？",
        "ask:半角数字を降順に並び替えます。\r\nよろしいですか？",
        "ask:空白だけの行を削除します。\r\nよろしいですか？",
        "input:段落の先頭に連番を振る[]",
        "input:段落の末尾に文字列を挿入[]",
    };
    EXPECT_EQ(ui.Log, want);
}

TEST(ParaCommands, LineNumRejectsWhatIsNoWholeNumber) {
    // 2147483648 is one above the largest accepted number. "1 " fails for its trailing blank,
    // although the table accepts a leading one, and the last entry is a full-width digit 1 in
    // UTF-8.
    for (const char* typed : {"abc", "1.5", "2147483648", "1 ", "\xEF\xBC\x91"}) {
        SCOPED_TRACE(typed);
        TREDaruCore ed;
        SetRows(ed, "a\r|b\r|");
        TFakeUi ui;
        ui.Typed = typed;
        LineNum(ed, ui, 1);
        EXPECT_EQ(Describe(ed), "a\r|b\r|");
        // The message comes without a beep, and the busy depth never rises: the number is checked
        // before the frame starts, so there is nothing to undo.
        EXPECT_EQ(ui.After(), std::vector<std::string>{std::string("msg:") + texts::LineNumInvalid});
        EXPECT_EQ(ui.MaxBusyDepth, 0);
        EXPECT_FALSE(ed.CanUndo());
    }
}

TEST(ParaCommands, InputCharactersWithoutCodeAreLeftOut) {
    TREDaruCore ed;
    SetRows(ed, "a\r|");
    TFakeUi ui;
    // An emoji, which has no code in the document's character set, followed by "-". Only the "-"
    // reaches the document, and the one character lost is reported through CharactersLeftOut.
    ui.Typed = "\xF0\x9F\x98\x80-";
    LineTop(ed, ui, 0);
    EXPECT_EQ(Describe(ed), "-a\r|");
    EXPECT_EQ(ui.LeftOut, 1u);
    // Here nothing is left once the emoji is dropped, so the row must stay as the first call left
    // it.
    ui.Typed = "\xF0\x9F\x98\x80";
    LineTop(ed, ui, 0);
    EXPECT_EQ(Describe(ed), "-a\r|");
}

TEST(ParaCommands, RangeFromTheSelection) {
    const std::string doc = "a\r|b\r|c\r|d\r|";
    // Points are column first, then row, and -1 in both row fields means that no rows are
    // selected. {0, 1} to {0, 3} covers rows 1 and 2, since nothing of row 3 is selected; with the
    // end at {1, 3} row 3 counts as well. The row selection from 2 to 1 shows that its ends may
    // come in either order.
    const struct {
        const char* name;
        TPoint anchor;
        TPoint active;
        int rowAnchor;
        int rowActive;
        const char* after;
    } cases[] = {
        {"ends at column 0: that row stays out", {0, 1}, {0, 3}, -1, -1, "a\r|\tb\r|\tc\r|d\r|"},
        {"ends inside a row: that row is in", {0, 1}, {1, 3}, -1, -1, "a\r|\tb\r|\tc\r|\td\r|"},
        {"backwards selection", {0, 2}, {1, 1}, -1, -1, "a\r|\tb\r|c\r|d\r|"},
        {"inside one row", {0, 2}, {1, 2}, -1, -1, "a\r|b\r|\tc\r|d\r|"},
        {"row selection", {0, 0}, {0, 0}, 2, 1, "a\r|\tb\r|\tc\r|d\r|"},
        {"nothing selected: all", {0, 0}, {0, 0}, -1, -1, "\ta\r|\tb\r|\tc\r|\td\r|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TREDaruCore ed;
        SetRows(ed, doc);
        ed.SelArea().AnchorPos = c.anchor;
        ed.SelArea().ActivePos = c.active;
        ed.SelArea().RowAnchor = c.rowAnchor;
        ed.SelArea().RowActive = c.rowActive;
        TFakeUi ui;
        LineTopTab(ed, ui, 0);
        EXPECT_EQ(Describe(ed), c.after);
    }
}

TEST(ParaCommands, SelectionEndingAtTheIndentOfARowLeavesItOut) {
    TREDaruCore ed;
    SetRows(ed, "a\r|b\r|c\r|");
    // With an indent of 2, column 2 is where the row's text begins. A selection ending there holds
    // none of its characters, so it is treated like one ending at column 0.
    ed.RowAttr(2).Indent = 2;
    ed.SelArea().AnchorPos = {0, 0};
    ed.SelArea().ActivePos = {2, 2};
    TFakeUi ui;
    LineTopTab(ed, ui, 0);
    EXPECT_EQ(Describe(ed), "\ta\r|\tb\r|c\r|");
}

TEST(ParaCommands, PartOfAFoldedParagraphTakesTheWholeParagraphOnce) {
    TREDaruCore ed;
    ed.SetDefWrapPos(kWidth);
    SetRows(ed, "ab|cd|ef\r|gh|ij\r|kl\r|");
    // From the middle of the first paragraph's second row into the second paragraph's first row.
    ed.SelArea().AnchorPos = {1, 1};
    // Column 1 of row 3 lies behind the "g", so the selection takes one character of the second
    // paragraph. That is enough to include all of it, while "kl" stays out.
    ed.SelArea().ActivePos = {1, 3};
    TFakeUi ui;
    ui.Typed = "> ";
    LineTop(ed, ui, 1);
    // One prefix for each paragraph, at its start, even though the selection began in the middle
    // of the first one.
    EXPECT_EQ(ed.Text(), "> abcdef\r\n> ghij\r\nkl\r\n");
    EXPECT_EQ(Describe(ed), FoldedLayoutOf("> abcdef\r|> ghij\r|kl\r|"));
    // The scroll bars were off while the document was joined and folded again.
    EXPECT_NE(std::find(ui.BarsSet.begin(), ui.BarsSet.end(), para::TScrollBars::None), ui.BarsSet.end());
    ExpectFrameReleased(ed, ui);
}

TEST(ParaCommands, OneRowRangeChangesNothingButBeeps) {
    // Rows 0 and 1 are equal and both blank, so a command that looked beyond the selected row, or
    // worked on a range of one row, would delete something. NumAscend would complain about text
    // that is no number.
    const std::string doc = FW + "\r|" + FW + "\r|x\r|";
    for (TCommand command : {StrAscend, UpsideDown, NumAscend, ToolDeleteDuplicate, ToolDeleteBlank}) {
        TREDaruCore ed;
        SetRows(ed, doc);
        ed.SelArea().RowAnchor = ed.SelArea().RowActive = 1;
        TFakeUi ui;
        command(ed, ui, 0);
        EXPECT_EQ(Describe(ed), doc);
        EXPECT_EQ(ui.After(), std::vector<std::string>{"beep"});
    }
}

TEST(ParaCommands, EveryRowIsItsOwnUndoStep) {
    TREDaruCore ed;
    SetRows(ed, "a\r|b\r|c\r|");
    TFakeUi ui;
    LineTopTab(ed, ui, 0);
    // The rows are changed from top to bottom, so the first undo takes back only the last one.
    // Three rows take three steps, after which nothing may be left to undo.
    ed.Undo();
    EXPECT_EQ(Describe(ed), "\ta\r|\tb\r|c\r|");
    ed.Undo();
    ed.Undo();
    EXPECT_EQ(Describe(ed), "a\r|b\r|c\r|");
    EXPECT_FALSE(ed.CanUndo());
}

TEST(ParaCommands, FoldedParagraphsAreDeletedWholeAndMovedWithTheirRows) {
    TREDaruCore ed;
    ed.SetDefWrapPos(kWidth);
    SetRows(ed, "abcdef|gh\r|x\r|abcdef|gh\r|");
    TFakeUi ui;
    ToolDeleteDuplicate(ed, ui, 1);
    EXPECT_EQ(Describe(ed), "abcdef|gh\r|x\r|");
    ed.Undo(); // the deleted paragraph comes back in one step, all its rows
    EXPECT_EQ(Describe(ed), "abcdef|gh\r|x\r|abcdef|gh\r|");
    EXPECT_FALSE(ed.CanUndo());

    // The record of a row belongs to its place: a paragraph moved to the top takes on the indent
    // the top paragraph had, on every row it spreads over.
    SetRows(ed, "ab\r|cdefgh|ij\r|");
    // Rows 1 and 2 are the two pieces of the second paragraph. Both get the indent, because
    // attributes are kept for each row and not for the paragraph.
    for (int row : {1, 2})
        ed.RowAttr(row).Indent = 1;
    // Makes the document with these indents the state that UndoAll returns to further down.
    ed.ClearUndo();
    UpsideDown(ed, ui, 1);
    EXPECT_EQ(ed.Text(), "cdefghij\r\nab\r\n");
    // The loop leaves out the empty row after the last line end. Indent 1 belonged to the lower
    // place, so "ab", which now stands there, must have it, and every row of the paragraph moved
    // to the top must have 0.
    for (int row = 0; row + 1 < ed.RowCount(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(ed.RowAttr(row).Indent, ed.Rows(row).rfind("ab", 0) == 0 ? 1 : 0);
    }
    // Undo has to bring back the indents together with the rows, hence the two attribute checks
    // after the text.
    UndoAll(ed);
    EXPECT_EQ(Describe(ed), "ab\r|cdefgh|ij\r|");
    EXPECT_EQ(ed.RowAttr(0).Indent, 0);
    EXPECT_EQ(ed.RowAttr(1).Indent, 1);
}

TEST(ParaCommands, AnOuterUpdateLockStaysSet) {
    TREDaruCore ed;
    SetRows(ed, "b\r|a\r|");
    // The lock is taken before the command runs. The command's frame may give back only its own
    // lock, so the document must still be locked afterwards; ExpectFrameReleased would fail here
    // for that reason.
    ed.BeginUpdate();
    TFakeUi ui;
    StrAscend(ed, ui, 1);
    EXPECT_TRUE(ed.UpdateLocked());
    EXPECT_EQ(ed.Text(), "a\r\nb\r\n");
}

TEST(ParaCommands, AFailingRowStillRefoldsAndReleasesEverything) {
    TREDaruCore ed;
    ed.SetDefWrapPos(kWidth);
    SetRows(ed, FoldedDesc("abcdefgh\r|ijklmnop\r|"));
    // The window's handler fails on the second paragraph's rewrite.
    ed.OnBeforeChange = [](int, std::string& s, bool&) {
        if (s.rfind("\tijk", 0) == 0) throw std::runtime_error("refused");
    };
    TFakeUi ui;
    EXPECT_THROW(LineTopTab(ed, ui, 1), std::runtime_error);
    ExpectFrameReleased(ed, ui);
    // The first paragraph keeps its tab, the second is unchanged, and both are folded again
    // although the exception left the command early. The closing beep is missing, as the command
    // never finished.
    EXPECT_EQ(Describe(ed), FoldedLayoutOf("\tabcdefgh\r|ijklmnop\r|"));
    EXPECT_EQ(ui.After(), std::vector<std::string>{});
}

TEST(ParaCommands, LineCrLfDelJoinsTheSelectedParagraphsWhereTheyAre) {
    // The selection's last line end goes too, so the paragraph after it joins on.
    const struct {
        // The same text twice, as whole paragraphs and in folded rows. Rows 1 to 2 of the first
        // and rows 2 to 5 of the second both stand for "cd" and "ef", so the results must agree.
        const char* rows;
        int first;
        int last;
    } docs[] = {{"ab\r|cd\r|ef\r|gh\r|", 1, 2}, {"a|b\r|c|d\r|e|f\r|g|h\r|", 2, 5}};
    for (const auto& d : docs) {
        SCOPED_TRACE(d.rows);
        TREDaruCore ed;
        ed.SetDefWrapPos(kWidth);
        SetRows(ed, d.rows);
        ed.SetCaretPos({0, 0}); // the caret need not be in the row selection
        ed.SelArea().RowAnchor = d.first;
        ed.SelArea().RowActive = d.last;
        TFakeUi ui;
        LineCrLfDel(ed, ui);
        EXPECT_EQ(ed.Text(), "ab\r\ncdefgh\r\n");
        // This command asks nothing and doesn't beep, unlike the others.
        EXPECT_TRUE(ui.Log.empty());
        ExpectFrameReleased(ed, ui);
    }
    TREDaruCore ed;
    SetRows(ed, "ab\r|cd\r|ef");
    TFakeUi ui;
    LineCrLfDel(ed, ui); // nothing selected: everything
    EXPECT_EQ(ed.Text(), "abcdef");
    UndoAll(ed);
    EXPECT_EQ(Describe(ed), "ab\r|cd\r|ef");
}

namespace {

// The commands' rules on whole-paragraph rows, written as plainly as they are stated: the
// duplicate rule compares every row with all rows above it.
std::vector<std::string> Model(int which, std::vector<std::string> rows) {
    const int first = 0;
    int last = int(rows.size()) - 1;
    switch (which) {
    case 0: // LineTopTab
        for (auto& r : rows) {
            // Only the row after the last line end can be empty, since every other row has at
            // least its CR. It is no paragraph and gets no tab.
            if (r.empty()) break;
            r.insert(0, 1, '\t');
        }
        break;
    case 1:
        // This case and the next use the same trimming functions as the tests in text_test.cpp, so
        // they check that each paragraph is trimmed, not what counts as a space.
        for (auto& r : rows)
            r = TrimLeadingSpaces(r);
        break;
    case 2:
        for (auto& r : rows)
            r = TrimTrailingSpaces(r);
        break;
    case 3: { // UpsideDown
        // The empty row after the last line end is not a paragraph and must not be moved to the
        // top. A document with a single paragraph therefore counts as one row and is left alone.
        if (last > 0 && rows[std::size_t(last)].empty()) --last;
        if (last - first + 1 < 2) break;
        // The last paragraph moves up, and without a CR it would run into the one after it: a\r,
        // b\r, c becomes c\r, b\r, a\r.
        if (rows[std::size_t(last)].back() != '\r') rows[std::size_t(last)].push_back('\r');
        std::reverse(rows.begin(), rows.begin() + last + 1);
        if (rows.back().back() == '\r') rows.emplace_back();
        break;
    }
    case 4: // ToolDeleteDuplicate
        if (last - first + 1 < 2) break;
        // Going upwards keeps the rows still to be compared at their places when one is erased.
        // With a, b, a, c, b the last b goes first, then the second a, leaving a, b, c. The break
        // is needed because index a no longer names the erased row.
        for (int a = last; a >= first + 1; --a)
            for (int b = a - 1; b >= first; --b)
                if (rows[std::size_t(a)] == rows[std::size_t(b)]) {
                    rows.erase(rows.begin() + a);
                    break;
                }
        break;
    case 5: // ToolDeleteBlank
        if (last - first + 1 < 2) break;
        // The comparison with a lone CR spares the empty row at the end and rows with a tab.
        // Unlike the duplicates, the first row can be deleted as well.
        for (int a = last; a >= first; --a)
            if (TrimTrailingSpaces(rows[std::size_t(a)]) == "\r") rows.erase(rows.begin() + a);
        break;
    }
    return rows;
}

} // namespace

TEST(ParaCommands, RandomDocumentsFollowTheRulesAndUndoBack) {
    const TCommand commands[] = {LineTopTab, LineTrimLeft,        LineTrimRight,
                                 UpsideDown, ToolDeleteDuplicate, ToolDeleteBlank};
    // Few and short pieces make equal and blank paragraphs likely, and the two-byte characters
    // test the cutting and trimming.
    const std::string pieces[] = {"a", "b", " ", FW, "\t", Sjis("あ")};
    // The fixed seed gives the same documents in every run, so a failing round can be repeated
    // from its trace line.
    std::mt19937 rng(20240611);
    for (int round = 0; round < 400; ++round) {
        std::vector<std::string> rows;
        const int n = 1 + int(rng() % 8);
        for (int p = 0; p < n; ++p) {
            std::string s;
            for (int k = int(rng() % 4); k > 0; --k)
                s += pieces[rng() % std::size(pieces)];
            rows.push_back(s + "\r");
        }
        // The document ends after a line break, or in a last paragraph without one.
        if (rng() % 2 && !rows.back().empty() && rows.back() != "\r")
            rows.back().pop_back();
        else
            rows.emplace_back();
        const std::string unfolded = JoinRows(rows);
        const int which = int(rng() % std::size(commands));
        const int foldMode = int(rng() % 2);
        SCOPED_TRACE("round " + std::to_string(round) + ", command " + std::to_string(which) +
                     ", fold mode " + std::to_string(foldMode) + ": " + unfolded);

        TREDaruCore ed;
        // The width is set in both modes, yet with mode 0 the rows must stay whole paragraphs.
        ed.SetDefWrapPos(kWidth);
        const std::string before = foldMode ? FoldedDesc(unfolded) : unfolded;
        SetRows(ed, before);
        TFakeUi ui;
        commands[which](ed, ui, foldMode);
        const std::string want = JoinRows(Model(which, rows));
        if (foldMode == 0) {
            ASSERT_EQ(Describe(ed), want);
        } else {
            ASSERT_EQ(ed.Text(), TextOf(want));
            // Every paragraph is left folded to the width: folding again moves nothing.
            const std::string layout = Describe(ed);
            // The undo position is compared as well as the layout: folding a document that is
            // already folded must not add a record.
            const int records = ed.UndoBuff().Pos();
            ed.RefoldAll();
            ASSERT_EQ(Describe(ed), layout);
            ASSERT_EQ(ed.UndoBuff().Pos(), records);
        }
        ASSERT_NO_THROW(ed.CheckInvariants());
        UndoAll(ed);
        // The assertions stop at the first round that fails, so its trace isn't buried under those
        // of later rounds.
        ASSERT_EQ(Describe(ed), before);
    }
}
