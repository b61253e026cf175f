// The rows of a document with their records, the four primitives every change passes through, the
// undo records they write and the events they fire.
#pragma once

#include "BlkAttrList.h"
#include "RowAttr.h"
#include "RowTexts.h"
#include "Types.h"
#include "UndoBuff.h"
#include "ViewState.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace kolm {

class TRowStore {
public:
    // Events. Sender is implicit: handlers capture what they need.
    std::function<void(int index, std::string& newLine, bool& canModify)> OnBeforeChange;
    std::function<void()> OnChange;
    std::function<void(int index, std::string& newLine)> OnLineInsert;
    std::function<void(int index)> OnLineDelete;
    std::function<void(bool canUndo, bool canRedo)> OnUndoChange;

    // The undo records keep the caret of the view, and a removed row above it moves it up.
    explicit TRowStore(TViewState& view) : FViewState(view) {}
    TRowStore(const TRowStore&) = delete;
    TRowStore& operator=(const TRowStore&) = delete;

    // ---- Rows and records ----
    int RowCount() const { return int(FRows.size()); }
    // The bytes of all rows together.
    std::size_t TextBytes() const { return FRows.bytes(); }
    // Throws ERowIndexError for a row that does not exist.
    void CheckIndex(int index) const {
        if (index < 0 || index >= RowCount()) throw ERowIndexError(index);
    }
    // Valid until the next change of any row.
    const std::string_view Rows(int index) const {
        CheckIndex(index);
        return FRows[std::size_t(index)];
    }
    TRowAttr& RowAttr(int index) {
        if (index < 0) throw ERowIndexError(index);
        return FAttrs[std::size_t(index)];
    }
    const TRowAttr& RowAttr(int index) const {
        CheckIndex(index);
        return FAttrs.At(std::size_t(index));
    }
    TColAttrList& ColAttr(int index);
    void ClearColAttr(int index);
    TBlkAttrList& BlkAttr() { return FBlkAttr; }
    bool EndsWithCR(int index) const { return kolm::EndsWithCR(Rows(index)); }
    // PutRow in an undo group of its own, and RemoveRow in one.
    void SetRow(int index, std::string_view s);
    void DeleteRow(int index);

    // Row primitives: every change of the rows passes through these four (and undo/redo).
    void AddRow(std::string s, TRowAttr attr);
    // The text may be a view of any row: a string is made only for OnLineInsert.
    void InsertRow(int index, std::string_view s, TRowAttr attr);
    void PutRow(int index, std::string s, bool newGroup);
    // PutRow without a new group, for a text that may be a view of any row: no string is made
    // unless a handler needs one (folding rewrites millions of rows this way).
    void PutRowText(int index, std::string_view s);
    void RemoveRow(int index);
    // Row store access that bypasses events and undo: loading, undo and redo replay, and rows put
    // back as they were.
    void RawInsert(int index, std::string_view s, TRowAttr attr);
    void RawRemove(int index);

    int MaxRowLength() const { return FMaxRowLength; }
    void SetMaxRowLength(int n) { FMaxRowLength = n; }
    void RaiseMaxRowLength(std::size_t len) {
        if (int(len) + 1 > FMaxRowLength) FMaxRowLength = int(len) + 2;
    }

    // ---- Rows to repaint ----
    void MarkDirty(int row) {
        if (row >= 0 && row < RowCount()) FAttrs[std::size_t(row)].Dirty = 1;
    }
    // Marks every row from this one on: kept as a watermark, so marking is O(1) however long the
    // document is. IsDirty reads both.
    void MarkDirtyFrom(int row) { FDirtyFrom = std::min(FDirtyFrom, std::max(row, 0)); }
    bool IsDirty(int row) const { return row >= FDirtyFrom || FAttrs.At(std::size_t(row)).Dirty != 0; }
    // After a paint of the visible rows: rows scrolled into view later get a full paint anyway.
    void ClearDirty(int row) { FAttrs[std::size_t(row)].Dirty = 0; }
    int DirtyFrom() const { return FDirtyFrom; }
    void SetDirtyFrom(int row) { FDirtyFrom = row; }
    void ClearDirtyWatermark() { FDirtyFrom = INT_MAX; }

    // ---- Undo recording ----
    TUndoBuff& UndoBuff() { return FUndo; }
    // The number of the last undo group opened.
    int UndoGroup() const { return FUndoGroup; }
    // Opens a group, or joins the one open: what is recorded until the matching close is undone
    // as one step (TUndoGroup opens and closes them).
    void OpenUndoGroup() {
        if (FUndoGroupDepth++ == 0) ++FUndoGroup;
    }
    void CloseUndoGroup() { --FUndoGroupDepth; }
    // Joins the last group opened again, for work that goes on in it a slice at a time.
    void RejoinUndoGroup() { ++FUndoGroupDepth; }
    // Group numbers start again after a load, with the undo buffer cleared.
    void ResetUndoGroups() { FUndoGroup = 0; }
    int UndoMax() const { return FUndo.UndoMax(); }
    void SetUndoMax(int v) { FUndo.SetUndoMax(v); }
    bool Edited() const { return FUndo.Edited(); }
    void SetEdited(bool v) { FUndo.SetEdited(v); }
    bool CanUndo() const { return FUndo.Pos() > 0; }
    bool CanRedo() const { return FUndo.Pos() < FUndo.Top() && FUndo.Slot(FUndo.Pos()) != nullptr; }
    // Records a change of a row's record alone (ruler drags, un-indent), in the current group.
    void RecordAttrChange(int index, const TRowAttr& oldAttr);
    // Undo recording can be suspended for work whose records are discarded at its end (loading).
    bool Recording() const { return FRecording; }
    void SetRecording(bool v) { FRecording = v; }
    void ClearUndo() { FUndo.Clear(); }

    // Throws std::logic_error naming the first broken row invariant.
    void CheckInvariants() const;

protected:
    // A record of a change of `row` that keeps `text`, the text the row does not hold after it.
    void Record(TUndoKind kind, int row, std::string_view text, const TRowAttr* oldAttr, const TRowAttr* newAttr);
    void FireUndoChange(bool canUndo, bool canRedo) {
        if (OnUndoChange) OnUndoChange(canUndo, canRedo);
    }

    TRowTexts FRows;
    TAttrList FAttrs;
    TBlkAttrList FBlkAttr;
    TUndoBuff FUndo;
    bool FRecording = true;
    int FMaxRowLength = 0;

private:
    void RecordRowChange(int index, std::string_view s);
    // PutRow with OnBeforeChange or OnChange assigned: s is the handlers' to change.
    void PutRowThroughHandlers(int index, std::string& s, bool newGroup);

    TViewState& FViewState;
    int FUndoGroup = 0;
    int FUndoGroupDepth = 0; // undo groups open
    // The buffer of the outermost PutRowText while handlers run: folding passes millions of rows
    // through it. Calls from inside a handler use buffers of their own.
    int FPutDepth = 0;
    std::string FPutText;
    int FDirtyFrom = INT_MAX;
};

} // namespace kolm
