// Rows, records, coordinates and the row primitives with their events.
#include <DocFixture.h>

#include <editor/core/RowStore.h>
#include <editor/core/UndoGroup.h>

#include <gtest/gtest.h>

#include <cp932/ByteClass.h>

#include <random>
#include <string>
#include <vector>

using namespace kolm;
using kolm::test::Describe;
using kolm::test::SetRows;

// An empty document is one empty row rather than no rows, and creating that first row counts
// neither as an edit nor as something to undo.
TEST(RowStore, NewControlHasOneEmptyRowAndNothingToUndo) {
    TREDaruCore ed;
    EXPECT_EQ(ed.RowCount(), 1);
    EXPECT_EQ(ed.Rows(0), "");
    EXPECT_EQ(ed.Text(), "");
    EXPECT_FALSE(ed.Edited());
    EXPECT_FALSE(ed.CanUndo());
    EXPECT_EQ(ed.RowAttr(0).WrapPos, 60);
    EXPECT_EQ(ed.RowAttr(0).Color, clWindowText);
    EXPECT_EQ(ed.RowAttr(0).BkColor, clWindow);
}

TEST(RowStore, StandsAloneOnAViewStateWithItsPrimitivesEventsAndUndoGroups) {
    TViewState view;
    TRowStore rows(view);
    std::vector<std::string> events;
    rows.OnLineInsert = [&](int i, std::string& s) {
        events.push_back("insert " + std::to_string(i) + " " + s);
    };
    rows.OnLineDelete = [&](int i) { events.push_back("delete " + std::to_string(i)); };
    {
        // Three AddRow calls and the PutRow below share this group. The inner guard opened while
        // it is alive starts no new one, so the number stays 1 after both go out of scope.
        const TUndoGroup group(rows);
        for (const char* s : {"a\r", "b\r", "c"})
            rows.AddRow(s, TRowAttr());
        const TUndoGroup inner(rows);
        rows.PutRow(2, "cc", false);
    }
    EXPECT_EQ(rows.UndoGroup(), 1) << "a group opened inside another joins it";
    view.FCaret = {1, 2};
    // With no group open, DeleteRow gets one of its own, which takes the number from 1 to 2. The
    // store also writes to the shared view state: the caret on row 2 follows its text to row 1.
    rows.DeleteRow(1);
    EXPECT_EQ(rows.UndoGroup(), 2);
    EXPECT_EQ(rows.RowCount(), 2);
    EXPECT_EQ(rows.Rows(1), "cc");
    EXPECT_EQ(view.FCaret, (TPoint{1, 1})) << "a row removed above the caret moves it up";
    EXPECT_EQ(events, (std::vector<std::string>{"insert 0 a\r", "insert 1 b\r", "insert 2 c", "delete 1"}));
    EXPECT_TRUE(rows.CanUndo());
    EXPECT_NO_THROW(rows.CheckInvariants());
}

TEST(RowStore, TextJoinsParagraphsWithCrLfAndLeavesNoTraceOfFolds) {
    TREDaruCore ed;
    // In this notation "|" parts the rows and "\r" ends a paragraph. A row without "\r" is folded,
    // so "ab" and "c\r" are one paragraph and come out as "abc" with a single CR LF.
    SetRows(ed, "ab|c\r|d\r|");
    EXPECT_EQ(ed.Text(), "abc\r\nd\r\n");
    SetRows(ed, "ab|c");
    EXPECT_EQ(ed.Text(), "abc");
}

TEST(RowStore, RowIndexOutsideTheRowsThrows) {
    TREDaruCore ed;
    EXPECT_THROW(ed.Rows(1), ERowIndexError);
    EXPECT_THROW(ed.Rows(-1), ERowIndexError);
    EXPECT_THROW(ed.SetRow(2, "x"), ERowIndexError);
    EXPECT_THROW(ed.DeleteRow(1), ERowIndexError);
    EXPECT_THROW(ed.InsertRow(2, "x", ed.MakeRowAttr(true, 0, 60)), ERowIndexError);
    EXPECT_THROW(ed.PutRow(-1, "x", true), ERowIndexError);
    EXPECT_THROW(ed.RemoveRow(5), ERowIndexError);
    EXPECT_THROW(ed.CaretPosToTextPos({0, 3}), ERowIndexError);
    // A rejected index must leave nothing behind: the row count and the undo history are as they
    // were before the failed calls.
    EXPECT_EQ(ed.RowCount(), 1);
    EXPECT_FALSE(ed.CanUndo());
}

TEST(RowStore, RecordListGrowsOnDemand) {
    TREDaruCore ed;
    // Asking for record 10 extends the record list with zeroed entries but adds no rows, so the
    // number of records may exceed the number of rows.
    TRowAttr& far = ed.RowAttr(10);
    EXPECT_EQ(far.WrapPos, 0);
    EXPECT_EQ(far.Color, 0);
    EXPECT_EQ(ed.RowCount(), 1);
    // A row inserted later takes its own record, not the zeroed one.
    ed.AppendRow("x");
    EXPECT_EQ(ed.RowAttr(1).WrapPos, 60);
}

TEST(RowStore, ColumnAttributesAreCreatedOnFirstUseAndGrow) {
    TREDaruCore ed;
    SetRows(ed, "abcde");
    EXPECT_EQ(ed.RowAttr(0).ColAttr, nullptr);
    // The first call creates the list with one entry per byte of the row, here 5. Until then the
    // record holds a null pointer, so plain rows carry no list.
    TColAttrList& list = ed.ColAttr(0);
    EXPECT_EQ(list.Count(), 5u);
    EXPECT_EQ(list[2], TColAttr{});
    // Writing past the end grows the list just far enough to hold the index: entry 7 makes 8
    // entries.
    list[7].Color = 3;
    EXPECT_EQ(list.Count(), 8u);
    // Clearing destroys the list the record owns, so the reference taken above must not be used
    // from here on.
    ed.ClearColAttr(0);
    EXPECT_EQ(ed.RowAttr(0).ColAttr, nullptr);
}

struct TabCase {
    const char* name;
    int tabSize, indent;
    std::string row;
    std::string display;
};

// DisplayText fills a tab with \x0B marks and puts the tab itself in its last column, which lets a
// reader tell it from typed spaces. Stops are counted from the text, not from the indent: with
// size 4 and indent 2, "a" takes text column 0 and the tab columns 1 to 3, giving two marks and
// the tab. Mark bytes already in the row are shown as \x7F so they cannot pass for filling.
TEST(Coordinates, DisplayTextExpandsTabsFromTheRowTextStart) {
    const TabCase cases[] = {
        {"tab after a letter", 4, 2, "a\tb", "  a\x0B\x0B\tb"},
        {"tab at the row start ignores the indent", 4, 3, "\tx", "   \x0B\x0B\x0B\tx"},
        {"tab on a stop takes a whole stop", 4, 0, "abcd\t", "abcd\x0B\x0B\x0B\t"},
        {"double-byte char counts two columns", 4, 0, "\x82\xA0\t", "\x82\xA0\x0B\t"},
        {"a tab after a stray lead byte still expands", 4, 0, "\x81\tx", "\x81\x0B\x0B\tx"},
        {"literal mark bytes are ordinary bytes", 4, 0, "\x0B\x01\t", "\x7F\x7F\x0B\t"},
    };
    for (const auto& c : cases) {
        TREDaruCore ed;
        ed.SetTabSize(c.tabSize);
        SetRows(ed, c.row);
        ed.RowAttr(0).Indent = std::int16_t(c.indent);
        EXPECT_EQ(ed.DisplayText(0), c.display) << c.name;
    }
    TREDaruCore ed;
    // With true the tab becomes plain spaces up to the next stop, and a literal \x0B stays as it
    // is because there are no marks to confuse it with.
    EXPECT_EQ(ed.ExpandTab("a\tb", true), "a   b");
    EXPECT_EQ(ed.ExpandTab("\x0B\t", true), "\x0B   ");
}

TEST(Coordinates, TextAndDisplayPositionsConvertBothWays) {
    TREDaruCore ed;
    ed.SetTabSize(4);
    SetRows(ed, "a\tb");
    ed.RowAttr(0).Indent = 2;
    // The indent takes columns 0 and 1, "a" column 2, the tab 3 to 5, and "b" column 6.
    EXPECT_EQ(ed.TextPosToCaretPos({2, 0}), (TPoint{6, 0}));
    EXPECT_EQ(ed.TextPosToCaretPos({0, 0}), (TPoint{2, 0}));
    // Each column inside the tab maps to the offset of the tab, 1. Columns past the text stop at
    // the row length, 3.
    const std::pair<int, int> cols[] = {{2, 0}, {3, 1}, {4, 1}, {5, 1}, {6, 2}, {7, 3}, {50, 3}};
    for (auto [col, offset] : cols)
        EXPECT_EQ(ed.CaretPosToTextPos({col, 0}), offset) << "column " << col;
    EXPECT_EQ(ed.CaretPosToTextPos({0, 0}), -2); // left of the indent
    SetRows(ed, "");
    EXPECT_EQ(ed.CaretPosToTextPos({5, 0}), 0);
}

TEST(Coordinates, RandomRowsRoundTripAtCharacterStarts) {
    std::mt19937 rnd(11);
    TREDaruCore ed;
    for (int n = 0; n < 300; ++n) {
        std::string row;
        for (int k = int(rnd() % 30); k > 0; --k)
            row.push_back(char(rnd() % 8 == 0 ? '\t' : rnd() % 256));
        // CR is the paragraph end within a row, so it is kept out of the random text.
        row.erase(std::remove(row.begin(), row.end(), '\r'), row.end());
        ed.SetTabSize(1 + int(rnd() % 8));
        SetRows(ed, "");
        // The text goes in through SetRow because a random "|" byte would be read as a row break
        // by SetRows.
        ed.SetRow(0, row);
        ed.RowAttr(0).Indent = std::int16_t(rnd() % 5);
        for (std::size_t x = 0; x <= row.size(); ++x) {
            // An offset on a trail byte lies inside a double-byte character, where the caret
            // cannot stand, so the round trip is asked only of character starts and of the row
            // end.
            if (x < row.size() && cp932::ByteTypeAt(row, x) == cp932::ByteType::Trail)
                continue;
            TPoint c = ed.TextPosToCaretPos({int(x), 0});
            ASSERT_EQ(ed.CaretPosToTextPos(c), int(x)) << "row " << n << " offset " << x;
        }
    }
}

TEST(Properties, ColourAndWidthChangesFollowRowsThatHadTheOldValue) {
    TREDaruCore ed;
    SetRows(ed, "a\r|b\r|c");
    // Rows 1 and 2 get values of their own before the defaults change. Each setter rewrites only
    // records still holding the old default, so these must survive.
    ed.RowAttr(1).WrapPos = 33;
    ed.RowAttr(1).BkColor = 0x123456;
    ed.RowAttr(2).Color = 0x00FF00;
    ed.SetDefWrapPos(40);
    ed.SetColor(0xEEEEEE);
    ed.SetFontColor(0x111111);
    EXPECT_EQ(ed.RowAttr(0).WrapPos, 40);
    EXPECT_EQ(ed.RowAttr(1).WrapPos, 33);
    EXPECT_EQ(ed.RowAttr(0).BkColor, 0xEEEEEE);
    EXPECT_EQ(ed.RowAttr(1).BkColor, 0x123456);
    EXPECT_EQ(ed.RowAttr(0).Color, 0x111111);
    EXPECT_EQ(ed.RowAttr(2).Color, 0x00FF00);
    EXPECT_EQ(ed.MakeRowAttr(false, 0, 40).BkColor, 0xEEEEEE);
}

TEST(Properties, KeywordsExtendTheWordCharacters) {
    TREDaruCore ed;
    EXPECT_TRUE(ed.IsWordChar('q'));
    EXPECT_FALSE(ed.IsWordChar('2'));
    ed.SetKeywords({"x2"});
    EXPECT_TRUE(ed.IsWordChar('2'));
    // A new keyword list replaces the old one, and the characters it had added go with it.
    ed.SetKeywords({});
    EXPECT_FALSE(ed.IsWordChar('2'));
}

TEST(Primitives, EventsFireAroundEachChange) {
    TREDaruCore ed;
    SetRows(ed, "a\r|b");
    std::vector<std::string> log;
    ed.OnLineInsert = [&](int i, std::string& s) { log.push_back("insert " + std::to_string(i) + " " + s); };
    ed.OnLineDelete = [&](int i) { log.push_back("delete " + std::to_string(i)); };
    ed.OnBeforeChange = [&](int i, std::string& s, bool&) { log.push_back("before " + std::to_string(i) + " " + s); };
    ed.OnChange = [&] { log.push_back("change"); };
    int undoEvents = 0;
    ed.OnUndoChange = [&](bool canUndo, bool canRedo) {
        ++undoEvents;
        EXPECT_TRUE(canUndo);
        EXPECT_FALSE(canRedo);
    };
    ed.InsertRow(1, "x\r", ed.RowAttr(0));
    ed.SetRow(0, "z\r");
    ed.DeleteRow(2);
    ed.AppendRow("tail");
    // Only SetRow reports "before" and "change"; inserting and deleting have their own events. "b"
    // is deleted as row 2 because the insertion at 1 had pushed it down.
    EXPECT_EQ(log, (std::vector<std::string>{"insert 1 x\r", "before 0 z\r", "change", "delete 2", "insert 2 tail"}));
    EXPECT_EQ(undoEvents, 4);
    EXPECT_EQ(Describe(ed), "z\r|x\r|tail");
}

TEST(Primitives, HandlersMayRewriteTheTextAndTheChangeIsUndoneWithTheEdit) {
    TREDaruCore ed;
    SetRows(ed, "abc");
    ed.OnLineInsert = [](int, std::string& s) { s += "!"; };
    ed.AppendRow("x");
    EXPECT_EQ(ed.Rows(1), "x!");
    ed.OnBeforeChange = [](int, std::string& s, bool&) { s = "[" + s + "]"; };
    ed.SetRow(0, "q");
    EXPECT_EQ(ed.Rows(0), "[q]");
    ed.OnBeforeChange = nullptr;
    ed.Undo();
    EXPECT_EQ(ed.Rows(0), "abc");
}

TEST(Primitives, OnChangeRewritingTheRowIsRecordedInTheSameGroup) {
    TREDaruCore ed;
    SetRows(ed, "abc");
    bool inHandler = false;
    ed.OnChange = [&] {
        // The guard stops the handler from answering its own PutRow, which could otherwise add "+"
        // without end.
        if (inHandler)
            return;
        inHandler = true;
        ed.PutRow(0, std::string(ed.Rows(0)) + "+", false);
        inHandler = false;
    };
    ed.SetRow(0, "x");
    EXPECT_EQ(ed.Rows(0), "x+");
    ed.Undo();
    EXPECT_EQ(ed.Rows(0), "abc");
    // The handler is still attached here, yet Redo gives exactly "x+": the recorded texts are
    // replayed without a second "+".
    ed.Redo();
    EXPECT_EQ(ed.Rows(0), "x+");
}

TEST(Primitives, HandlersMayWriteOtherRowsWhileARowIsPut) {
    TREDaruCore ed;
    SetRows(ed, "abc\r|def\r|ghi");
    int depth = 0;
    // The depth counter is shared by both handlers, so only the outermost event writes another
    // row. While row 1 is written from here the depth is 1, which keeps its own OnChange from
    // writing "after" too early.
    ed.OnBeforeChange = [&](int index, std::string&, bool&) {
        if (depth++ == 0 && index == 0) ed.PutRowText(1, "inner\r");
        --depth;
    };
    ed.OnChange = [&] {
        if (depth++ == 0) ed.PutRowText(2, "after");
        --depth;
    };
    ed.PutRowText(0, "outer\r");
    EXPECT_EQ(Describe(ed), "outer\r|inner\r|after");
    ed.OnBeforeChange = nullptr;
    ed.OnChange = nullptr;
    // One Undo takes back all three rows, as the nested writes joined the group of the outer one.
    ed.Undo();
    EXPECT_EQ(Describe(ed), "abc\r|def\r|ghi");
}

TEST(Primitives, VetoLeavesRowRecordAndHistoryUntouched) {
    TREDaruCore ed;
    SetRows(ed, "abc");
    // Cleared first, so that a vetoed write that still marked the record would show.
    ed.RowAttr(0).Dirty = 0;
    bool changed = false;
    ed.OnBeforeChange = [](int, std::string&, bool& can) { can = false; };
    ed.OnChange = [&] { changed = true; };
    ed.SetRow(0, "zzz");
    EXPECT_EQ(ed.Rows(0), "abc");
    EXPECT_EQ(ed.RowAttr(0).Dirty, 0);
    EXPECT_FALSE(ed.CanUndo());
    EXPECT_FALSE(changed);
}

TEST(Primitives, RemovingARowAboveTheCaretMovesTheCaretUp) {
    TREDaruCore ed;
    SetRows(ed, "a\r|b\r|c");
    ed.SetCaretPos({1, 2});
    ed.DeleteRow(0);
    EXPECT_EQ(ed.CaretPos(), (TPoint{1, 1}));
    // This removes the caret's own row. Only rows above the caret shift it, so its position stays.
    ed.DeleteRow(1);
    EXPECT_EQ(ed.CaretPos(), (TPoint{1, 1}));
}

TEST(Primitives, MaxRowLengthFollowsTheLongestRowPlusTwo) {
    TREDaruCore ed;
    ed.AppendRow(std::string(30, 'x'));
    EXPECT_EQ(ed.MaxRowLength(), 32);
    ed.SetRow(0, std::string(10, 'y'));
    EXPECT_EQ(ed.MaxRowLength(), 32);
}

TEST(BlockAttributes, RangesFollowInsertedRemovedAndEditedRows) {
    TBlkAttrList list;
    list.Add({{2, 1}, {1, 3}, 5, 0});
    list.RowInserted(0);
    EXPECT_EQ(list[0].StartPos, (TPoint{2, 2}));
    EXPECT_EQ(list[0].FinishPos, (TPoint{1, 4}));
    list.BytesInserted(2, 0, 3); // before the range on its first row
    EXPECT_EQ(list[0].StartPos, (TPoint{5, 2}));
    list.BytesInserted(4, 0, 2); // inside the range on its last row
    EXPECT_EQ(list[0].FinishPos, (TPoint{3, 4}));
    list.RowRemoved(3, nullptr); // a middle row
    EXPECT_EQ(list[0].FinishPos, (TPoint{3, 3}));
    // Row 2 has 8 bytes and its last 4 move. The start at 5 becomes 5 - 4 = 1 on row 3, and the
    // finish there is pushed from 3 to 7.
    list.TailMovedDown(2, 8, 4); // bytes 4..7 of row 2 go to the front of row 3
    EXPECT_EQ(list[0].StartPos, (TPoint{1, 3}));
    EXPECT_EQ(list[0].FinishPos, (TPoint{7, 3}));
    // Row 2 now has 4 bytes and gains 2. The start at 1 becomes 4 + 1 = 5 on row 2, and the finish
    // drops from 7 to 5.
    list.HeadMovedUp(2, 4, 2); // bytes 0..1 of row 3 go back to the end of row 2
    EXPECT_EQ(list[0].StartPos, (TPoint{5, 2}));
    EXPECT_EQ(list[0].FinishPos, (TPoint{5, 3}));
    std::vector<int> dirty;
    // Replacing a row that a range touches drops the whole range, and the callback gets each row
    // it covered, not just the replaced one.
    list.RowReplaced(3, [&](int r) { dirty.push_back(r); });
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(dirty, (std::vector<int>{2, 3}));
}

TEST(RowAttr, FileLayoutIsTwentyLittleEndianBytes) {
    TRowAttr a;
    a.Color = 0x01020304;
    a.BkColor = clWindow;
    a.Indent = -2;
    a.WrapPos = 70;
    a.Style = fsBold | fsUnderline;
    a.Dirty = 1;
    a.ColAttr = std::make_unique<TColAttrList>(3);
    auto b = a.ToBytes();
    // Indent is 16 bits wide, so -2 is FE FF with no sign bytes after it. The last four bytes are
    // zero although a column list is set: the list is not written.
    const std::array<std::uint8_t, 20> expected = {4, 3, 2, 1, 5, 0, 0, 0xFF, 0xFE, 0xFF, 0, 0, 70, 0, 5, 1, 0, 0, 0, 0};
    EXPECT_EQ(b, expected);
    TRowAttr back = TRowAttr::FromBytes(b.data());
    EXPECT_TRUE(back.SameLook(a));
    EXPECT_EQ(back.ColAttr, nullptr);
    // Copying a record leaves the column list behind; the source keeps it. SameLook above ignores
    // the list as well.
    TRowAttr copy = a;
    EXPECT_EQ(copy.ColAttr, nullptr);
    EXPECT_NE(a.ColAttr, nullptr);
}
