// Find and replace over display rows: where a search starts and ends, folds and paragraph ends,
// case folding, the commands with their questions and messages, and replace all.
#include <app/text/Search.h>

#include <DocFixture.h>

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

namespace kolm::app {
namespace {

using test::Describe;
using test::SetRows;
using test::Sjis;

// Exercises find, replace and replace all against small documents written as strings, in which |
// ends a display row and \r a paragraph. A test loads rows, optionally selects something, calls
// TFindReplace or the free search functions, then reads back the text, selection, caret and what
// the fake UI recorded. Points are {byte column, row}; a search range's To is the last byte inside
// the range, while a selection or match ends one past its last byte. The random test at the end
// runs the batched replace all against the stepwise one on the same documents and requires equal
// results.
class FakeUi : public ISearchUi {
public:
    bool Answer = true;
    int Confirms = 0;
    int Beeps = 0;
    // Must be back at 0 after each operation, even one that throws; a missing EndBusy would leave
    // it above 0.
    int BusyDepth = 0;
    // Counts closings rather than openings, so a run cut short by an exception counts only if
    // EndBusy was still reached.
    int BusyRuns = 0;
    std::vector<std::pair<TSearchMessage, std::string>> Messages;

    bool ConfirmReplace(const std::string& question) override {
        // Compared on each call, so every test that reaches a confirmation also pins the wording
        // of the question.
        EXPECT_EQ(question, "置換してよろしいですか？");
        ++Confirms;
        return Answer;
    }
    void Message(TSearchMessage kind, const std::string& text) override {
        EXPECT_EQ(BusyDepth, 0) << "a message shows while the hourglass is still on";
        Messages.emplace_back(kind, text);
    }
    void Beep() override { ++Beeps; }
    void BeginBusy() override { ++BusyDepth; }
    void EndBusy() override {
        --BusyDepth;
        ++BusyRuns;
    }
};

// Both kinds of repaint add to one counter, so an expected total of 1 rules out a full repaint
// plus a partial one.
class CountingView : public IViewSink {
public:
    int Repaints = 0;
    void RepaintAll() override { ++Repaints; }
    void RepaintDirtyRows() override { ++Repaints; }
};

class SearchTest : public ::testing::Test {
protected:
    TREDaruCore ed;
    FakeUi ui;
    // Built from ed and ui, so it has to be declared after them: members are constructed in
    // declaration order.
    TFindReplace fr{ed, ui};

    // Takes text positions and converts them to the caret positions the selection stores. The
    // caret then goes to the selection's end, so a from behind to still leaves it at the later
    // point.
    void Select(TPoint from, TPoint to) {
        ed.SelArea().SetAnchorPos(ed.TextPosToCaretPos(from));
        ed.SelArea().SetActivePos(ed.TextPosToCaretPos(to));
        ed.SetCaretPos(ed.SelArea().SelEnd());
    }
    void SelectRows(int first, int last) {
        ed.SelArea().SetRowAnchor(first);
        ed.SelArea().SetRowActive(last);
    }
    // Returns the raw anchor and active points without ordering them, so a comparison also checks
    // the direction of the selection.
    std::pair<TPoint, TPoint> Selection() const { return {ed.SelArea().AnchorPos, ed.SelArea().ActivePos}; }
    static std::pair<TPoint, TPoint> Sel(TPoint a, TPoint b) { return {a, b}; }
};

TEST_F(SearchTest, FindStartsAtTheTopWhenNothingIsSelectedThenGoesOnFromTheSelection) {
    SetRows(ed, "cat\r|dog\r|cat");
    // The caret sits below the first cat, yet Find has to match on row 0: without a selection the
    // caret does not set the start.
    ed.SetCaretPos({1, 2});
    ASSERT_TRUE(fr.Find("cat", {}));
    EXPECT_EQ(Selection(), Sel({0, 0}, {3, 0}));
    EXPECT_EQ(ed.CaretPos(), (TPoint{3, 0}));

    // Now the first cat is selected, so the search goes on from {3, 0} and reaches row 2. The
    // third call has nothing below and does not wrap round to the top.
    ASSERT_TRUE(fr.Find("cat", {}));
    EXPECT_EQ(Selection(), Sel({0, 2}, {3, 2}));

    EXPECT_FALSE(fr.Find("cat", {}));
    EXPECT_EQ(Selection(), Sel({0, 2}, {3, 2})) << "a failed find leaves the selection";
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].first, TSearchMessage::NotFoundBelow);
}

TEST_F(SearchTest, FindNextGoesOnFromTheCaretWithTheLastCaseSetting) {
    SetRows(ed, "cat\r|x\r|cat");
    ASSERT_TRUE(fr.Find("CAT", {.MatchCase = false}));
    EXPECT_EQ(Selection(), Sel({0, 0}, {3, 0}));
    // The pattern is in capitals and the text is not, so reaching row 2 depends on the case
    // setting kept from the Find above.
    ASSERT_TRUE(fr.FindNext("CAT", false));
    EXPECT_EQ(Selection(), Sel({0, 2}, {3, 2}));
    EXPECT_FALSE(fr.FindNext("CAT", false));
}

TEST_F(SearchTest, AMatchScrollsToTheMiddleOfTheWindow) {
    std::string rows;
    for (int i = 0; i < 40; ++i)
        rows += i == 30 ? "needle\r|" : "hay\r|";
    SetRows(ed, rows + "end");
    ed.SetVisibleRowCount(20);
    ASSERT_TRUE(fr.Find("needle", {}));
    // The match is on row 30 and the window shows 20 rows: 30 - 20 / 2 = 20.
    EXPECT_EQ(ed.TopRow(), 20);
}

TEST_F(SearchTest, AMatchRunsOverAFoldButNeverOverAParagraphEnd) {
    SetRows(ed, "xxab|cdyy\r|z");
    // The match takes columns 2 and 3 of row 0 and columns 0 and 1 of row 1. End is therefore {2,
    // 1}, one past the d.
    auto m = FindText(ed, "abcd", {0, 0}, GetSearchRange(ed, srWholeDocument).To, false);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Start, (TPoint{2, 0}));
    EXPECT_EQ(m->End, (TPoint{2, 1}));
    ASSERT_TRUE(fr.Find("abcd", {}));
    EXPECT_EQ(Selection(), Sel({2, 0}, {2, 1}));
    EXPECT_EQ(ed.SelText(), "abcd");

    SetRows(ed, "xxab\r|cdyy");
    // The same bytes with a \r between them belong to two paragraphs, so joining rows must stop
    // there.
    EXPECT_FALSE(FindText(ed, "abcd", {0, 0}, GetSearchRange(ed, srWholeDocument).To, false));
}

TEST_F(SearchTest, NothingBeforeFromMatchesAndNoMatchStartsOnATrailByte) {
    SetRows(ed, "abab");
    // The ab at column 0 starts before From and is passed over. The one at column 2 ends on byte
    // 3, which is still in range because To is inclusive.
    auto m = FindText(ed, "ab", {1, 0}, {3, 0}, false);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Start, (TPoint{2, 0}));

    // 表 is 0x95 0x5C: the second byte looks like a backslash.
    SetRows(ed, Sjis("表") + "\\");
    // The row is 0x95 0x5C 0x5C and From points at the first 0x5C. That byte belongs to 表, so the
    // match has to be the separate backslash at column 2.
    m = FindText(ed, "\\", {1, 0}, {2, 0}, false);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Start, (TPoint{2, 0}));
    EXPECT_FALSE(FindText(ed, "\\", {0, 0}, {0, 0}, false)) << "the only byte in range is a trail";
}

struct TCaseCase {
    const char* name;
    std::string row;
    std::string pattern;
    bool ignoreCase;
    int found; // -1: not found
};

class CaseFolding : public ::testing::TestWithParam<TCaseCase> {};

// Folding byte by byte would make 0x6A and 0x4A equal and so confuse ニ with カ. Case may be folded
// only for bytes that are whole characters, which is also why J must not match the second byte of
// ニ.
TEST_P(CaseFolding, TouchesOnlyLettersOfTheirOwn) {
    const TCaseCase& c = GetParam();
    TREDaruCore ed;
    SetRows(ed, c.row);
    const auto m = FindText(ed, c.pattern, {0, 0}, GetSearchRange(ed, srWholeDocument).To, c.ignoreCase);
    // A miss becomes -1, which no column can be, so one comparison covers both outcomes.
    EXPECT_EQ(m ? m->Start.X : -1, c.found);
}

// ニ is 0x83 0x6A and カ is 0x83 0x4A: their trail bytes are j and J.
const TCaseCase kCaseCases[] = {
    {"UpperFindsLower", "xx abc", "ABC", true, 3},
    {"MixedFindsMixed", "Abc", "aBC", true, 0},
    {"CaseSensitiveMisses", "ABC Abc", "abc", false, -1},
    {"NiIsNotKa", Sjis("ニ"), Sjis("カ"), true, -1},
    {"KaIsNotNi", Sjis("カ"), Sjis("ニ"), true, -1},
    {"NiFindsNi", "a" + Sjis("ニ"), Sjis("ニ"), true, 1},
    {"LetterIsNoTrail", Sjis("ニ"), "J", true, -1},
    {"LetterAfterNiFolds", Sjis("ニ") + "j", Sjis("ニ") + "J", true, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, CaseFolding, ::testing::ValuesIn(kCaseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SearchTest, IgnoringCaseCountsEveryCase) {
    SetRows(ed, "ABC Abc|abc aBC\r|abc");
    auto count = [&](bool ignore) {
        fr.SetIgnoreCase(ignore);
        const TSearchRange r = GetSearchRange(ed, srWholeDocument);
        int n = 0;
        // SearchText selects what it finds, and the next search starts from that selection's end.
        // The end lies past the match, so the loop moves on each time and stops when nothing is
        // left up to r.To.
        for (TPoint cur = r.From; fr.SearchText("abc", cur, r.To); cur = TextPosOf(ed, ed.SelArea().SelEnd()))
            ++n;
        return n;
    };
    EXPECT_EQ(count(true), 5);
    // Matching case, just the abc that opens row 1 and the one on row 2 count.
    EXPECT_EQ(count(false), 2);
}

TEST_F(SearchTest, SearchRanges) {
    SetRows(ed, "abc\r|defg\r|hi");
    auto range = [&](int kind) {
        const TSearchRange r = GetSearchRange(ed, kind);
        return std::pair{r.From, r.To};
    };
    // To is {1, 2}, the i itself and not the position behind it.
    EXPECT_EQ(range(srWholeDocument), Sel({0, 0}, {1, 2}));
    ed.SetCaretPos({2, 1});
    EXPECT_EQ(range(srFromCaret), Sel({2, 1}, {1, 2}));
    // Without a selection both ends come back as {0, 0}.
    EXPECT_EQ(range(srSelection), Sel({0, 0}, {0, 0}));
    SelectRows(0, 1);
    // Row 1 is defg plus its \r, so byte 4 is the paragraph end: selected rows include it.
    EXPECT_EQ(range(srSelection), Sel({0, 0}, {4, 1}));
    Select({1, 0}, {2, 1});
    EXPECT_EQ(range(srSelection), Sel({1, 0}, {1, 1})) << "the character selection wins; To is its last byte";
}

TEST_F(SearchTest, ReplaceAllThatFailsEndsTheHourglassAndTheLock) {
    SetRows(ed, "aaa");
    // The hook throws before the first change goes in, while the hourglass is on and updates are
    // locked. Both have to be released as the exception unwinds, or the editor would stay frozen.
    ed.OnBeforeChange = [](int, std::string&, bool&) { throw std::runtime_error("refused"); };
    EXPECT_THROW(fr.DoReplaceAll("a", "b", {}), std::runtime_error);
    EXPECT_EQ(ui.BusyRuns, 1);
    EXPECT_EQ(ui.BusyDepth, 0);
    EXPECT_FALSE(ed.UpdateLocked());
}

TEST_F(SearchTest, ReplaceAllOfAByBaInAaaGivesBababaWithOneRepaintAndOneUndo) {
    CountingView view;
    ed.SetViewSink(&view);
    SetRows(ed, "aaa");
    // Each replacement contains an a itself, so the search has to go on behind the inserted text;
    // looking at it again would never finish. Three matches become 3 * 2 = 6 bytes, which is where
    // the caret ends.
    EXPECT_EQ(fr.DoReplaceAll("a", "ba", {}), 3);
    EXPECT_EQ(Describe(ed), "bababa");
    // The sink was set before the rows were loaded, so this total covers everything since then.
    EXPECT_EQ(view.Repaints, 1);
    EXPECT_FALSE(ed.UpdateLocked());
    EXPECT_EQ(ui.BusyRuns, 1);
    EXPECT_EQ(ui.BusyDepth, 0);
    EXPECT_EQ(ui.Beeps, 1);
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0],
              std::pair(TSearchMessage::Replaced, std::string("3 個の文字列を置換しました。")));
    EXPECT_EQ(ed.CaretPos(), (TPoint{6, 0}));
    EXPECT_TRUE(ed.Edited());
    ed.Undo();
    EXPECT_EQ(Describe(ed), "aaa");
    // The view is a local of this test while ed belongs to the fixture and outlives it, so the
    // pointer is taken out before the view is destroyed.
    ed.SetViewSink(nullptr);
}

struct TRangeCase {
    const char* name;
    const char* rows;
    TPoint selFrom, selTo; // character selection when they differ
    int firstRow, lastRow; // row selection when firstRow >= 0
    const char* after;
    int count;
};

// Combines the fixture's editor and selection helpers with GetParam. WithParamInterface is used
// because TestWithParam would bring in a second ::testing::Test base.
class ReplaceAllRange : public SearchTest, public ::testing::WithParamInterface<TRangeCase> {};

TEST_P(ReplaceAllRange, CoversTheSelectionOnly) {
    const TRangeCase& c = GetParam();
    SetRows(ed, c.rows);
    // Rows take precedence over characters. If neither is given nothing gets selected, and replace
    // all covers the whole document.
    if (c.firstRow >= 0)
        SelectRows(c.firstRow, c.lastRow);
    else if (c.selFrom != c.selTo)
        Select(c.selFrom, c.selTo);
    EXPECT_EQ(fr.DoReplaceAll("a", "b", {}), c.count);
    EXPECT_EQ(Describe(ed), c.after);
    EXPECT_FALSE(ed.SelArea().HasRowSel());
}

// In CharacterSelection the range {1, 0} to {3, 0} covers bytes 1 and 2, so aaaa becomes abba. A
// selection ending at {0, 1} has the \r of row 0 as its last byte, so the a on row 1 stays.
const TRangeCase kRangeCases[] = {
    {"NothingSelected", "a\r|a\r|a", {}, {}, -1, -1, "b\r|b\r|b", 3},
    {"SelectedRows", "a\r|a\r|a\r|a", {}, {}, 1, 2, "a\r|b\r|b\r|a", 2},
    {"CharacterSelection", "aaaa", {1, 0}, {3, 0}, -1, -1, "abba", 2},
    {"SelectionEndingAtARowStart", "a\r|a\r|a", {0, 0}, {0, 1}, -1, -1, "b\r|a\r|a", 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReplaceAllRange, ::testing::ValuesIn(kRangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SearchTest, ReplaceAllWholeWordsOnly) {
    SetRows(ed, "cat cats cat\r|concat cat");
    // Two hits on row 0 and the last word of row 1; cats fails on the letter after the match and
    // concat on the letter before it.
    EXPECT_EQ(fr.DoReplaceAll("cat", "dog", {.WholeWord = true}), 3);
    EXPECT_EQ(Describe(ed), "dog cats dog\r|concat dog");
}

TEST_F(SearchTest, ReplaceAllOverAFoldReplacesTheOccurrenceAcrossIt) {
    SetRows(ed, "xxab|cdyy\r|abcd");
    EXPECT_EQ(fr.DoReplaceAll("abcd", "Z", {}), 2);
    // Text() leaves out folds and writes a paragraph end as \r\n, so this checks the content
    // however the shortened paragraph folds.
    EXPECT_EQ(ed.Text(), "xxZyy\r\nZ");
    ed.CheckInvariants();
    ed.Undo();
    EXPECT_EQ(Describe(ed), "xxab|cdyy\r|abcd");
}

TEST_F(SearchTest, ReplaceAsksAtOnceWhenTheSelectionIsAnOccurrence) {
    SetRows(ed, "cat cat");
    Select({4, 0}, {7, 0});
    // Columns 4 to 7 hold the second cat, so it is asked about without searching first. After the
    // replacement the search goes on downwards, finds nothing and reports that.
    fr.DoReplace("cat", "dog", {});
    EXPECT_EQ(ui.Confirms, 1);
    EXPECT_EQ(Describe(ed), "cat dog") << "the selected occurrence, not the first one";
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].first, TSearchMessage::NotFoundBelow);

    // Ignoring case, CAT is an occurrence of cat; matching case it is not, and the next one is found.
    SetRows(ed, "CAT cat");
    Select({0, 0}, {3, 0});
    // The selected CAT does not count when case matters, so the search moves past it to column 4
    // before asking.
    fr.DoReplace("cat", "dog", {.MatchCase = true});
    EXPECT_EQ(Describe(ed), "CAT dog");
    SetRows(ed, "CAT cat");
    Select({0, 0}, {3, 0});
    fr.DoReplace("cat", "dog", {});
    EXPECT_EQ(Describe(ed), "dog cat");
    EXPECT_EQ(Selection(), Sel({4, 0}, {7, 0})) << "the next occurrence is selected";
}

TEST_F(SearchTest, ReplaceOfAnOccurrenceEndingInABlank) {
    SetRows(ed, "ab ab x");
    fr.DoReplace("ab ", "Z", {});
    // The first call turned the text into Zab x and selected the next occurrence with its blank.
    // This call has to recognise that selection, trailing blank included, as a whole occurrence.
    fr.DoReplace("ab ", "Z", {});
    EXPECT_EQ(Describe(ed), "ZZx");
    EXPECT_EQ(ui.Confirms, 2);
}

TEST_F(SearchTest, ReplaceSearchesFirstAndCancelLeavesTheOccurrence) {
    SetRows(ed, "cat cat");
    ed.SetCaretPos({7, 0});
    ui.Answer = false;
    fr.DoReplace("cat", "dog", {});
    EXPECT_EQ(Describe(ed), "cat cat");
    // The caret at the end did not matter: the first cat was found from the top, declined and left
    // alone, and the search went on to the second.
    EXPECT_EQ(Selection(), Sel({4, 0}, {7, 0})) << "from the top, then on to the next occurrence";
    ui.Answer = true;
    fr.DoReplace("cat", "dog", {});
    EXPECT_EQ(Describe(ed), "cat dog");
    EXPECT_EQ(ui.Confirms, 2);
}

TEST_F(SearchTest, NotFoundMessages) {
    SetRows(ed, "abc");
    EXPECT_FALSE(fr.Find("zzz", {}));
    fr.DoReplace("zzz", "y", {});
    EXPECT_EQ(fr.DoReplaceAll("zzz", "y", {}), 0);
    EXPECT_FALSE(fr.Find(Sjis("日本"), {}));
    // Find reports what lies below the current position, while both replace commands speak of the
    // whole search. The last pattern went in as Shift-JIS and comes back as UTF-8, so the message
    // text is converted.
    const std::vector<std::pair<TSearchMessage, std::string>> want{
        {TSearchMessage::NotFoundBelow, "現在位置より下に検索文字列 \"zzz\" は見つかりませんでした。"},
        {TSearchMessage::NotFound, "検索文字列 \"zzz\" は見つかりませんでした。"},
        {TSearchMessage::NotFound, "検索文字列 \"zzz\" は見つかりませんでした。"},
        {TSearchMessage::NotFoundBelow, "現在位置より下に検索文字列 \"日本\" は見つかりませんでした。"},
    };
    EXPECT_EQ(ui.Messages, want);
    EXPECT_EQ(ui.Beeps, 1) << "only replace all beeps";
    EXPECT_EQ(Describe(ed), "abc");
}

TEST_F(SearchTest, AnEmptyPatternIsNeverFound) {
    SetRows(ed, "abc");
    EXPECT_FALSE(FindText(ed, "", {0, 0}, {2, 0}, false));
    // An empty match has no length, so a loop going on from the match's end would stand still;
    // returning 0 avoids that.
    EXPECT_EQ(fr.DoReplaceAll("", "x", {.WholeWord = true}), 0);
    EXPECT_EQ(Describe(ed), "abc");
}

TEST_F(SearchTest, WholeWordFindSkipsPartsOfWords) {
    SetRows(ed, "cats cat");
    ASSERT_TRUE(fr.Find("cat", {.WholeWord = true}));
    EXPECT_EQ(Selection(), Sel({5, 0}, {8, 0}));

    SetRows(ed, "xx cats");
    Select({0, 0}, {1, 0});
    // The search starts at {1, 0} and meets only the cat in cats, which is no whole word. Unlike
    // the plain failed find in the first test, this one also drops the selection.
    EXPECT_FALSE(fr.Find("cat", {.WholeWord = true}));
    EXPECT_FALSE(ed.SelArea().HasSel());
    EXPECT_EQ(ed.CaretPos(), (TPoint{1, 0})) << "back where the search started";
    EXPECT_EQ(ui.Messages.back().first, TSearchMessage::NotFoundBelow);
}

TEST_F(SearchTest, WholeWordReadsTheNeighboursOverAFold) {
    SetRows(ed, Sjis("x日本|語\r"));
    // The match ends with row 0, so the character that decides is the first of row 1: the kanji 語
    // makes the word longer, while the hiragana は below ends it.
    EXPECT_FALSE(fr.Find(Sjis("日本"), {.WholeWord = true}));
    SetRows(ed, Sjis("x日本|は\r"));
    EXPECT_TRUE(fr.Find(Sjis("日本"), {.WholeWord = true}));
    SetRows(ed, Sjis("本語は|日本\r"));
    EXPECT_FALSE(fr.Find(Sjis("本語は日"), {.WholeWord = true})) << "本 follows on from the row above";
}

// Replacing row by row must give the text that one occurrence at a time gives, over random
// documents with folds, Japanese text and trail bytes that look like letters.
TEST(ReplaceAllRandom, MatchesReplacingOneAtATime) {
    const std::vector<std::string> tokens{"a",        "b",        "A",       " ",       "-",
                                          Sjis("日"), Sjis("ニ"), Sjis("ｱ"), Sjis("、")};
    // A fixed seed makes a failing round repeatable. Taking rng() % n instead of a standard
    // distribution keeps the documents the same on every library.
    std::mt19937 rng(20240611);
    auto pick = [&](std::size_t n) { return std::size_t(rng() % n); };
    // The maximum comes first and both bounds are included; with a minimum of 0 the phrase may be
    // empty.
    auto phrase = [&](std::size_t maxTokens, std::size_t minTokens) {
        std::string s;
        for (std::size_t n = minTokens + pick(maxTokens - minTokens + 1); n > 0; --n)
            s += tokens[pick(tokens.size())];
        return s;
    };
    for (int round = 0; round < 600; ++round) {
        // Half of the rounds fold narrower than the rows, so re-folding moves bytes as it goes.
        const int width = round % 2 ? 60 : 12;
        // Rows of a paragraph but its last hold at least 6 bytes, so an occurrence of up to 6 bytes
        // never spans three rows.
        std::string desc;
        const int paragraphs = 1 + int(pick(4));
        for (int p = 0; p < paragraphs; ++p) {
            for (int folds = int(pick(3)); folds > 0; --folds) {
                std::string row;
                while (row.size() < 6)
                    row += phrase(4, 1);
                desc += row + "|";
            }
            desc += phrase(6, 1);
            desc += p + 1 < paragraphs ? "\r|" : "";
        }
        // At most 3 tokens of up to 2 bytes each, which gives the 6 bytes the row lengths above
        // rely on.
        const std::string pattern = phrase(3, 1);
        // May be empty, so plain deletion is covered too.
        const std::string replacement = phrase(3, 0);
        const bool ignoreCase = pick(2) != 0;
        const bool wholeWord = pick(3) == 0;

        TREDaruCore batched;
        TREDaruCore stepwise;
        batched.SetDefWrapPos(width);
        stepwise.SetDefWrapPos(width);
        SetRows(batched, desc);
        SetRows(stepwise, desc);
        const int fromRow = int(pick(std::size_t(batched.RowCount())));
        // One range serves both editors because they were loaded with the same rows and the same
        // width.
        TSearchRange range = GetSearchRange(batched, srWholeDocument);
        range.From = {int(pick(batched.Rows(fromRow).size() + 1)), fromRow};
        if (pick(2)) { // a selection: To is its last byte
            const int toRow = fromRow + int(pick(std::size_t(batched.RowCount() - fromRow)));
            // Column 0 gives X = -1, a range that ends before the row's first byte; on the
            // starting row To may also lie before From. Both versions have to agree on such ranges
            // as well.
            range.To = {int(pick(batched.Rows(toRow).size() + 1)) - 1, toRow};
        }

        SCOPED_TRACE("round " + std::to_string(round) + ": \"" + pattern + "\" -> \"" + replacement +
                     "\" in \"" + desc + "\" from (" + std::to_string(range.From.X) + ", " +
                     std::to_string(fromRow) + ")" + " to (" + std::to_string(range.To.X) + ", " +
                     std::to_string(range.To.Y) + ")" + (ignoreCase ? " ignoring case" : "") +
                     (wholeWord ? " whole words" : ""));
        const int n1 = ReplaceAll(batched, pattern, replacement, range, ignoreCase, wholeWord);
        const int n2 = ReplaceAllStepwise(stepwise, pattern, replacement, range, ignoreCase, wholeWord);
        ASSERT_EQ(n1, n2);
        ASSERT_EQ(batched.Text(), stepwise.Text());
        // Turns the caret into a byte count from the start of the document, so the comparison does
        // not depend on where either editor folds its rows.
        auto offset = [](const TREDaruCore& e) {
            const TPoint p = TextPosOf(e, e.CaretPos());
            std::size_t o = std::size_t(p.X);
            for (int r = 0; r < p.Y; ++r)
                o += e.Rows(r).size();
            return o;
        };
        ASSERT_EQ(offset(batched), offset(stepwise)) << "the caret ends after the same replacement";
        batched.CheckInvariants();
        // Without a replacement there is no step to take back.
        if (n1 > 0) {
            batched.Undo();
            ASSERT_EQ(Describe(batched), desc) << "one undo takes the whole replacement back";
        }
    }
}

} // namespace
} // namespace kolm::app
