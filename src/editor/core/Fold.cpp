// Re-folding: redistributing a paragraph over rows after a change, through the row primitives so
// that folding is recorded in the edit's undo group. Also the whole-document fold and join.
//
// The literal fold (FoldRowLiteral) walks from the changed row to the end of its paragraph and
// rewrites each row it passes twice; the whole-document loop calls it for every row, which is
// quadratic in the rows of a paragraph. The fast form leaves exactly the same rows:
// - The outcome of the step at a row depends only on that row (text and record), the next row's
//   text, the text after it up to the paragraph end as far as the search reads, and whether the
//   text ends there. The document loop remembers which steps change nothing and skips them until
//   what they read changes: run again, they would change nothing.
// - A walk holds the row it is folding outside the store and writes each row once, with its final
//   text, so the rest of a long paragraph is not copied down from row to row.
// - Rows a walk joins stay in the store for as long as the joined text breaks again at the row
//   ends they have (rows too short to stay apart do that at narrow widths, row after row to the
//   paragraph end); the loop remembers such runs of steps and later walks jump over them.
#include "FoldInternal.h"
#include "REDaruCore.h"

#include "UndoGroup.h"
#include "UpdateLock.h"

#include <cp932/ByteClass.h>

#include <climits>
#include <cstring>
#include <stdexcept>

namespace kolm {

namespace {

bool HoldsCR(std::string_view s) {
    return std::memchr(s.data(), CR, s.size()) != nullptr;
}

std::string Cat(std::string_view a, std::string_view b) {
    std::string s;
    s.reserve(a.size() + b.size());
    s.append(a).append(b);
    return s;
}

} // namespace

void FoldEngine::Changed(int row) {
    if (FTracker) {
        FTracker->Invalidate(row - 1);
        Check(row, 0, 0);
        FTracker->Touched(row);
    }
}

void FoldEngine::Check(int r, int kept, int len) {
    Tracker& tr = *FTracker;
    // Bytes of the rows between row p and row r.
    long long off = 0;
    for (int p = r - 1; p >= tr.Base && p < E.RowCount(); --p) {
        if (const Tracker::Entry* e = tr.Find(p); e && e->S != Unknown) {
            // A row cut short of what was read changes nothing yet: its rest goes on to the next
            // row, which is checked in turn. The step just above also reads the row's length:
            // whether the two rows fit on one, and all of it when Q is INT_MAX.
            bool gone;
            if (e->Q == INT_MAX)
                gone = p == r - 1 && std::min(kept, len) != INT_MAX;
            else if (kept < len)
                gone = e->Q > off + kept;
            else
                gone = p == r - 1 && e->Q > len && Indent(p) + (long long)E.Rows(p).size() + len < Width(p);
            if (gone) tr.Invalidate(p);
        }
        // The reads of the rows above end at a row that holds a CR, and reach no further back
        // than the longest read.
        const std::string_view row = E.Rows(p);
        off += (long long)row.size();
        if (off >= tr.LongestRead || HoldsCR(row)) break;
    }
    tr.Invalidate(r);
}

void FoldEngine::Inserted(int row) {
    if (FTracker) {
        FTracker->InsertEntry(row);
        FTracker->Invalidate(row - 1);
    }
}

void FoldEngine::Removed(int row) {
    if (FTracker) {
        FTracker->EraseEntry(row);
        FTracker->Invalidate(row - 1);
    }
}

void FoldEngine::Raise(std::size_t len) {
    E.RaiseMaxRowLength(len);
}

void FoldEngine::Display(int row, std::string& out) const {
    bool hasTabs = false;
    fold::BuildDisplay(out, Attr(row).Indent, E.Rows(row), S.TabSize, SIZE_MAX, hasTabs);
}

void FoldEngine::Settle(int row, std::uint8_t status, int dep) {
    if (FTracker) {
        FTracker->Set(row, status, dep);
        if (status == StableNext && row == FTracker->ScanFrom) FTracker->ScanFrom = row + 1;
    }
}

int FoldEngine::Window(int w, int indent) const {
    // Columns a search can read: the width, every hang the budget allows, the character after
    // the last one tested and a tab's span at the row start.
    const long long n = (long long)std::max(w, indent) + std::max(S.WrapTrailBytes, 0) + S.TabSize + 8;
    return int(std::min<long long>(n, INT_MAX / 8));
}

// Run writes rows once with their final text, so it needs handlers that do not rewrite rows
// being inserted and no per-byte colours or ranges to carry along.
bool FoldEngine::CanRun(int row) const {
    return !S.OnWordBreak && !E.OnLineInsert && E.BlkAttr().Empty() && !Attr(row).ColAttr;
}

// ---- Attributes moving with folded bytes ----

namespace {
void MoveColAttrsUp(TRowAttr& a, TRowAttr& b, int lenBefore, int k) {
    if (k <= 0 || (!a.ColAttr && !b.ColAttr)) return;
    if (!a.ColAttr) a.ColAttr = std::make_unique<TColAttrList>(std::size_t(lenBefore));
    auto& items = a.ColAttr->Items();
    items.resize(std::size_t(lenBefore));
    for (auto& e : items)
        e.Active = 0;
    for (int t = 0; t < k; ++t)
        items.push_back(b.ColAttr ? b.ColAttr->Get(std::size_t(t)) : TColAttr{});
    if (b.ColAttr) b.ColAttr->Remove(0, std::size_t(k));
}
} // namespace

void FoldEngine::MoveAttrsDown(int i, int lenBefore, int k) {
    if (k <= 0) return;
    TRowAttr& a = E.RowAttr(i);
    TRowAttr& b = E.RowAttr(i + 1);
    if (a.ColAttr || b.ColAttr) {
        const int lenB = int(E.Rows(i + 1).size()) - k; // row i+1 already holds the moved bytes
        if (!b.ColAttr) b.ColAttr = std::make_unique<TColAttrList>(std::size_t(std::max(lenB, 0)));
        auto& dest = b.ColAttr->Items();
        for (auto& e : dest)
            e.Active = 0;
        std::vector<TColAttr> moved(static_cast<std::size_t>(k));
        if (a.ColAttr) {
            for (int t = 0; t < k; ++t)
                moved[std::size_t(t)] = a.ColAttr->Get(std::size_t(lenBefore - k + t));
            auto& src = a.ColAttr->Items();
            if (src.size() > std::size_t(lenBefore - k)) src.resize(std::size_t(lenBefore - k));
        }
        dest.insert(dest.begin(), moved.begin(), moved.end());
    }
    if (!E.BlkAttr().Empty()) E.BlkAttr().TailMovedDown(i, lenBefore, k);
}

void FoldEngine::MoveAttrsUp(int i, int lenBefore, int k) {
    if (k <= 0) return;
    MoveColAttrsUp(E.RowAttr(i), E.RowAttr(i + 1), lenBefore, k);
    if (!E.BlkAttr().Empty()) E.BlkAttr().HeadMovedUp(i, lenBefore, k);
}

namespace {
// Row i+1 (k bytes) joins the end of row i: its attributes follow, and so do positions at its very
// end, which a move of its first k bytes would leave behind on the row about to go.
void JoinAttrs(TRowStore& ed, TRowAttr& a, TRowAttr& b, int i, int lenBefore, int k) {
    MoveColAttrsUp(a, b, lenBefore, k);
    if (!ed.BlkAttr().Empty()) ed.BlkAttr().HeadMovedUp(i, lenBefore, k + 1);
}
} // namespace

// ---- The literal form ----

void FoldEngine::FoldRowLiteral(int i) {
    E.CheckIndex(i);
    TSelArea& sel = V.FSel;
    std::string d2;
    for (;;) {
        if (++fold_testing::Steps > fold_testing::StepLimit && fold_testing::StepLimit)
            throw std::runtime_error("folding does not end");
        const int w = Width(i);
        const int ind = Indent(i);
        Display(i, FD);
        const int L = int(FD.size());
        const bool last = i == E.RowCount() - 1;
        const auto n = std::count(E.Rows(i).begin(), E.Rows(i).end(), CR);

        if (Search(FD, w, ind + 2, ind) >= L && n == 1 && E.EndsWithCR(i)) {
            if (last) E.AddRow(std::string(), Attr(i));
            return;
        }
        if (E.Rows(i).empty()) {
            if (!last) {
                E.RemoveRow(i);
                E.MarkDirtyFrom(i);
                if (sel.InRowSel(i)) sel.ShrinkRowSel();
            }
            return;
        }
        if (n > 0) {
            int g = Search(FD, w, ind + 1, ind);
            const auto cr = FD.find(CR);
            if (cr != std::string::npos && int(cr) + 1 < g) g = int(cr) + 1;
            const int l = fold::ToOffset(FD, g, ind, true);
            const int len = int(E.Rows(i).size());
            if ((last || E.EndsWithCR(i)) && l < len) {
                E.InsertRow(i + 1, std::string(E.Rows(i).substr(std::size_t(l))), Attr(i));
                if (sel.InRowSel(i)) sel.GrowRowSel();
                E.MarkDirtyFrom(i + 1);
            } else if (last) {
                // A paragraph end that stays whole on the last row gets its empty row.
                E.AddRow(std::string(), Attr(i));
            } else {
                E.PutRow(i + 1, Cat(E.Rows(i).substr(std::size_t(std::min(l, len))), E.Rows(i + 1)), false);
            }
            if (l < len) MoveAttrsDown(i, len, len - l);
            if (V.FCaret.Y == i && V.FCaret.X >= g) V.FCaret = {Indent(i + 1) + V.FCaret.X - g, i + 1};
            E.PutRowText(i, E.Rows(i).substr(0, std::size_t(l)));
            E.MarkDirty(i);
            E.MarkDirty(i + 1);
            ++i;
            continue;
        }

        if (last) {
            E.AddRow(std::string(), Attr(i));
            if (sel.InRowSel(i - 1)) sel.GrowRowSel();
        }
        // The text is shown as it would stand on this row: tab stops count from the row's start.
        std::string joined = Cat(E.Rows(i), E.Rows(i + 1));
        d2.assign(std::size_t(ind), ' ').append(Expanded(joined, S.TabSize, TTabForm::Display));
        // In the joined display text the next row's indent is not counted.
        if (V.FCaret.Y == i + 1) V.FCaret = {V.FCaret.X - Indent(i + 1) + L, i};
        const int len = int(E.Rows(i).size());
        const int k1 = int(E.Rows(i + 1).size());
        auto join = [&] {
            E.PutRow(i, Cat(E.Rows(i), E.Rows(i + 1)), false);
            JoinAttrs(E, E.RowAttr(i), E.RowAttr(i + 1), i, len, k1);
            E.RemoveRow(i + 1);
            if (sel.InRowSel(i + 1)) sel.ShrinkRowSel();
            E.MarkDirtyFrom(i + 1);
        };
        if (int(d2.size()) < w) {
            join();
            if (i + 1 < E.RowCount()) continue;
            return;
        }
        // The search sees the rest of the paragraph (as far as it can read), so that where this
        // row ends does not depend on where the rows after it end.
        for (int r = i + 1; int(d2.size()) < Window(w, ind) && r + 1 < E.RowCount() && !HoldsCR(E.Rows(r));
             ++r) {
            joined += E.Rows(r + 1);
            d2.assign(std::size_t(ind), ' ').append(Expanded(joined, S.TabSize, TTabForm::Display));
        }
        const int g = Search(d2, w, ind + 1, ind);
        const int l = fold::ToOffset(d2, g, ind, true);
        if (l > len + k1) {
            // The row takes all of the next row and more: the two join and the step runs again.
            join();
            continue;
        }
        if (V.FCaret.Y == i && V.FCaret.X >= g) V.FCaret = {V.FCaret.X + Indent(i + 1) - g, i + 1};
        if (l > len) {
            const int k = l - len;
            E.PutRow(i, Cat(E.Rows(i), E.Rows(i + 1).substr(0, std::size_t(k))), false);
            E.PutRowText(i + 1, E.Rows(i + 1).substr(std::size_t(k)));
            MoveAttrsUp(i, len, k);
        } else {
            E.PutRow(i + 1, Cat(E.Rows(i).substr(std::size_t(l)), E.Rows(i + 1)), false);
            E.PutRowText(i, E.Rows(i).substr(0, std::size_t(l)));
            MoveAttrsDown(i, len, len - l);
        }
        E.MarkDirty(i);
        E.MarkDirty(i + 1);
        ++i;
    }
}

// ---- The fast form ----

// One literal step on the stored rows, for rows that carry per-byte colours or block ranges, or
// when OnWordBreak decides. Rewrites that would leave a row as it is are not made.
FoldEngine::Outcome FoldEngine::Step(int j, bool& changed, int& next, int& dep) {
    changed = false;
    next = j + 1;
    dep = -1;
    TSelArea& sel = V.FSel;
    const int w = Width(j);
    const int ind = Indent(j);
    const bool last = j == E.RowCount() - 1;
    const std::size_t len = E.Rows(j).size();
    const std::size_t maxLen = S.OnWordBreak ? std::string::npos : std::size_t(Window(w, ind));
    bool tabs1 = false;
    const bool full = fold::BuildDisplay(FD, ind, E.Rows(j), S.TabSize, maxLen, tabs1);
    const std::string_view row = E.Rows(j);
    const void* crp = std::memchr(row.data(), CR, len);
    const std::size_t firstCR = crp ? std::size_t(static_cast<const char*>(crp) - row.data()) : len;
    const bool endsCR = len > 0 && row.back() == CR;

    if (crp && firstCR + 1 == len && full && Search(FD, w, ind + 2, ind) >= int(FD.size())) {
        if (last) {
            E.AddRow(std::string(), Attr(j));
            Inserted(j + 1);
            changed = true;
        } else {
            dep = 0;
        }
        return Outcome::Stop;
    }
    if (len == 0) {
        if (last) {
            dep = 0;
            return Outcome::Stop;
        }
        E.RemoveRow(j);
        Removed(j);
        E.MarkDirtyFrom(j);
        if (sel.InRowSel(j)) sel.ShrinkRowSel();
        changed = true;
        return Outcome::Stop;
    }

    if (crp) {
        int g = Search(FD, w, ind + 1, ind);
        const auto cr = FD.find(CR);
        if (cr != std::string::npos && int(cr) + 1 < g) g = int(cr) + 1;
        const int l = fold::ToOffset(FD, g, ind, tabs1);
        if ((last || endsCR) && l < int(len)) {
            E.InsertRow(j + 1, std::string(E.Rows(j).substr(std::size_t(l))), Attr(j));
            Inserted(j + 1);
            if (sel.InRowSel(j)) sel.GrowRowSel();
            E.MarkDirtyFrom(j + 1);
        } else if (l >= int(len)) {
            if (last) {
                E.AddRow(std::string(), Attr(j));
                Inserted(j + 1);
                changed = true;
            }
        } else {
            E.PutRow(j + 1, Cat(E.Rows(j).substr(std::size_t(l)), E.Rows(j + 1)), false);
            Changed(j + 1);
        }
        if (l < int(len)) MoveAttrsDown(j, int(len), int(len) - l);
        if (V.FCaret.Y == j && V.FCaret.X >= g) V.FCaret = {Indent(j + 1) + V.FCaret.X - g, j + 1};
        if (l < int(len)) {
            E.PutRowText(j, E.Rows(j).substr(0, std::size_t(l)));
            Changed(j);
            E.MarkDirty(j);
            E.MarkDirty(j + 1);
            changed = true;
        }
        if (!changed) dep = 0;
        return Outcome::Next;
    }

    if (last) {
        if (sel.InRowSel(j - 1)) sel.GrowRowSel();
        if (full && int(FD.size()) < w && E.BlkAttr().Empty() && !Attr(j).ColAttr) {
            // The literal step adds an empty row and joins it again: only the caret, the
            // selection and the dirty marks show it (attributes would: they take the literal way).
            if (V.FCaret.Y == j + 1) V.FCaret = {V.FCaret.X - ind + int(FD.size()), j};
            if (sel.InRowSel(j + 1)) sel.ShrinkRowSel();
            E.MarkDirtyFrom(j + 1);
            if (V.FCaret.Y > j + 1) --V.FCaret.Y;
            return Outcome::Stop;
        }
        E.AddRow(std::string(), Attr(j));
        Inserted(j + 1);
        changed = true;
    }
    const std::size_t lenD1 = FD.size();
    bool tabs2 = false;
    bool full2 = false;
    if (full) full2 = fold::AppendDisplay(FD, E.Rows(j + 1), S.TabSize, maxLen, tabs2, int(lenD1) - ind);
    if (V.FCaret.Y == j + 1) {
        const int L = full ? int(lenD1) : ind + int(fold::DisplayLength(E.Rows(j), S.TabSize));
        V.FCaret = {V.FCaret.X - Indent(j + 1) + L, j};
    }
    const std::size_t k1 = E.Rows(j + 1).size();
    auto join = [&] {
        E.PutRow(j, Cat(E.Rows(j), E.Rows(j + 1)), false);
        Changed(j);
        JoinAttrs(E, E.RowAttr(j), E.RowAttr(j + 1), j, int(len), int(k1));
        E.RemoveRow(j + 1);
        Removed(j + 1);
        if (sel.InRowSel(j + 1)) sel.ShrinkRowSel();
        E.MarkDirtyFrom(j + 1);
        changed = true;
        next = j;
    };
    if (full2 && int(FD.size()) < w) {
        join();
        return j + 1 < E.RowCount() ? Outcome::Next : Outcome::Stop;
    }
    // The rows after the next one, up to the paragraph end, as far as the search reads.
    bool beyond = false;
    for (int r = j + 1;
         full2 && int(FD.size()) < Window(w, ind) && r + 1 < E.RowCount() && !HoldsCR(E.Rows(r)); ++r) {
        full2 = fold::AppendDisplay(FD, E.Rows(r + 1), S.TabSize, maxLen, tabs2, int(FD.size()) - ind);
        beyond = true;
    }
    const int g = Search(FD, w, ind + 1, ind);
    const std::string_view d(FD);
    const int l = g < int(lenD1) ? fold::ToOffset(d.substr(0, lenD1), g, ind, tabs1)
                                 : int(len) + fold::ToOffset(d.substr(lenD1), g - int(lenD1), 0, tabs2);
    if (l > int(len + k1)) {
        // The row takes all of the next row and more: the two join and the step runs again.
        join();
        return Outcome::Next;
    }
    if (V.FCaret.Y == j && V.FCaret.X >= g) V.FCaret = {V.FCaret.X + Indent(j + 1) - g, j + 1};
    if (l > int(len)) {
        const int k = l - int(len);
        E.PutRow(j, Cat(E.Rows(j), E.Rows(j + 1).substr(0, std::size_t(k))), false);
        E.PutRowText(j + 1, E.Rows(j + 1).substr(std::size_t(k)));
        MoveAttrsUp(j, int(len), k);
    } else if (l < int(len)) {
        E.PutRow(j + 1, Cat(E.Rows(j).substr(std::size_t(l)), E.Rows(j + 1)), false);
        E.PutRowText(j, E.Rows(j).substr(0, std::size_t(l)));
        MoveAttrsDown(j, int(len), int(len) - l);
    }
    if (l != int(len)) {
        Changed(j);
        Changed(j + 1);
        E.MarkDirty(j);
        E.MarkDirty(j + 1);
        changed = true;
    }
    // Unmoved, the step reads at most the window after the row (the handler: all it was given, and
    // where that ends).
    if (!changed) dep = !beyond ? INT_MAX : S.OnWordBreak ? int(FD.size() - lenD1) + 1 : Window(w, ind);
    return Outcome::Next;
}

// The walk with the text of the row being folded (row k) held here rather than in the row store.
// The literal steps write a row's new text and rewrite it at the very next step; here a row is
// written once, when its step gives it its final text (in the slot of the row that held its
// text, or as an inserted row where the literal step inserted one). Rows, records, caret,
// selection and MaxRowLength come out as the literal steps leave them; the undo records differ
// only in that intermediate texts are not recorded, so undo and redo reach the same rows. Row k's
// text is the stored row itself until a step changes it, then the rest of FCarry from `front`.
//
// A step that changed rows k and k+1 is also proved stable for the tracker when the display text
// it read holds no tab (so no byte of it moves when the break does): on the new rows the same
// search reads the same bytes and finds the same break, now at the end of row k. The proof holds
// while row k+1 keeps its first `dep` bytes.
FoldEngine::Outcome FoldEngine::Run(int j, int& next) {
    TSelArea& sel = V.FSel;
    const std::size_t npos = std::string::npos;
    int k = j;
    bool clean = true;   // row k's text is the stored row k
    bool hasSlot = true; // row k is held in store row k; otherwise it is still to be inserted
    TRowAttr vattr;      // row k's record while it has no slot
    std::size_t front = 0;
    std::size_t cr = E.Rows(j).find(CR); // first CR of row k, from its start
    // Leading bytes of row k still as the step above it read them (INT_MAX: all of them).
    int keep = INT_MAX;
    // Rows joined into row k stay in the store, after row k, until the walk no longer runs along
    // row ends they keep: `lag` of them. Where the joined text breaks again exactly at the end of
    // row k's own text, row after row, the rows the steps leave are the rows there already and
    // nothing is written. Caret and row selection go as the removals at the joins move them.
    // A row made of text that no stored row holds any more (the rest of a row cut shorter, which
    // the literal step carries down) goes in as a row of its own, before the stored row it was
    // carried into, which then is held as well: the rows after it keep their texts.
    int lag = 0;
    const bool hold = HoldJoined;
    // While not negative, row k's text is `unheld` bytes held nowhere else followed by rows
    // k..k+lag of the store joined.
    std::ptrdiff_t unheld = 0;

    auto text = [&]() -> std::string_view {
        return clean ? std::string_view(E.Rows(k)) : std::string_view(FCarry).substr(front);
    };
    auto commit = [&](std::string_view t, int kept) {
        if (hasSlot) {
            const std::string_view row = E.Rows(k);
            // A cut of the stored row (t is its start then) stays where it is in the store.
            const bool prefix = clean && t.data() == row.data();
            if (prefix ? t.size() != row.size() : row != t) {
                E.PutRowText(k, t);
                E.MarkDirty(k);
                if (FTracker) FTracker->Touched(k);
            }
        } else {
            E.InsertRow(k, t, vattr);
            if (FTracker) FTracker->InsertEntry(k);
            hasSlot = true;
        }
        if (FTracker) Check(k, kept, kept == INT_MAX ? INT_MAX : int(t.size()));
    };
    auto keptOf = [&](std::size_t l, std::size_t xlen) {
        return keep == INT_MAX && l == xlen ? INT_MAX : std::min<int>(keep, int(std::min(l, xlen)));
    };
    auto append = [&](std::string_view row) {
        const std::size_t at = FCarry.size() - front;
        FCarry += row;
        if (cr == npos) {
            const auto p = row.find(CR);
            if (p != npos) cr = at + p;
        }
    };
    // Moves on to row k+1, whose text is FCarry from `front`.
    auto advance = [&](bool alone) {
        if (alone) {
            unheld = -1;
            vattr = Attr(k);
            hasSlot = false;
        } else {
            hasSlot = true;
        }
        if (front > (std::size_t(1) << 12) && front * 2 > FCarry.size()) {
            FCarry.erase(0, front);
            front = 0;
        }
        keep = INT_MAX;
        ++k;
    };
    // Removes the held rows. The caret is where their removals at the joins left it, and stays
    // there (their undo records hold it too).
    auto flush = [&] {
        const TPoint caret = V.FCaret;
        for (; lag > 0; --lag) {
            E.RemoveRow(k + 1);
            V.FCaret = caret;
            if (FTracker) FTracker->EraseEntry(k + 1);
        }
    };
    // The carry from byte l of row k on is what remains (cr stays relative to the carry's start).
    auto rest = [&](std::size_t l) {
        front += l;
        cr = cr != npos && cr >= l ? cr - l : npos;
        if (cr == npos) {
            const auto p = FCarry.find(CR, front);
            cr = p == npos ? npos : p - front;
        }
    };

    for (;;) {
        ++fold_testing::Steps;
        if (cr != npos) unheld = -1; // the steps of a row with a CR keep no count
        if (lag > 0) {
            const int n = k + 1 + lag; // the row after row k
            if (cr != npos || n >= E.RowCount() || Attr(n).ColAttr || text().empty()) {
                flush();
                unheld = -1;
            } else if (const int end = unheld == 0 && FTracker ? FTracker->LagRunEnd(k, lag) : k; end > k) {
                // The steps up to `end` change nothing; only those beside the caret run.
                const int to = V.FCaret.Y >= k ? std::min(end, V.FCaret.Y - 1) : end;
                if (to > k) {
                    FTracker->Invalidate(k - 1); // its proof reads the row text that goes unwritten
                    k = to;
                    FCarry.clear();
                    for (int r = k; r <= k + lag; ++r)
                        FCarry += E.Rows(r);
                    front = 0;
                    cr = FCarry.find(CR);
                    keep = int(E.Rows(k).size());
                    continue;
                }
            }
        }
        const std::string_view x = text();
        const std::size_t xlen = x.size();
        const TRowAttr& ra = hasSlot ? Attr(k) : vattr;
        const int ind = std::max<int>(0, ra.Indent);
        const int w = WidthOf(ra);
        const int window = Window(w, ind);
        const int r0 = (hasSlot ? k + 1 : k) + lag; // store index of the row after row k
        const bool last = r0 >= E.RowCount();
        bool tabs1 = false;
        bool full;
        std::string_view d;
        if (ind == 0 && !fold::NeedsExpansion(x.data(), std::min(xlen, std::size_t(window)))) {
            // The display text is the row text itself.
            full = xlen <= std::size_t(window);
            d = x.substr(0, std::size_t(window));
        } else {
            full = fold::BuildDisplay(FD, ind, x, S.TabSize, std::size_t(window), tabs1);
            d = FD;
        }
        const bool endsCR = xlen > 0 && x.back() == CR;
        const int lenD = int(d.size());

        // A paragraph end that fits.
        if (cr != npos && cr + 1 == xlen && full && Search(d, w, ind + 2, ind) >= lenD) {
            commit(x, keptOf(xlen, xlen));
            if (last) {
                E.AddRow(std::string(), Attr(k));
                Inserted(k + 1);
            }
            Settle(k, StableStop, 0);
            next = k;
            return Outcome::Stop;
        }
        if (xlen == 0) {
            if (last) {
                commit(x, keptOf(0, 0));
                Settle(k, StableStop, 0);
            } else {
                E.RemoveRow(k);
                Removed(k);
                E.MarkDirtyFrom(k);
                if (sel.InRowSel(k)) sel.ShrinkRowSel();
            }
            next = k;
            return Outcome::Stop;
        }

        if (cr != npos) {
            int g = Search(d, w, ind + 1, ind);
            const auto c = d.find(CR);
            if (c != npos && int(c) + 1 < g) g = int(c) + 1;
            const int l = fold::ToOffset(d, g, ind, tabs1);
            const bool headCR = cr < std::size_t(l);
            if ((last || endsCR) && l < int(xlen)) {
                // The rest becomes a row of its own.
                const std::size_t restLen = xlen - std::size_t(l);
                const std::string_view head = x.substr(0, std::size_t(l));
                if (clean) {
                    FCarry.assign(x.substr(std::size_t(l)));
                    commit(head, keptOf(std::size_t(l), xlen));
                    front = 0;
                    clean = false;
                    cr = cr >= std::size_t(l) ? cr - std::size_t(l) : FCarry.find(CR);
                } else {
                    commit(head, keptOf(std::size_t(l), xlen));
                    rest(std::size_t(l));
                }
                if (sel.InRowSel(k)) sel.GrowRowSel();
                E.MarkDirtyFrom(k + 1);
                if (V.FCaret.Y == k && V.FCaret.X >= g) V.FCaret = {ind + V.FCaret.X - g, k + 1};
                if (!headCR && !tabs1) Settle(k, StableNext, full && lenD < window ? INT_MAX : window - g);
                Raise(restLen);
                advance(true);
                continue;
            }
            if (l >= int(xlen)) {
                // The paragraph end stays whole.
                commit(x, keptOf(xlen, xlen));
                if (last) {
                    E.AddRow(std::string(), Attr(k));
                    Inserted(k + 1);
                }
                if (V.FCaret.Y == k && V.FCaret.X >= g) V.FCaret = {Indent(k + 1) + V.FCaret.X - g, k + 1};
                Settle(k, StableNext, 0);
                next = k + 1;
                return Outcome::Next;
            }
            if (Attr(r0).ColAttr) {
                commit(x, keptOf(xlen, xlen));
                FPlainNext = true;
                next = k;
                return Outcome::Next;
            }
            // A folded row with a CR inside: the rest goes in front of the next row.
            if (clean) {
                FCarry.assign(x.substr(std::size_t(l)));
                commit(x.substr(0, std::size_t(l)), keptOf(std::size_t(l), xlen));
                front = 0;
                clean = false;
                cr = cr >= std::size_t(l) ? cr - std::size_t(l) : FCarry.find(CR);
            } else {
                commit(x.substr(0, std::size_t(l)), keptOf(std::size_t(l), xlen));
                rest(std::size_t(l));
            }
            if (V.FCaret.Y == k && V.FCaret.X >= g) V.FCaret = {Indent(k + 1) + V.FCaret.X - g, k + 1};
            if (!headCR && !tabs1 && (!full || lenD >= window)) Settle(k, StableNext, window - g);
            append(E.Rows(k + 1));
            Raise(FCarry.size() - front);
            advance(false);
            continue;
        }

        // A folded row: it takes from or gives to the next row.
        if (last) {
            // The literal step adds an empty row to take from; here it is only what it implies.
            if (sel.InRowSel(k - 1)) sel.GrowRowSel();
            if (V.FCaret.Y == k + 1) {
                const int L = full ? lenD : ind + int(fold::DisplayLength(x, S.TabSize));
                V.FCaret = {V.FCaret.X - ind + L, k};
            }
            if (full && lenD < w) {
                // It joins the empty row, which goes again.
                commit(x, keptOf(xlen, xlen));
                if (sel.InRowSel(k + 1)) sel.ShrinkRowSel();
                E.MarkDirtyFrom(k + 1);
                if (V.FCaret.Y > k + 1) --V.FCaret.Y;
                next = k;
                return Outcome::Stop;
            }
            const int g = Search(d, w, ind + 1, ind);
            if (V.FCaret.Y == k && V.FCaret.X >= g) V.FCaret = {V.FCaret.X + ind - g, k + 1};
            const int l = fold::ToOffset(d, g, ind, tabs1);
            if (l < int(xlen)) {
                if (clean) {
                    FCarry.assign(x.substr(std::size_t(l)));
                    commit(x.substr(0, std::size_t(l)), keptOf(std::size_t(l), xlen));
                    front = 0;
                    clean = false;
                } else {
                    commit(x.substr(0, std::size_t(l)), keptOf(std::size_t(l), xlen));
                    front += std::size_t(l);
                }
                if (!tabs1) Settle(k, StableNext, full && lenD < window ? INT_MAX : window - g);
                Raise(xlen - std::size_t(l));
                advance(true);
                continue;
            }
            commit(x, keptOf(xlen, xlen));
            E.AddRow(std::string(), Attr(k));
            Inserted(k + 1);
            next = k + 1;
            return Outcome::Next;
        }
        if (Attr(r0).ColAttr) {
            commit(x, keptOf(xlen, xlen));
            FPlainNext = true;
            next = k;
            return Outcome::Next;
        }
        const std::string_view nextRow = E.Rows(r0);
        const int nextInd = Indent(r0);
        bool tabs2 = false;
        bool full2 = false;
        if (full) {
            if (d.data() != FD.data()) FD.assign(d);
            full2 = fold::AppendDisplay(FD, nextRow, S.TabSize, std::size_t(window), tabs2, lenD - ind);
            d = FD;
        }
        const int lenD2 = int(d.size());
        if (V.FCaret.Y == k + 1) {
            const int L = full ? lenD : ind + int(fold::DisplayLength(x, S.TabSize));
            V.FCaret = {V.FCaret.X - nextInd + L, k};
        }
        // The next row joins row k, whose step then runs again.
        auto joinNext = [&] {
            if (!hasSlot) commit(x, keptOf(xlen, xlen)); // the next row's index must be the literal one
            keep = std::min<int>(keep, int(xlen));
            if (clean) {
                FCarry.assign(x);
                front = 0;
                clean = false;
            }
            append(E.Rows(k + 1 + lag));
            Raise(FCarry.size() - front);
            if (hold) {
                if (V.FCaret.Y > k + 1) --V.FCaret.Y;
                if (FTracker) FTracker->Invalidate(k);
                ++lag;
            } else {
                E.RemoveRow(k + 1);
                Removed(k + 1);
                unheld = -1;
            }
            if (sel.InRowSel(k + 1)) sel.ShrinkRowSel();
            E.MarkDirtyFrom(k + 1);
        };
        if (full2 && lenD2 < w) {
            // Both rows fit on one.
            joinNext();
            if (k + 1 + lag < E.RowCount()) continue;
            commit(text(), keep);
            flush();
            next = k;
            return Outcome::Stop;
        }
        // The rows after the next one, up to the paragraph end, as far as the search reads.
        bool beyond = false;
        for (int r = r0; full2 && int(FD.size()) < window && r + 1 < E.RowCount() && !HoldsCR(E.Rows(r));
             ++r) {
            full2 = fold::AppendDisplay(FD, E.Rows(r + 1), S.TabSize, std::size_t(window), tabs2,
                                        int(FD.size()) - ind);
            d = FD;
            beyond = true;
        }
        const int g = Search(d, w, ind + 1, ind);
        const int l = g < lenD ? fold::ToOffset(d.substr(0, std::size_t(lenD)), g, ind, tabs1)
                               : int(xlen) + fold::ToOffset(d.substr(std::size_t(lenD)), g - lenD, 0, tabs2);
        if (l > int(xlen + nextRow.size())) {
            // Row k takes all of the next row and more.
            joinNext();
            continue;
        }
        if (V.FCaret.Y == k && V.FCaret.X >= g) V.FCaret = {V.FCaret.X + nextInd - g, k + 1};
        const bool provable = !tabs1 && !tabs2;
        const int dep = !beyond && full2 && lenD2 < window ? INT_MAX : window - g;
        if (l > int(xlen)) {
            // Row k takes the first t bytes of the next row; the rest of that row is held here.
            const std::size_t t = std::size_t(l) - xlen;
            const bool headCR = std::memchr(nextRow.data(), CR, t) != nullptr;
            std::string head;
            head.reserve(std::size_t(l));
            head.append(x).append(nextRow, 0, t);
            commit(head, keep == INT_MAX ? int(xlen) : keep);
            FCarry.assign(E.Rows(r0), t);
            front = 0;
            clean = false;
            cr = FCarry.find(CR);
            if (provable && !headCR) Settle(k, StableNext, dep);
            if (lag > 0 && !Attr(k + 1).SameLook(Attr(r0))) flush();
            unheld = -1;
            advance(false);
            continue;
        }
        if (l < int(xlen)) {
            const std::ptrdiff_t slotLen = std::ptrdiff_t(E.Rows(k).size());
            // With rows held, the step may leave row k as it is and the next one like it.
            const bool same = unheld == 0 && l == slotLen;
            int after = r0; // the row that goes into the carry
            if (hold && unheld >= l) {
                // Row k is held nowhere: it goes in before the stored row, which is held too.
                E.InsertRow(k, x.substr(0, std::size_t(l)), Attr(k));
                if (FTracker) {
                    FTracker->InsertEntry(k);
                    Check(k, keptOf(std::size_t(l), xlen), l);
                }
                front += std::size_t(l);
                unheld -= l;
                ++lag;
                ++after;
            } else {
                if (clean) {
                    FCarry.assign(x.substr(std::size_t(l)));
                    commit(x.substr(0, std::size_t(l)), keptOf(std::size_t(l), xlen));
                    front = 0;
                    clean = false;
                } else {
                    commit(x.substr(0, std::size_t(l)), keptOf(std::size_t(l), xlen));
                    front += std::size_t(l);
                }
                // What is left of row k's stored text is now held nowhere else.
                unheld = unheld >= 0 && l >= unheld && l - unheld <= slotLen ? slotLen - (l - unheld) : -1;
            }
            const bool sameLook = lag == 0 || Attr(k + 1).SameLook(Attr(after));
            if (provable) Settle(k, StableNext, dep);
            if (same && lag > 0 && sameLook && FTracker) FTracker->SettleLag(k, lag);
            append(E.Rows(after));
            Raise(FCarry.size() - front);
            if (lag > 0 && !sameLook) {
                flush();
                unheld = -1;
            }
            advance(false);
            continue;
        }
        commit(x, keptOf(xlen, xlen));
        // Unmoved, the step reads at most `window` bytes after the row, tabs or not.
        Settle(k, StableNext, provable ? dep : beyond ? window : INT_MAX);
        flush();
        next = k + 1;
        return Outcome::Next;
    }
}

void FoldEngine::Walk(int start, Tracker* tr) {
    FTracker = tr;
    FPlainNext = false;
    int j = start;
    if (tr) tr->ScanFrom = std::max(tr->ScanFrom, start);
    for (;;) {
        ++fold_testing::Steps;
        if (fold_testing::StepLimit && fold_testing::Steps > fold_testing::StepLimit)
            throw std::runtime_error("folding does not end");
        if (tr) {
            const int cy = V.FCaret.Y;
            if (j < tr->ScanFrom) {
                // The steps up to ScanFrom change nothing; only those beside the caret run, since
                // they move it.
                const int cj = cy > j ? cy - 1 : (cy == j ? j : INT_MAX);
                if (cj > j) {
                    j = std::min(tr->ScanFrom, cj);
                    continue;
                }
            }
            const std::uint8_t s = tr->Get(j);
            if (s != Unknown && cy != j && cy != j + 1) {
                if (s == StableStop) break;
                if (j == tr->ScanFrom) tr->ScanFrom = j + 1;
                ++j;
                continue;
            }
        }
        int next = j + 1;
        Outcome o;
        if (!FPlainNext && CanRun(j)) {
            o = Run(j, next);
        } else {
            FPlainNext = false;
            bool changed = false;
            int dep = -1;
            o = Step(j, changed, next, dep);
            if (dep >= 0) Settle(j, o == Outcome::Stop ? StableStop : StableNext, dep);
        }
        if (o == Outcome::Stop || (StopAtParagraphEnd && next > j && E.EndsWithCR(next - 1))) break;
        j = next;
    }
    FTracker = nullptr;
}

void FoldEngine::FoldRow(int index) {
    E.CheckIndex(index);
    Walk(index, nullptr);
}

int FoldEngine::Sweep(Tracker& tr, int i) {
    Walk(i, &tr);
    // Walks from the rows up to a stable paragraph end would only jump to it and stop there.
    const int end = tr.ScanFrom;
    const int cy = V.FCaret.Y;
    if (end > i && tr.Get(end) == StableStop && (cy < i || cy > end + 1)) return end;
    return i;
}

void FoldEngine::FoldAll() {
    Tracker tr;
    tr.Reset(E.RowCount());
    FoldFrom(tr, 0, INT_MAX);
}

int FoldEngine::FoldFrom(Tracker& tr, int i, int rows) {
    const int end = i > INT_MAX - rows ? INT_MAX : i + rows;
    for (; i < E.RowCount(); ++i) {
        if (tr.Size() != E.RowCount())
            tr.Reset(E.RowCount()); // an event handler changed rows behind the engine's back
        i = Sweep(tr, i);
        if (i + 1 >= end) return i + 1;
    }
    return i;
}

// ---- The core's entry points ----

void TREDaruCore::FoldRow(int index) {
    if (fold_testing::UseLiteral)
        FoldRowLiteral(index);
    else
        FoldEngine(*this, *this, FFold).FoldRow(index);
}

void TREDaruCore::FoldRowLiteral(int index) {
    FoldEngine engine(*this, *this, FFold);
    engine.UseTables = false;
    engine.FoldRowLiteral(index);
}

void TREDaruCore::SetRowWrapPos(int index, int width) {
    RowAttr(index).WrapPos = std::int16_t(std::clamp(width, int(INT16_MIN), int(INT16_MAX)));
    MarkDirty(index);
}

void TREDaruCore::FoldAll() {
    const TUpdateLock lock(*this);
    if (fold_testing::UseLiteral) {
        for (int i = 0; i < RowCount(); ++i)
            FoldRowLiteral(i);
    } else {
        FoldEngine(*this, *this, FFold).FoldAll();
    }
    MarkDirtyFrom(0);
}

void TREDaruCore::RefoldAll() {
    for (int i = 0; i < RowCount(); ++i)
        FAttrs[std::size_t(i)].WrapPos =
            std::int16_t(std::clamp(FFold.DefWrapPos, int(INT16_MIN), int(INT16_MAX)));
    FoldAll();
}

void TREDaruCore::UnfoldAll() {
    const TUpdateLock lock(*this);
    const TUndoGroup group(*this);
    FoldEngine(*this, *this, FFold).JoinFrom(0, INT_MAX);
}

int FoldEngine::JoinFrom(int p, int rows) {
    std::string joined;
    auto endsParagraph = [this](int r) {
        const std::string_view s = E.Rows(r);
        return !s.empty() && (s.back() == CR || s.back() == LF);
    };
    long passed = 0;
    for (; p < E.RowCount(); ++p) {
        if (passed >= rows) return p;
        int q = p;
        while (q + 1 < E.RowCount() && !endsParagraph(q))
            ++q;
        passed += q - p + 1;
        if (q == p) continue;
        joined.clear();
        for (int r = p; r <= q; ++r)
            joined += E.Rows(r);
        int lenSoFar = int(E.Rows(p).size());
        E.PutRow(p, joined, false);
        for (int r = p + 1; r <= q; ++r) {
            const int k = int(E.Rows(p + 1).size());
            JoinAttrs(E, E.RowAttr(p), E.RowAttr(p + 1), p, lenSoFar, k);
            E.RemoveRow(p + 1);
            lenSoFar += k;
        }
        E.MarkDirtyFrom(p);
    }
    return p;
}

} // namespace kolm
