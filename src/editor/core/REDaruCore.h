// The editor control's model: rows and their records, folding, undo, selection, editing and
// streams. No window system here; the widget owns one core, sets its geometry and paints it.
#pragma once

#include "BlkAttrList.h"
#include "Clipboard.h"
#include "GapVector.h"
#include "KeyCommand.h"
#include "RowAttr.h"
#include "RowClip.h"
#include "RowTexts.h"
#include "SelArea.h"
#include "Types.h"
#include "UndoBuff.h"
#include "ViewSink.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace kolm {

// Load flags.
constexpr std::uint8_t lfFormatted = 1;
constexpr std::uint8_t lfTabToSpace = 2;
constexpr std::uint8_t lfTabIndent = 4;
constexpr std::uint8_t lfFold = 64;
// Save flags.
constexpr std::uint8_t sfFormatted = 1;
constexpr std::uint8_t sfTabToSpace = 2;
constexpr std::uint8_t sfIndentTabs = 8;
constexpr std::uint8_t sfIndentSpaces = 16;
constexpr std::uint8_t sfEveryRow = 32;

// The side of the text area a dragging pointer has left.
enum class TDragEdge : std::uint8_t { Below, Above, Right, Left };
// The mark of the ruler a press in it takes hold of.
enum class TRulerGrab : std::uint8_t { None, Wrap, Indent };

class TREDaruCore {
public:
    // Events. Sender is implicit: handlers capture what they need.
    std::function<void(int index, std::string& newLine, bool& canModify)> OnBeforeChange;
    std::function<void()> OnChange;
    std::function<void(int index, std::string& newLine)> OnLineInsert;
    std::function<void(int index)> OnLineDelete;
    std::function<void(bool canUndo, bool canRedo)> OnUndoChange;
    std::function<void()> OnSelect;
    std::function<void()> OnDisSelect;
    std::function<void()> OnStatusChange;
    std::function<void(const std::string& stLine, int& wrapPos)> OnWordBreak;

    TREDaruCore();
    TREDaruCore(const TREDaruCore&) = delete;
    TREDaruCore& operator=(const TREDaruCore&) = delete;

    // End of construction by a host: clears undo, guarantees a row, caret to (0, 0).
    void Loaded();

    void SetViewSink(IViewSink* sink) { FView = sink ? sink : &FNoView; }
    void SetClipboard(IClipboard* clipboard) { FClipboard = clipboard ? clipboard : &FOwnClipboard; }
    IClipboard& Clipboard() { return *FClipboard; }

    // ---- Rows and records ----
    int RowCount() const { return int(FRows.size()); }
    // Valid until the next change of any row.
    const std::string_view Rows(int index) const {
        CheckIndex(index);
        return FRows[std::size_t(index)];
    }
    void SetRow(int index, std::string_view s);
    TRowAttr& RowAttr(int index);
    const TRowAttr& RowAttr(int index) const {
        CheckIndex(index);
        return FAttrs.At(std::size_t(index));
    }
    TColAttrList& ColAttr(int index);
    void ClearColAttr(int index);
    void AppendRow(const std::string& s);
    void DeleteRow(int index);
    TRowAttr MakeRowAttr(bool dirty, int indent, int wrapPos) const;
    TBlkAttrList& BlkAttr() { return FBlkAttr; }
    bool EndsWithCR(int index) const {
        const std::string_view r = Rows(index);
        return !r.empty() && r.back() == CR;
    }

    // Row primitives: every change of the rows passes through these four (and undo/redo).
    void AddRow(std::string s, TRowAttr attr);
    // The text may be a view of any row: a string is made only for OnLineInsert.
    void InsertRow(int index, std::string_view s, TRowAttr attr);
    void PutRow(int index, std::string s, bool newGroup);
    // PutRow without a new group, for a text that may be a view of any row: no string is made
    // unless a handler needs one (folding rewrites millions of rows this way).
    void PutRowText(int index, std::string_view s);
    void RemoveRow(int index);

    // ---- Coordinates ----
    std::string ExpandTab(std::string_view s, bool toSpace) const;
    // Indent spaces followed by ExpandTab(row, false): byte index = display column.
    std::string DisplayText(int row) const;
    void DisplayText(int row, std::string& out) const;
    TPoint TextPosToCaretPos(TPoint p) const;
    int CaretPosToTextPos(TPoint p) const;
    // Byte offset in the row text for display column c of display text d with the given indent.
    static int ColumnToOffset(std::string_view d, int c, int indent);

    std::string Text() const;
    void SetText(const std::string& value);

    void BeginUpdate() { FUpdateLock = true; }
    void EndUpdate();
    bool UpdateLocked() const { return FUpdateLock; }
    void SetUpdateLock(bool value) { FUpdateLock = value; }

    int MaxRowLength() const { return FMaxRowLength; }
    void RaiseMaxRowLength(std::size_t len) {
        if (int(len) + 1 > FMaxRowLength)
            FMaxRowLength = int(len) + 2;
    }

    // ---- Properties ----
    TREDaruOptions Options() const { return FOptions; }
    void SetOptions(TREDaruOptions o) { FOptions = o; }
    bool HasOption(TREDaruOptions o) const { return (FOptions & o) != 0; }
    int TabSize() const { return FTabSize; }
    void SetTabSize(int v) { FTabSize = v < 1 ? 1 : v; }
    int DefWrapPos() const { return FDefWrapPos; }
    void SetDefWrapPos(int v);
    TColor Color() const { return FColor; }
    void SetColor(TColor c);
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor c);
    const std::string& BanHead() const { return FBanHead; }
    void SetBanHead(std::string s) { FBanHead = std::move(s); }
    const std::string& BanEnd() const { return FBanEnd; }
    void SetBanEnd(std::string s) { FBanEnd = std::move(s); }
    int WrapTrailBytes() const { return FWrapTrailBytes; }
    void SetWrapTrailBytes(int v) { FWrapTrailBytes = v; }
    int WrapLeadBytes() const { return FWrapLeadBytes; }
    void SetWrapLeadBytes(int v) { FWrapLeadBytes = v; }
    const std::vector<std::string>& Keywords() const { return FKeywords; }
    void SetKeywords(std::vector<std::string> list);
    bool IsWordChar(unsigned char b) const { return FWordChars[b]; }
    bool InsertMode() const { return FInsertMode; }
    void SetInsertMode(bool v) { FInsertMode = v; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v) { FReadOnly = v; }

    // ---- Undo ----
    TUndoBuff& UndoBuff() { return FUndo; }
    // The number of the last undo group opened (TUndoGroup opens them).
    int UndoGroup() const { return FUndoGroup; }
    // Group numbers start again after a load, with the undo buffer cleared.
    void ResetUndoGroups() { FUndoGroup = 0; }
    int UndoMax() const { return FUndo.UndoMax(); }
    void SetUndoMax(int v) { FUndo.SetUndoMax(v); }
    bool Edited() const { return FUndo.Edited(); }
    void SetEdited(bool v) { FUndo.SetEdited(v); }
    bool CanUndo() const { return FUndo.Pos() > 0; }
    bool CanRedo() const { return FUndo.Pos() < FUndo.Top() && FUndo.Slot(FUndo.Pos()) != nullptr; }
    void Undo();
    void Redo();
    // Records a change of a row's record alone (ruler drags, un-indent), in the current group.
    void RecordAttrChange(int index, const TRowAttr& oldAttr);
    // Undo recording can be suspended for work whose records are discarded at its end (loading).
    bool Recording() const { return FRecording; }
    void SetRecording(bool v) { FRecording = v; }
    void ClearUndo();

    // ---- Caret and view state (the widget sets the visible counts) ----
    TPoint CaretPos() const { return FCaret; }
    // Places the caret for a command (a jump, a find, a fold switch). What is selected away from
    // the new place is dropped, so that typing never replaces text elsewhere: a row selection
    // always, a character selection unless the caret lands on one of its ends.
    void SetCaretPos(TPoint p);
    // The caret alone, for the control's own keys, mouse and scrolling: they keep the selection
    // in step themselves (it follows the caret, collapses there, or stays for Shift to extend).
    void PutCaret(TPoint p) { FCaret = p; }
    int TopRow() const { return FTopRow; }
    void SetTopRow(int r) { FTopRow = r < 0 ? 0 : r; }
    int LeftCol() const { return FLeftCol; }
    void SetLeftCol(int c) { FLeftCol = c < 0 ? 0 : c; }
    int VisibleRowCount() const { return FVisibleRowCount; }
    void SetVisibleRowCount(int n) { FVisibleRowCount = n < 1 ? 1 : n; }
    int VisibleColCount() const { return FVisibleColCount; }
    void SetVisibleColCount(int n) { FVisibleColCount = n < 1 ? 1 : n; }
    bool KeySelecting() const { return FKeySelecting; }
    void SetKeySelecting(bool v) { FKeySelecting = v; }
    bool TrailSnapLeft() const { return FTrailSnapLeft; }
    void SetTrailSnapLeft(bool v) { FTrailSnapLeft = v; }

    void CaretLeft();
    void CaretRight();
    // The End key: caret to the row's end (on the CR of a paragraph end).
    void CaretEnd();
    // Off the second byte of a character, where a row move or a click can leave the caret: one
    // column, successive snaps alternating left and right.
    void SnapCaretOffTrail();
    TPoint ClampPos(TPoint p) const;
    // Moves TopRow/LeftCol so the caret is visible, and lets the selection follow.
    void ScrollToCaret();
    // Ctrl+Left / Ctrl+Right: to the first character of the word before / after the caret.
    void WordLeft();
    void WordRight();
    // The key commands (KeyMoves.cpp, KeyEdits.cpp). False when the command did nothing because
    // of ReadOnly or because the caret lies below the last row: the key then ends there.
    bool RunKeyCommand(TKeyCommand command);
    // The typed control characters. BackSpace sends the keys it is made of through press, so
    // that whoever watches the keys sees them.
    void BackSpace(const std::function<void(TKeyCommand)>& press);
    // Shift held with a key: a caret move starts a selection at the caret, unless one is being
    // extended already.
    void ShiftKey(bool caretMove);
    void TypeTab();
    // A paragraph end followed by the auto-indent: the leading blanks of the row up to the caret.
    void TypeEnter();
    // Escape: neither a character nor a row selection is left.
    void DropSelections();

    // ---- The mouse (MouseEdits.cpp): positions in cells, converted from pixels by the widget ----
    // A click in the row margin selects that row whole; with extend an existing row selection
    // grows or shrinks to it.
    void ClickRow(int row, bool extend);
    // The row selection dragged on from lastRow (below 0 when none) to row.
    void DragRow(int lastRow, int row);
    // The button let go after a row selection: the caret to the start of the row after it.
    void EndRowDrag();
    // A click in the text places the caret there (off a character's second byte); with extend it
    // selects from the caret to there instead. A row selection is dropped.
    void ClickText(TPoint cell, bool extend);
    // A text drag: the selection's moving end and the caret follow the pointer's cell. False when
    // the caret is there already; otherwise oldActive is where the moving end was.
    bool DragText(TPoint cell, TPoint& oldActive);
    // The ruler's wrap column or indent let go at col, for every selected row, as one undo step.
    // The indent moves every row by the first row's change, or with absolute sets it to col.
    // Under a row selection, which mark of its first row's ruler a press at col takes hold of.
    TRulerGrab RulerGrabAt(int col) const;
    // The drag line starts at col, then follows the pointer's column, kept 8 columns from the
    // selected rows' other marks.
    void StartRulerDrag(int col) { FSel.DragCol = col; }
    void DragRuler(TRulerGrab grab, int col);
    void ApplyWrapDrag(int col);
    void ApplyIndentDrag(int col, bool absolute);
    // A double click: the word of letters and digits, the wide character or the highlighted run
    // at the caret becomes the selection.
    void SelectWordAtCaret();
    // One step of scrolling while a drag holds the pointer outside the text: the selection's moving
    // end goes to the cell `to` beyond that edge, the view's top row (Below, Above) or first
    // column (Right, Left) to viewPos, and the caret with them. False when the text allows no
    // further scrolling that way.
    bool AutoScrollText(TDragEdge edge, TPoint to, int viewPos);
    // The same for a row selection, Below or Above: its moving end goes to the row `to`.
    bool AutoScrollRows(TDragEdge edge, int to, int viewPos);
    // The cell itself, or the one before when it is a character's second byte.
    TPoint SnapCellOffTrail(TPoint cell) const;
    void MarkRowsDirty(int from, int to);
    void MarkSelRowsDirty();

    // ---- The scroll bar and the wheel (ScrollMoves.cpp); moveCaret false keeps the caret ----
    // One row up; the caret off the view's last rows comes up with it.
    void ScrollViewUp(bool moveCaret);
    // Some rows down, the caret coming down if it went above the view. False at the document's end.
    bool ScrollViewDown(int rows, bool moveCaret);
    // Some pages, the caret moving as far.
    void ScrollPagesUp(int pages, bool moveCaret);
    void ScrollPagesDown(int pages, bool moveCaret);
    // The thumb dragged to a top row: the caret into the view.
    void ScrollViewTo(int top, bool moveCaret);
    void UpdateCaret() { FView->UpdateCaret(); }
    void RepaintDirtyRows() {
        if (!FUpdateLock)
            FView->RepaintDirtyRows();
    }
    void RepaintAll() {
        if (!FUpdateLock)
            FView->RepaintAll();
    }
    void UpdateScrollBars() {
        if (!FUpdateLock)
            FView->UpdateScrollBars();
    }
    void MarkDirty(int row) {
        if (row >= 0 && row < RowCount())
            FAttrs[std::size_t(row)].Dirty = 1;
    }
    // Marks every row from this one on: kept as a watermark, so marking is O(1) however long the
    // document is. IsDirty reads both.
    void MarkDirtyFrom(int row) { FDirtyFrom = std::min(FDirtyFrom, std::max(row, 0)); }
    bool IsDirty(int row) const { return row >= FDirtyFrom || FAttrs.At(std::size_t(row)).Dirty != 0; }
    // After a paint of the visible rows: rows scrolled into view later get a full paint anyway.
    void ClearDirty(int row) { FAttrs[std::size_t(row)].Dirty = 0; }
    void ClearDirtyWatermark() { FDirtyFrom = INT_MAX; }

    // ---- Selection ----
    TSelArea& SelArea() { return FSel; }
    const TSelArea& SelArea() const { return FSel; }
    void UpdateSelState();
    void RecalcRowSelLimits();

    // ---- Folding ----
    void FoldRow(int index);
    void SetRowWrapPos(int index, int width);
    // Sets every row's width to DefWrapPos and re-folds the whole document.
    void RefoldAll();
    // FoldRow for every row index from 0 while below RowCount, in time linear in the document.
    void FoldAll();
    // Joins all folded rows back into whole paragraphs (fold mode off).
    void UnfoldAll();
    // The fold position search on a display text (exposed for tests and the formatter).
    int FindBreak(std::string_view d, int width, int minPos);

    // ---- Editing ----
    void InsertText(std::string s);
    std::string SelText() const;
    // SelText in pieces, so that a large selection need not be built as one string.
    void WriteSelText(const TTextWriter& write) const;
    void SetSelText(const std::string& s) { InsertText(s); }
    void DeleteSelection();
    void SelectAll();
    void CopyToClipboard();
    void CutToClipboard();
    void Paste();
    void PasteQuoted(const std::string& text, const std::string& prefix);
    // Text of the range between two text positions in paragraph form (the selection reading rule).
    std::string RangeText(TPoint from, TPoint to) const;
    void WriteRangeText(TPoint from, TPoint to, const TTextWriter& write) const;
    // The clipboard's content changed: a row copy whose text it no longer holds is forgotten.
    void ClipboardChanged();

    // ---- Streams ----
    void LoadFromStream(std::istream& in, std::uint8_t flags);
    void LoadFromBytes(std::string_view bytes, std::uint8_t flags);
    void LoadFromFile(const std::string& fileName, std::uint8_t flags);
    void SaveToStream(std::ostream& out, std::uint8_t flags) const;
    std::string SaveToBytes(std::uint8_t flags) const;
    void SaveToFile(const std::string& fileName, std::uint8_t flags);
    // Set by every load; a plain save ends each paragraph with it, except that a save of every row
    // as its own line writes CR LF throughout.
    TLineEnd LineEnd() const { return FLineEnd; }

    // ---- Checks ----
    // Throws std::logic_error naming the first broken row invariant.
    void CheckInvariants() const;

private:
    void CheckIndex(int index) const {
        if (index < 0 || index >= RowCount())
            throw ERowIndexError(index);
    }
    // A record of a change of `row` that keeps `text`, the text the row does not hold after it.
    void Record(TUndoKind kind, int row, std::string_view text, const TRowAttr* oldAttr,
                const TRowAttr* newAttr);
    void RecordRowChange(int index, std::string_view s);
    // PutRow with OnBeforeChange or OnChange assigned: s is the handlers' to change.
    void PutRowThroughHandlers(int index, std::string& s, bool newGroup);
    void FireUndoChange(bool canUndo, bool canRedo) {
        if (OnUndoChange)
            OnUndoChange(canUndo, canRedo);
    }
    void AfterUndoRedo();
    // Row store access that bypasses events and undo (loading, undo and redo replay).
    void RawInsert(int index, std::string_view s, TRowAttr attr);
    void RawRemove(int index);
    void ResetContent();
    // Folding helpers: move bytes between rows i and i+1 with their column and block attributes.
    void MoveAttrsDown(int i, int lenBefore, int k);
    void MoveAttrsUp(int i, int lenBefore, int k);
    void FoldRowLiteral(int index);
    friend class FoldEngine;
    friend class TFoldSweep;
    friend class TUndoGroup;
    // Editing helpers: a recorded row insertion that fires no OnLineInsert (row and quoted
    // paste), and the caret position of a byte offset counted from the start of a row.
    void InsertRowQuiet(int index, std::string s, TRowAttr attr);
    // Key commands.
    void RowUp();
    void RowDown();
    void PageUp();
    void PageDown();
    void RowStart(bool ofDocument);
    bool RowEndKey(bool ofDocument);
    // The Insert key: the insert mode toggled, or with Shift a paste, with Ctrl a copy.
    void InsertKey(TKeyCommand command);
    bool DeleteKey(bool cut);
    bool Unindent();
    // One row of the view up or down, the caret left where it is.
    void ScrollRows(int delta);
    void PutCaretRow(int row);
    TPoint CaretAtOffset(int row, std::size_t offset) const;

    TRowTexts FRows;
    TAttrList FAttrs;
    TBlkAttrList FBlkAttr;
    TUndoBuff FUndo;
    TSelArea FSel;
    TRowClip FRowClip;

    IViewSink FNoView;
    IViewSink* FView = &FNoView;
    TMemoryClipboard FOwnClipboard;
    IClipboard* FClipboard = &FOwnClipboard;

    TREDaruOptions FOptions = aoAutoFormat;
    int FTabSize = 4;
    int FDefWrapPos = 60;
    TColor FColor = clWindow;
    TColor FFontColor = clWindowText;
    std::string FBanHead;
    std::string FBanEnd;
    int FWrapTrailBytes = 4;
    int FWrapLeadBytes = 10;
    std::vector<std::string> FKeywords;
    std::array<bool, 256> FWordChars{};
    bool FInsertMode = true;
    bool FReadOnly = false;

    int FUndoGroup = 0;
    int FUndoGroupDepth = 0; // undo groups open
    bool FRecording = true;
    // The buffer of the outermost PutRowText while handlers run: folding passes millions of rows
    // through it. Calls from inside a handler use buffers of their own.
    int FPutDepth = 0;
    std::string FPutText;
    bool FUpdateLock = false;
    int FMaxRowLength = 0;
    TLineEnd FLineEnd = TLineEnd::CrLf;
    int FDirtyFrom = INT_MAX;

    TPoint FCaret;
    int FTopRow = 0;
    int FLeftCol = 0;
    int FVisibleRowCount = 20;
    int FVisibleColCount = 80;
    bool FKeySelecting = false;
    bool FTrailSnapLeft = true;

    // Fold search counters, reset at the start of every search.
    int FHangCount = 0;
    int FPullCount = 0;
};

// Default row-start and row-end rules, as code page 932 bytes.
const std::string& DefaultBanHead();
const std::string& DefaultBanEnd();

} // namespace kolm
