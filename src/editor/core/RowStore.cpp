// Rows, their records and the four row primitives through which every change passes.
#include "RowStore.h"

#include "Scoped.h"
#include "UndoGroup.h"

#include <memory>
#include <stdexcept>

namespace kolm {

// ---- Rows and records ----

TColAttrList& TRowStore::ColAttr(int index) {
    CheckIndex(index);
    TRowAttr& a = FAttrs[std::size_t(index)];
    // The list is made on first demand, one zeroed entry per byte of the row, so rows without byte
    // colours carry none.
    if (!a.ColAttr)
        a.ColAttr = std::make_unique<TColAttrList>(FRows[std::size_t(index)].size());
    return *a.ColAttr;
}

void TRowStore::ClearColAttr(int index) {
    CheckIndex(index);
    FAttrs[std::size_t(index)].ColAttr.reset();
}

void TRowStore::SetRow(int index, std::string_view s) {
    CheckIndex(index);
    const TUndoGroup group(*this);
    PutRow(index, std::string(s), false);
}

void TRowStore::DeleteRow(int index) {
    CheckIndex(index);
    const TUndoGroup group(*this);
    RemoveRow(index);
}

// ---- Primitives ----

void TRowStore::Record(TUndoKind kind, int row, std::string_view text, const TRowAttr* oldAttr,
                       const TRowAttr* newAttr) {
    // The caret is recorded as it stands at this moment, so callers must record before they move
    // it.
    FUndo.Record(FUndoGroup, row, FViewState.FCaret, kind, text, oldAttr, newAttr);
}

// Keeps rows and records at matching indexes and does nothing else: no event, no undo record, no
// index check. Any per-byte list handed in is dropped, so the row starts without one.
void TRowStore::RawInsert(int index, std::string_view s, TRowAttr attr) {
    attr.ColAttr.reset();
    FRows.insert(std::size_t(index), s);
    FAttrs.Insert(std::size_t(index), std::move(attr));
}

void TRowStore::RawRemove(int index) {
    FRows.erase(std::size_t(index));
    FAttrs.Remove(std::size_t(index));
}

// The handler runs before anything is stored, so the length and the text taken are those it leaves
// in s. Unlike InsertRow this neither shifts FBlkAttr nor updates the scroll bars.
void TRowStore::AddRow(std::string s, TRowAttr attr) {
    const int index = RowCount();
    if (OnLineInsert)
        OnLineInsert(index, s);
    attr.Dirty = 1;
    if (FRecording) Record(TUndoKind::RowInserted, index, {}, nullptr, &attr);
    RaiseMaxRowLength(s.size());
    RawInsert(index, s, std::move(attr));
    FireUndoChange(FUndo.CanUndo(), false);
}

void TRowStore::InsertRow(int index, std::string_view s, TRowAttr attr) {
    // An index equal to RowCount() is valid and appends.
    if (index < 0 || index > RowCount())
        throw ERowIndexError(index);
    std::string own;
    if (OnLineInsert) {
        // The handler needs a string of its own, and s is then pointed at it; own must therefore
        // outlive RawInsert below.
        own.assign(s);
        OnLineInsert(index, own);
        s = own;
    }
    attr.Dirty = 1;
    if (FRecording) Record(TUndoKind::RowInserted, index, {}, nullptr, &attr);
    RaiseMaxRowLength(s.size());
    RawInsert(index, s, std::move(attr));
    FBlkAttr.RowInserted(index);
    FViewState.UpdateScrollBars();
    FireUndoChange(FUndo.CanUndo(), false);
}

// The record of a rewrite of row index to s, made before the text changes; marks the row dirty.
void TRowStore::RecordRowChange(int index, std::string_view s) {
    const std::size_t i = std::size_t(index);
    TRowAttr& cur = FAttrs[i];
    // A rewrite that changes nothing (re-folding a stable row) leaves no record behind.
    if (FRecording && s != FRows[i]) {
        // The old text and record are read from the store here, which is why callers replace the
        // row only afterwards. The length limit and the dirty mark below are updated even when the
        // text is the same.
        TRowAttr newAttr = cur;
        newAttr.Dirty = 1;
        Record(TUndoKind::RowChanged, index, FRows[i], &cur, &newAttr);
    }
    RaiseMaxRowLength(s.size());
    cur.Dirty = 1;
}

// Without handlers the row is rewritten directly; with either one set, the longer path lets them
// change or refuse the text. Both open an undo group, to which newGroup is passed.
void TRowStore::PutRow(int index, std::string s, bool newGroup) {
    CheckIndex(index);
    if (!OnBeforeChange && !OnChange) {
        const TUndoGroup group(*this, newGroup);
        RecordRowChange(index, s);
        FRows.replace(std::size_t(index), s);
        FireUndoChange(FUndo.CanUndo(), false);
        return;
    }
    PutRowThroughHandlers(index, s, newGroup);
}

// The counterpart of PutRow for a view: the direct path copies no text and opens no undo group
// itself.
void TRowStore::PutRowText(int index, std::string_view s) {
    CheckIndex(index);
    if (!OnBeforeChange && !OnChange) {
        RecordRowChange(index, s);
        FRows.replace(std::size_t(index), s);
        FireUndoChange(FUndo.CanUndo(), false);
        return;
    }
    // The handler may change the text it is given: it gets a copy, in a buffer that is reused.
    std::string own;
    // A handler may call back into this method while the outer call still uses FPutText, so only
    // the outermost call takes the shared buffer and nested ones use their own.
    std::string& text = FPutDepth == 0 ? FPutText : own;
    text.assign(s);
    PutRowThroughHandlers(index, text, false);
}

void TRowStore::PutRowThroughHandlers(int index, std::string& s, bool newGroup) {
    const Scoped<int> depth(FPutDepth, FPutDepth + 1);
    bool canModify = true;
    if (OnBeforeChange)
        OnBeforeChange(index, s, canModify);
    // A refusal leaves before the group and the record: text, dirty mark and undo list stay as
    // they were.
    if (!canModify)
        return;
    const std::size_t i = std::size_t(index);
    const TUndoGroup group(*this, newGroup);
    RecordRowChange(index, s);
    FRows.replace(i, s);
    if (OnChange) {
        // The version is a quick test for whether OnChange touched the rows at all; only then is
        // the index checked again, since rows may have gone, and the text compared.
        const std::uint64_t version = FRows.Version();
        OnChange();
        // The handler may have rewritten the row (s is the text it was given, which no handler
        // reaches): record that as part of the same edit.
        if (FRecording && FRows.Version() != version && index < RowCount() && FRows[i] != s) {
            // The row's present record, marked dirty, serves as the old side, so this second entry
            // describes a change of text from s to what the handler left.
            TRowAttr before = FAttrs[i];
            before.Dirty = 1;
            Record(TUndoKind::RowChanged, index, s, &before, &FAttrs[i]);
        }
    }
    FireUndoChange(FUndo.CanUndo(), false);
}

void TRowStore::RemoveRow(int index) {
    CheckIndex(index);
    if (OnLineDelete)
        OnLineDelete(index);
    const std::size_t i = std::size_t(index);
    // Recorded while the row still exists, because its text and record are read from the store.
    if (FRecording) Record(TUndoKind::RowDeleted, index, FRows[i], &FAttrs[i], nullptr);
    RawRemove(index);
    FBlkAttr.RowRemoved(index, [this](int r) { MarkDirty(r); });
    // Only a caret below the removed row moves: removing row 3 takes a caret on row 5 to row 4,
    // while one on row 3 keeps its index.
    if (FViewState.FCaret.Y > index) --FViewState.FCaret.Y;
    FViewState.UpdateScrollBars();
    FireUndoChange(FUndo.CanUndo(), false);
}

// Called after the record has been changed: the caller passes the former values, and the new ones
// are read from the store. No text is kept, as it did not change.
void TRowStore::RecordAttrChange(int index, const TRowAttr& oldAttr) {
    CheckIndex(index);
    const std::size_t i = std::size_t(index);
    if (FRecording) Record(TUndoKind::RowRestyled, index, {}, &oldAttr, &FAttrs[i]);
    FireUndoChange(FUndo.CanUndo(), false);
}

// ---- Checks ----

void TRowStore::CheckInvariants() const {
    // Throws std::logic_error at the first broken rule: at least one row, a CR only as a row's
    // last byte and never in the last row, empty text only in the last row, and a record for every
    // row.
    auto fail = [](const std::string& what, int row) {
        throw std::logic_error(what + " (row " + std::to_string(row) + ")");
    };
    if (FRows.empty())
        fail("the document has no row", 0);
    const int n = RowCount();
    for (int r = 0; r < n; ++r) {
        const std::string_view s = FRows[std::size_t(r)];
        const auto cr = s.find(CR);
        // For "ab" plus CR the find gives 2 and the size is 3, which passes; a CR followed by more
        // text fails.
        if (cr != std::string::npos && cr + 1 != s.size())
            fail("a CR stands inside a row", r);
        if (r + 1 < n && s.empty())
            fail("an empty row that is not the last", r);
    }
    if (EndsWithCR(n - 1))
        fail("the last row ends with CR", n - 1);
    // More records than rows is allowed, since asking for a record past the end grows that list.
    if (FAttrs.Count() < std::size_t(n))
        fail("a row has no record", int(FAttrs.Count()));
}

} // namespace kolm
