// The undo buffer's storage: its slot blocks, its text chunks and its shared record contexts,
// checked against a plain model of the buffer (a deque of records, each with its own strings).
#include <editor/core/REDaruCore.h>
#include <editor/core/UndoBuff.h>
#include <editor/core/UndoGroup.h>

#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

using namespace kolm;

namespace {

auto Fields(const TUndoAttr& a) {
    return std::tuple(a.Color, a.BkColor, a.Indent, a.WrapPos, a.Style, a.Dirty);
}

// The buffer as the simplest code writes it: every slot a record of its own.
struct TModel {
    struct TRec {
        bool Used = false;
        int Group = 0;
        int Row = 0;
        TPoint Caret;
        TUndoKind Kind = TUndoKind::RowChanged;
        std::string Text;
        TUndoAttr OldAttr, NewAttr;
    };
    std::deque<TRec> Slots = std::deque<TRec>(100);
    int LastGroup = -1, GroupCount = 0, Pos = 0, SavedPos = 0, Top = 0, UndoMax = -1;
    bool CanUndo = false;

    void Clear() {
        for (TRec& s : Slots)
            s = TRec();
        Pos = SavedPos = Top = 0;
        CanUndo = false;
    }
    void Record(int group, int row, TPoint caret, TUndoKind kind, std::string_view text,
                const TRowAttr* oldAttr, const TRowAttr* newAttr) {
        GroupCount = group == LastGroup ? GroupCount + 1 : 0;
        CanUndo = true;
        const auto count = [&] { return int(Slots.size()); };
        if (UndoMax < 0) {
            if (Pos >= count() - 1) Slots.emplace_back();
        } else {
            if (GroupCount >= count()) {
                CanUndo = false;
                if (GroupCount == count()) Clear();
                return;
            }
            Slots.resize(std::size_t(UndoMax));
            Pos = std::min(Pos, count());
            Top = std::min(Top, count());
            if (Slots.empty()) {
                CanUndo = false;
                return;
            }
            if (Pos >= count() - 1 && Slots[0].Used) {
                const int oldest = Slots[0].Group;
                while (Slots[0].Used && Slots[0].Group == oldest && Pos > 0) {
                    Slots.pop_front();
                    Slots.emplace_back();
                    --Pos;
                    SavedPos = SavedPos > 0 ? SavedPos - 1 : -1;
                }
            }
        }
        if (Pos >= count()) return;
        Slots[std::size_t(Pos)] = {true,
                                   group,
                                   row,
                                   caret,
                                   kind,
                                   std::string(text),
                                   oldAttr ? TUndoAttr::From(*oldAttr) : TUndoAttr(),
                                   newAttr ? TUndoAttr::From(*newAttr) : TUndoAttr()};
        Top = ++Pos;
        LastGroup = group;
    }
};

// Compares the counters, and the slots in [from, to) (all of them by default).
void ExpectSame(const TModel& m, const TUndoBuff& b, const std::string& where, int from = 0,
                int to = INT_MAX) {
    ASSERT_EQ(b.SlotCount(), int(m.Slots.size())) << where;
    ASSERT_EQ(std::tuple(b.Pos(), b.Top(), b.SavedPos(), b.LastGroup(), b.GroupCount(), b.CanUndo()),
              std::tuple(m.Pos, m.Top, m.SavedPos, m.LastGroup, m.GroupCount, m.CanUndo))
        << where;
    EXPECT_FALSE(b.Slot(-1)) << where;
    EXPECT_FALSE(b.Slot(b.SlotCount())) << where;
    int used = 0;
    for (const TModel::TRec& s : m.Slots)
        used += s.Used;
    // Every live context and chunk belongs to a record (the chunk being written to may be empty).
    EXPECT_LE(b.ContextCount(), std::size_t(used)) << where;
    EXPECT_LE(b.TextChunkCount(), std::size_t(used) + 1) << where;
    for (int i = std::max(from, 0); i < std::min(to, b.SlotCount()); ++i) {
        const TModel::TRec& s = m.Slots[std::size_t(i)];
        const TUndoBuffItem r = b.Slot(i);
        ASSERT_EQ(bool(r), s.Used) << where << " slot " << i;
        if (!s.Used) continue;
        ASSERT_EQ(std::tuple(r->Group, r->Row, r->Caret.X, r->Caret.Y, r->Kind),
                  std::tuple(s.Group, s.Row, s.Caret.X, s.Caret.Y, s.Kind))
            << where << " slot " << i;
        ASSERT_EQ(Fields(r->OldAttr), Fields(s.OldAttr)) << where << " slot " << i;
        ASSERT_EQ(Fields(r->NewAttr), Fields(s.NewAttr)) << where << " slot " << i;
        ASSERT_TRUE(r->Text() == s.Text) << where << " slot " << i << " text, " << s.Text.size();
    }
}

// Texts in the shapes recording meets: consecutive pieces of one paragraph (a re-fold), unrelated
// short texts, empty ones, and rarely texts around the chunk limits.
class TTexts {
public:
    explicit TTexts(unsigned seed) : FRnd(seed) {
        for (int i = 0; i < 1 << 16; ++i)
            FSource.push_back(char('a' + FRnd() % 3));
    }
    std::string Next() {
        const std::size_t chunk = TUndoTextArena::ChunkSize, longText = TUndoTextArena::LongText;
        switch (FRnd() % 8) {
        case 0:
            return Short();
        case 1:
            return "";
        case 2:
            if (FRnd() % 40 == 0) {
                // At the limit of a shared chunk (four fill one exactly) and just past it, or
                // longer than a chunk.
                const std::size_t sizes[] = {longText, longText - 1, longText + 1, chunk + 3};
                return Piece(sizes[FRnd() % 4]);
            }
            return Piece(FRnd() % 5000);
        default: {
            // The next old row of a re-fold, which continues the last one.
            if (FAt + 200 > FSource.size() || FRnd() % 30 == 0) FAt = FRnd() % 1000;
            std::string old = FSource.substr(FAt, 20 + FRnd() % 50);
            FAt += old.size();
            return old;
        }
        }
    }

private:
    std::string Short() { return FSource.substr(FRnd() % 1000, FRnd() % 9); }
    std::string Piece(std::size_t n) {
        std::string s(n, 'x');
        for (char& c : s)
            c = char(FRnd());
        return s;
    }
    std::mt19937 FRnd;
    std::string FSource;
    std::size_t FAt = 0;
};

} // namespace

TEST(UndoBuffModel, EveryOperationLeavesWhatThePlainModelLeaves) {
    std::vector<TRowAttr> attrs(4);
    attrs[1].WrapPos = 40;
    attrs[1].Dirty = 1;
    attrs[2].Color = 0x123456;
    attrs[2].Indent = -3;
    attrs[3].Style = 5;
    attrs[3].BkColor = -1;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 rnd(seed);
        TTexts texts(seed);
        TModel m;
        TUndoBuff b;
        int group = 0;
        auto attr = [&]() -> const TRowAttr* {
            const unsigned k = rnd() % 5;
            return k == 4 ? nullptr : &attrs[k];
        };
        for (int step = 0; step < 4000; ++step) {
            const std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step);
            const unsigned op = rnd() % 100;
            if (op < 75) {
                const unsigned g = rnd() % 10;
                group += g < 6 ? 0 : g < 9 ? 1 : -1;
                const std::string text = texts.Next();
                const int row = int(rnd() % 1000);
                const TPoint caret{int(rnd() % 3),
                                   int(rnd() % 2)}; // few: records often share all but the row
                const auto kind = TUndoKind(rnd() % 4);
                const TRowAttr* oldAttr = attr();
                const TRowAttr* newAttr = attr();
                m.Record(group, row, caret, kind, text, oldAttr, newAttr);
                b.Record(group, row, caret, kind, text, oldAttr, newAttr);
            } else if (op < 80) {
                // An undo or redo swaps the text of the record at the position with its row's; a
                // row that cannot take it (put throws) leaves the record as it was.
                const bool undo = rnd() % 2 && m.Pos > 0;
                const int i = undo ? m.Pos - 1 : m.Pos;
                if (i < int(m.Slots.size()) && m.Slots[std::size_t(i)].Used) {
                    const std::string row = texts.Next();
                    const bool fails = rnd() % 10 == 0;
                    std::string given = "none";
                    const auto put = [&](std::string_view t) {
                        given = t;
                        if (fails) throw std::bad_alloc();
                    };
                    if (fails)
                        EXPECT_THROW(b.Exchange(i, row, put), std::bad_alloc) << where;
                    else
                        b.Exchange(i, row, put);
                    ASSERT_TRUE(given == m.Slots[std::size_t(i)].Text) << where;
                    if (!fails) m.Slots[std::size_t(i)].Text = row;
                    if (undo) {
                        --m.Pos;
                        b.StepBack();
                    } else if (m.Pos < m.Top) {
                        ++m.Pos;
                        b.StepForward();
                    }
                }
            } else if (op < 84) {
                if (m.Pos > 0) {
                    --m.Pos;
                    b.StepBack();
                }
            } else if (op < 92) {
                if (m.Pos < m.Top) {
                    ++m.Pos;
                    b.StepForward();
                }
            } else if (op < 95) {
                const int limits[] = {-1, -1, 0, 1, 2, 3, 5, 8, 40, 150};
                m.UndoMax = limits[rnd() % 10];
                b.SetUndoMax(m.UndoMax);
            } else if (op < 98) {
                const bool edited = rnd() % 2;
                m.SavedPos = edited ? 0 : m.Pos;
                b.SetEdited(edited);
            } else {
                m.Clear();
                b.Clear();
                ASSERT_EQ(b.ContextCount(), 0u);
                ASSERT_EQ(b.TextChunkCount(), 0u);
            }
            ASSERT_EQ(b.Edited(), m.Pos != m.SavedPos) << where;
            if (step % 200 == 0)
                ExpectSame(m, b, where);
            else
                ExpectSame(m, b, where, m.Pos - 3, m.Pos + 3);
            if (HasFatalFailure()) return;
        }
        ExpectSame(m, b, "seed " + std::to_string(seed) + " end");
    }
}

// Limits larger than a block of slots: dropping the oldest groups moves the slots across block
// boundaries, and groups as large as the buffer clear it.
TEST(UndoBuffModel, LargeBuffersDropAcrossBlocks) {
    std::mt19937 rnd(5);
    TModel m;
    TUndoBuff b;
    const TRowAttr attr;
    int group = 0;
    for (int limit : {70000, 140001}) {
        m.UndoMax = limit;
        b.SetUndoMax(limit);
        for (int k = 0; k < 60; ++k) {
            ++group;
            // Mostly groups of up to a few thousand records; now and then one larger than the
            // buffer, or one exactly its size.
            int n = 1 + int(rnd() % 5000);
            if (k % 20 == 7) n = limit + 10;
            if (k % 20 == 13) n = limit;
            for (int i = 0; i < n; ++i) {
                const std::string text = std::to_string(group) + ":" + std::to_string(i);
                m.Record(group, i, {i % 7, i}, TUndoKind::RowDeleted, text, nullptr, &attr);
                b.Record(group, i, {i % 7, i}, TUndoKind::RowDeleted, text, nullptr, &attr);
            }
            if (k % 9 == 4) {
                // Undo part of the history, so that the next group overwrites records in place.
                for (int i = int(rnd() % 3000); i > 0 && m.Pos > 0; --i) {
                    --m.Pos;
                    b.StepBack();
                }
            }
            ExpectSame(m, b, "limit " + std::to_string(limit) + " group " + std::to_string(k), m.Pos - 50,
                       m.Pos + 50);
            if (k % 15 == 14)
                ExpectSame(m, b, "limit " + std::to_string(limit) + " group " + std::to_string(k));
            if (HasFatalFailure()) return;
        }
    }
}

TEST(UndoBuff, ALargeGroupIsUndoneAndRedoneWhole) {
    TREDaruCore ed;
    ed.SetRow(0, "first");
    ed.ClearUndo();
    const int n = 150000; // several blocks of slots
    {
        const TUndoGroup group(ed);
        for (int i = 0; i < n; ++i)
            ed.AddRow("row " + std::to_string(i), ed.RowAttr(0));
    }
    ed.Undo();
    EXPECT_EQ(ed.RowCount(), 1);
    EXPECT_FALSE(ed.CanUndo());
    ed.Redo();
    ASSERT_EQ(ed.RowCount(), n + 1);
    EXPECT_EQ(ed.Rows(n), "row " + std::to_string(n - 1));
    EXPECT_EQ(ed.Rows(77777), "row 77776");
}

// A whole-document rewrite (a case conversion) keeps one copy of the document in the history:
// each record holds the text its row does not, swapped with the row's on undo and on redo.
TEST(UndoBuff, ARewrittenDocumentCostsTheHistoryOneCopy) {
    TREDaruCore ed;
    const int rows = 40000;
    const std::string row(99, 'a');
    for (int i = 0; i < rows; ++i)
        ed.AppendRow(row + "\r");
    ed.ClearUndo();
    const std::size_t bytes = std::size_t(rows) * 100;
    const std::string upper = std::string(99, 'A') + "\r";
    {
        const TUndoGroup group(ed);
        for (int i = 1; i <= rows; ++i)
            ed.SetRow(i, upper);
    }
    const std::size_t oneCopy = bytes / TUndoTextArena::ChunkSize + 1;
    EXPECT_LE(ed.UndoBuff().TextChunkCount(), oneCopy);
    ed.Undo();
    EXPECT_EQ(ed.Rows(1), row + "\r");
    EXPECT_EQ(ed.Rows(rows), row + "\r");
    EXPECT_LE(ed.UndoBuff().TextChunkCount(), oneCopy + 1);
    ed.Redo();
    EXPECT_EQ(ed.Rows(1), upper);
    EXPECT_EQ(ed.Rows(rows), upper);
    EXPECT_LE(ed.UndoBuff().TextChunkCount(), oneCopy + 1);
    ed.Undo();
    EXPECT_EQ(ed.Rows(rows / 2), row + "\r");
}

// A change of row records alone (an indent given to every row) keeps no text at all.
TEST(UndoBuff, RestyledRowsKeepNoText) {
    TREDaruCore ed;
    const int rows = 20000;
    for (int i = 0; i < rows; ++i)
        ed.AppendRow(std::string(99, 'a') + "\r");
    ed.ClearUndo();
    {
        const TUndoGroup group(ed);
        for (int i = 0; i <= rows; ++i) {
            const TRowAttr old = ed.RowAttr(i);
            ed.RowAttr(i).Indent = 4;
            ed.RecordAttrChange(i, old);
        }
    }
    EXPECT_EQ(ed.UndoBuff().TextChunkCount(), 0u);
    ed.Undo();
    EXPECT_EQ(ed.RowAttr(rows).Indent, 0);
    EXPECT_EQ(ed.Rows(rows), std::string(99, 'a') + "\r");
    ed.Redo();
    EXPECT_EQ(ed.RowAttr(rows).Indent, 4);
    EXPECT_EQ(ed.UndoBuff().TextChunkCount(), 0u);
}

TEST(UndoSlots, BlocksBehaveAsOneDeque) {
    struct TValue {
        std::uint32_t V;
    };
    std::mt19937 rnd(3);
    TUndoSlots<TValue, 2> slots;     // four slots a block, so that every operation meets block ends
    std::deque<std::uint32_t> model; // 0: empty
    for (int step = 0; step < 20000; ++step) {
        const unsigned op = rnd() % 100;
        if (op < 30) {
            slots.PushBack();
            model.push_back(0);
        } else if (op < 40) {
            const std::size_t n = model.size() + rnd() % 9;
            slots.Grow(n);
            model.resize(n);
        } else if (op < 55 && !model.empty()) {
            slots.PopBack();
            model.pop_back();
        } else if (op < 70 && !model.empty()) {
            slots.PopFront();
            model.pop_front();
        } else if (op < 99 && !model.empty()) {
            const std::size_t i = rnd() % model.size();
            const std::uint32_t v = 1 + rnd() % 1000;
            slots.At(i) = {v};
            model[i] = v;
        } else {
            slots.EmptyAll();
            std::fill(model.begin(), model.end(), 0);
        }
        ASSERT_EQ(slots.Size(), model.size()) << "step " << step;
        for (std::size_t i = 0; i < model.size(); ++i) {
            const TValue* v = slots.Find(i);
            ASSERT_EQ(v ? v->V : 0, model[i]) << "step " << step << " slot " << i;
        }
    }
}

TEST(UndoTextArena, ChunksFillToTheLastByte) {
    const std::size_t chunk = TUndoTextArena::ChunkSize, longText = TUndoTextArena::LongText;
    TUndoTextArena arena;
    struct TPlaced {
        TUndoTextPlace Place;
        std::string Text;
    };
    std::vector<TPlaced> placed;
    char letter = 'a';
    auto place = [&](std::size_t size) {
        TPlaced p{{}, std::string(size, letter++)};
        p.Place = arena.Place(p.Text);
        placed.push_back(p);
        return p.Place;
    };
    // Texts at the size limit of shared chunks, then two that leave 10 bytes and fill them.
    for (int i = 0; i < 3; ++i)
        place(longText);
    place(longText - 10);
    place(10);
    EXPECT_EQ(arena.ChunkCount(), 1u);
    EXPECT_NE(place(1).Chunk, placed.front().Place.Chunk); // one byte more: the next chunk
    // A text just over the limit, and one longer than a chunk, get chunks of their own.
    const TUndoTextPlace own = place(longText + 1);
    const TUndoTextPlace huge = place(chunk + chunk / 2);
    EXPECT_EQ(arena.ChunkCount(), 4u);
    for (const TPlaced& p : placed)
        EXPECT_TRUE(std::string_view(arena.Data(p.Place.Chunk) + p.Place.Off, p.Text.size()) == p.Text);
    arena.Release(own.Chunk);
    arena.Release(huge.Chunk);
    EXPECT_EQ(arena.ChunkCount(), 2u);
}
