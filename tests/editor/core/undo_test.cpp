// Undo groups, redo, the saved-state mark and the limited buffer.
#include <DocFixture.h>
#include <editor/core/UndoGroup.h>

#include <gtest/gtest.h>

#include <random>

using namespace kolm;
using kolm::test::Describe;
using kolm::test::SetRows;

namespace {
// One user operation that rewrites row 0, with the caret where the user left it.
void Type(TREDaruCore& ed, const std::string& row, TPoint caretBefore) {
    // The caret has to be set before the edit, since undo returns it to where it stood when the
    // row was recorded.
    ed.SetCaretPos(caretBefore);
    ed.SetRow(0, row);
}
} // namespace

TEST(Undo, EachOperationIsOneGroupAndTheCaretReturns) {
    TREDaruCore ed;
    Type(ed, "a", {0, 0});
    Type(ed, "ab", {1, 0});
    Type(ed, "abc", {2, 0});
    // Moves the caret off the recorded positions, so the first check below passes only if undo
    // itself puts it back.
    ed.SetCaretPos({3, 0});
    const std::pair<const char*, int> steps[] = {{"ab", 2}, {"a", 1}, {"", 0}};
    for (auto [text, caret] : steps) {
        ed.Undo();
        EXPECT_EQ(ed.Rows(0), text);
        EXPECT_EQ(ed.CaretPos(), (TPoint{caret, 0}));
    }
    EXPECT_FALSE(ed.CanUndo());
    ed.Undo(); // nothing left: harmless
    EXPECT_EQ(ed.Rows(0), "");
}

TEST(Undo, OneGroupTakesBackInsertsRemovesAndChangesTogether) {
    TREDaruCore ed;
    SetRows(ed, "abc\r|def");
    // Written straight to the row record, so it is no undo step; undo has to bring it back
    // together with the row the group removes.
    ed.RowAttr(1).Indent = 4;
    {
        const TUndoGroup group(ed);
        ed.PutRow(0, "ab", false);
        ed.InsertRow(1, "c\r", ed.RowAttr(0));
        // Row 2 is the old "def", pushed down one place by the insert.
        ed.RemoveRow(2);
        ed.AddRow("zz", ed.RowAttr(0));
    }
    EXPECT_EQ(Describe(ed), "ab|c\r|zz");
    ed.Undo();
    EXPECT_EQ(Describe(ed), "abc\r|def");
    EXPECT_EQ(ed.RowAttr(1).Indent, 4);
    ed.Redo();
    EXPECT_EQ(Describe(ed), "ab|c\r|zz");
}

TEST(UndoGroup, EditsInsideAGroupJoinItAndTheGroupClosesOnEveryWayOut) {
    TREDaruCore ed;
    SetRows(ed, "abc");
    {
        const TUndoGroup outer(ed);
        ed.SetRow(0, "x\r");
        {
            // The end of this nested group does not close the outer one: the text inserted after
            // it still belongs to the same step.
            const TUndoGroup inner(ed);
            ed.AppendRow("y");
        }
        ed.SetCaretPos({1, 0});
        ed.InsertText("z");
    }
    EXPECT_EQ(Describe(ed), "xz\r|y");
    ed.Undo();
    EXPECT_EQ(Describe(ed), "abc");
    EXPECT_FALSE(ed.CanUndo());
    ed.Redo();
    // A group left by an exception is closed: the next edit is a step of its own.
    try {
        const TUndoGroup group(ed);
        ed.SetRow(0, "q\r");
        // There is no row 5, so this throws and unwinds the group. The change to row 0 before it
        // stays in the document and in the history.
        ed.SetRow(5, "out of range");
    } catch (const ERowIndexError&) {
    }
    // Had the group stayed open, this edit would join it and the first undo would take back both
    // rows.
    ed.SetRow(1, "w");
    ed.Undo();
    EXPECT_EQ(Describe(ed), "q\r|y");
    ed.Undo();
    EXPECT_EQ(Describe(ed), "xz\r|y");
}

// A handler that rewrites a row while a group replays (the row events fire during undo and redo)
// changes that row for good; the history being replayed stays as it was, so undo and redo still
// walk it to its ends.
TEST(Undo, AHandlerEditDuringReplayLeavesTheHistoryWhole) {
    TREDaruCore ed;
    SetRows(ed, "a\r|b\r|c\r|d");
    ed.ClearUndo();
    ed.DeleteRow(1);
    ed.InsertRow(1, "x\r", ed.MakeRowAttr(false, 0, ed.DefWrapPos()));
    int replayed = 0;
    const auto mark = [&ed, &replayed](int) {
        // The prefix check limits the rewrite to the first replayed step. Recorded as an ordinary
        // edit, it would discard the redo steps the test still has to walk.
        if (!ed.Rows(0).starts_with("#")) ed.SetRow(0, std::string("#").append(ed.Rows(0)));
        ++replayed;
    };
    // The handlers are set only after the two edits, so they count replays alone: two undos and
    // two redos, each firing one event, make 4.
    ed.OnLineDelete = mark;
    ed.OnLineInsert = [&mark](int index, std::string&) { mark(index); };
    ed.Undo();
    ed.Undo();
    EXPECT_EQ(Describe(ed), "#a\r|b\r|c\r|d");
    EXPECT_FALSE(ed.CanUndo());
    ed.Redo();
    ed.Redo();
    EXPECT_EQ(Describe(ed), "#a\r|x\r|c\r|d");
    EXPECT_FALSE(ed.CanRedo());
    EXPECT_EQ(replayed, 4);
}

TEST(Undo, NewEditDiscardsTheRedoHistory) {
    TREDaruCore ed;
    Type(ed, "a", {});
    Type(ed, "ab", {});
    ed.Undo();
    EXPECT_TRUE(ed.CanRedo());
    Type(ed, "ax", {});
    EXPECT_FALSE(ed.CanRedo());
    ed.Redo();
    EXPECT_EQ(ed.Rows(0), "ax");
}

TEST(Undo, EditedFollowsTheSavePoint) {
    TREDaruCore ed;
    EXPECT_FALSE(ed.Edited());
    ed.SetEdited(true); // the save point moves to 0, which is where we are
    EXPECT_FALSE(ed.Edited());
    Type(ed, "a", {});
    EXPECT_TRUE(ed.Edited());
    ed.SetEdited(false); // saved
    Type(ed, "ab", {});
    EXPECT_TRUE(ed.Edited());
    ed.Undo();
    EXPECT_FALSE(ed.Edited());
    ed.Redo();
    EXPECT_TRUE(ed.Edited());
    // The save point goes back to 0 while the position is 2. The undo then lands on 1, the save
    // point until now, and the document must still count as edited.
    ed.SetEdited(true);
    ed.Undo();
    EXPECT_TRUE(ed.Edited());
}

TEST(Undo, UndoChangeEventsReportBothStates) {
    TREDaruCore ed;
    std::vector<std::pair<bool, bool>> log;
    ed.OnUndoChange = [&](bool u, bool r) { log.emplace_back(u, r); };
    Type(ed, "a", {});
    ed.Undo();
    ed.Redo();
    // Each pair is (can undo, can redo). Comparing the whole log also checks that each operation
    // reports exactly once.
    EXPECT_EQ(log, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}, {true, false}}));
}

TEST(Undo, UnchangedRewriteRecordsNothing) {
    TREDaruCore ed;
    SetRows(ed, "abc");
    ed.SetRow(0, "abc");
    EXPECT_FALSE(ed.CanUndo());
}

TEST(Undo, AttributeChangesAreUndoneAsTheirOwnStep) {
    TREDaruCore ed;
    SetRows(ed, "abc");
    ed.RowAttr(0).Indent = 6;
    for (int indent : {2, 0}) {
        const TUndoGroup group(ed);
        // This must be a copy: a reference would show the new indent by the time the change is
        // recorded.
        TRowAttr old = ed.RowAttr(0);
        ed.RowAttr(0).Indent = std::int16_t(indent);
        // Called after the change, with the old record passed in; the row itself already holds the
        // new one.
        ed.RecordAttrChange(0, old);
    }
    ed.Undo();
    EXPECT_EQ(ed.RowAttr(0).Indent, 2);
    ed.Undo();
    EXPECT_EQ(ed.RowAttr(0).Indent, 6);
}

TEST(Undo, UndoBringsTheCaretRowIntoView) {
    TREDaruCore ed;
    ed.SetVisibleRowCount(10);
    for (int i = 0; i < 50; ++i)
        ed.AppendRow("r");
    ed.SetCaretPos({0, 40});
    ed.SetRow(40, "x");
    // Scrolls the caret row out of the window, so the undo has to scroll it back.
    ed.SetTopRow(0);
    ed.Undo();
    EXPECT_EQ(ed.TopRow(), 32); // caret two rows above the bottom
    ed.SetCaretPos({0, 3});
    ed.SetRow(3, "y");
    ed.SetTopRow(20);
    ed.Undo();
    // For a caret above the window, the row before it becomes the top one: 3 - 1 = 2.
    EXPECT_EQ(ed.TopRow(), 2);
}

TEST(LimitedUndo, TheOldestGroupIsDroppedWhole) {
    TREDaruCore ed;
    ed.SetUndoMax(3);
    Type(ed, "a", {});
    Type(ed, "ab", {});
    Type(ed, "abc", {});
    // With 3 slots, a record that arrives at position 2 first drops the oldest group. "abc"
    // therefore takes the position from 2 down to 1 and back to 2, and "a" can no longer be
    // undone.
    EXPECT_EQ(ed.UndoBuff().Pos(), 2);
    ed.Undo();
    ed.Undo();
    EXPECT_EQ(ed.Rows(0), "a");
    EXPECT_FALSE(ed.CanUndo());
}

TEST(LimitedUndo, AGroupLargerThanTheBufferClearsIt) {
    TREDaruCore ed;
    ed.SetUndoMax(4);
    Type(ed, "a", {});
    {
        const TUndoGroup group(ed);
        // The fifth record of the group exceeds the 4 slots and clears the whole history, the
        // earlier "a" included; the sixth is not recorded either. The rows themselves stay: 1 + 6
        // = 7.
        for (int i = 0; i < 6; ++i)
            ed.AddRow("x", ed.RowAttr(0));
    }
    EXPECT_FALSE(ed.UndoBuff().CanUndo());
    ed.Undo();
    EXPECT_EQ(ed.RowCount(), 7); // nothing left to undo
}

TEST(LimitedUndo, ZeroRecordsNothing) {
    TREDaruCore ed;
    ed.SetUndoMax(0);
    // The row still changes; with no slot to hold a record there is just nothing to undo.
    Type(ed, "a", {});
    Type(ed, "b", {});
    EXPECT_FALSE(ed.CanUndo());
}

TEST(LimitedUndo, DroppingRecordsKeepsTheSavePointHonest) {
    TREDaruCore ed;
    ed.SetUndoMax(3);
    Type(ed, "a", {});
    Type(ed, "ab", {});
    // Saved at position 2. The next record drops the oldest one, which moves position and save
    // point down to 1 together, and then advances the position to 2.
    ed.SetEdited(false);
    Type(ed, "abc", {}); // drops the oldest group: the saved state is still one step back
    EXPECT_TRUE(ed.Edited());
    ed.Undo();
    EXPECT_FALSE(ed.Edited());
    ed.Undo();
    ed.SetEdited(false);
    Type(ed, "x", {});
    Type(ed, "xy", {}); // the save point itself is dropped: no undo reaches it again
    ed.Undo();
    EXPECT_TRUE(ed.Edited());
}

namespace {
// A copy of the document's rows and row records that later edits cannot change.
struct Snapshot {
    std::vector<std::string> rows;
    std::vector<TRowAttr> attrs;
    bool operator==(const Snapshot& o) const {
        // The sizes are compared first because the loop indexes both vectors. Records are compared
        // with SameLook, not field by field here.
        if (rows != o.rows || attrs.size() != o.attrs.size())
            return false;
        for (std::size_t i = 0; i < attrs.size(); ++i)
            if (!attrs[i].SameLook(o.attrs[i]))
                return false;
        return true;
    }
};
Snapshot Take(TREDaruCore& ed) {
    Snapshot s;
    for (int i = 0; i < ed.RowCount(); ++i) {
        s.rows.emplace_back(ed.Rows(i));
        s.attrs.push_back(ed.RowAttr(i));
    }
    return s;
}
std::string RandomRow(std::mt19937& rnd) {
    std::string s;
    // From 0 to 11 bytes of any value, so empty rows, zero bytes, line ends, tabs and halves of
    // double-byte characters all occur.
    for (int n = int(rnd() % 12); n > 0; --n)
        s.push_back(char(rnd() % 256));
    return s;
}
TRowAttr RandomAttr(TREDaruCore& ed, std::mt19937& rnd) {
    TRowAttr a = ed.MakeRowAttr(true, int(rnd() % 8), 10 + int(rnd() % 60));
    a.Color = TColor(rnd() % 4);
    a.Style = TFontStyles(rnd() % 16);
    return a;
}
} // namespace

TEST(UndoRandom, UndoToTheStartAndRedoToTheEndRestoreEveryRowAndRecord) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 rnd(seed);
        TREDaruCore ed;
        for (int i = 0; i < 5; ++i)
            ed.AppendRow(RandomRow(rnd));
        // Makes the five rows the beginning of the history, so undoing everything ends at the
        // snapshot taken next.
        ed.ClearUndo();
        const Snapshot start = Take(ed);
        for (int step = 0; step < 300; ++step) {
            const int n = ed.RowCount();
            const int row = int(rnd() % unsigned(n));
            // A group now and then; the primitives of the steps in between join the last one.
            std::optional<TUndoGroup> group;
            // Held in an optional declared outside the condition, so that the group lasts until
            // the end of the step and not just of this line.
            if (rnd() % 3 == 0) group.emplace(ed);
            switch (rnd() % 8) {
            case 0: ed.AddRow(RandomRow(rnd), RandomAttr(ed, rnd)); break;
            // An index equal to the row count is drawn too, which inserts after the last row.
            case 1: ed.InsertRow(int(rnd() % unsigned(n + 1)), RandomRow(rnd), RandomAttr(ed, rnd)); break;
            case 2: ed.PutRow(row, RandomRow(rnd), rnd() % 2 == 0); break;
            case 3:
                // The last row is never taken away, as the next step draws its row modulo the row
                // count.
                if (n > 1)
                    ed.RemoveRow(row);
                break;
            case 4: ed.SetRow(row, RandomRow(rnd)); break;
            case 5: ed.AppendRow(RandomRow(rnd)); break;
            case 6:
                if (n > 1)
                    ed.DeleteRow(row);
                break;
            case 7: {
                const TUndoGroup attrGroup(ed);
                TRowAttr old = ed.RowAttr(row);
                ed.RowAttr(row).Indent = std::int16_t(rnd() % 9);
                ed.RecordAttrChange(row, old);
                break;
            }
            }
            ASSERT_GE(ed.RowCount(), 1) << "seed " << seed << " step " << step;
            ASSERT_GE(ed.RowAttr(ed.RowCount() - 1).WrapPos, 0);
        }
        const Snapshot end = Take(ed);
        // The guard turns an undo that makes no progress into a failure instead of an endless
        // loop.
        for (int guard = 0; ed.CanUndo(); ++guard) {
            ASSERT_LT(guard, 10000);
            ed.Undo();
        }
        ASSERT_TRUE(Take(ed) == start) << "seed " << seed;
        // ClearUndo left the save point at the start of the history, so being back there means
        // unedited.
        EXPECT_FALSE(ed.Edited());
        for (int guard = 0; ed.CanRedo(); ++guard) {
            ASSERT_LT(guard, 10000);
            ed.Redo();
        }
        ASSERT_TRUE(Take(ed) == end) << "seed " << seed;
    }
}

TEST(UndoTextArena, TextsReadBackAndChunksAreFreedWithTheirLastRecord) {
    TUndoTextArena arena;
    // The view points into the arena's own memory, so it may be used only while the chunk is
    // alive.
    auto text = [&](const TUndoTextPlace& p, std::size_t n) {
        return std::string_view(arena.Data(p.Chunk) + p.Off, n);
    };
    std::vector<TUndoTextPlace> texts;
    for (int i = 0; i < 40000; ++i)
        texts.push_back(arena.Place(std::string(100, char('a' + i % 26))));
    // Longer than a chunk: a chunk of its own.
    TUndoTextPlace big = arena.Place(std::string(3 << 20, 'z'));
    // An empty text takes no chunk; -1 stands for none.
    EXPECT_EQ(arena.Place("").Chunk, -1);
    EXPECT_EQ(text(texts[12345], 100), std::string(100, char('a' + 12345 % 26)));
    EXPECT_EQ(text(big, 3 << 20), std::string(3 << 20, 'z'));
    const std::size_t chunks = arena.ChunkCount();
    EXPECT_GE(chunks, 3u);
    // The long text was alone in its chunk, so this one release frees it.
    arena.Release(big.Chunk);
    EXPECT_EQ(arena.ChunkCount(), chunks - 1);
    // Stops before the last text, whose record keeps its chunk alive for the final read.
    for (std::size_t i = 0; i + 1 < texts.size(); ++i)
        arena.Release(texts[i].Chunk);
    EXPECT_EQ(arena.ChunkCount(), 1u); // only the chunk still written to
    EXPECT_EQ(text(texts.back(), 100), std::string(100, char('a' + 39999 % 26)));
}
