// The editor control's model: rows and their records, folding, undo, selection, editing and
// streams. No window system here; the widget owns one core, sets its geometry and paints it.
//
// The core is built from rooms: the row store (TRowStore: rows, records, the row primitives, undo
// recording, the change events), the caret and view state (TViewState), and the fold settings
// (TFoldSettings, handed whole to every fold). Editing, caret moves, folding and streams are the
// core's own methods over them.
#pragma once

#include "Clipboard.h"
#include "FoldSettings.h"
#include "KeyCommand.h"
#include "RowClip.h"
#include "RowStore.h"
#include "Types.h"
#include "ViewState.h"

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

class TREDaruCore : private TViewState, public TRowStore {
    // The fold settings come first: OnWordBreak below is one of them.
    TFoldSettings FFold;

public:
    // Events besides the row store's. Sender is implicit: handlers capture what they need.
    std::function<void()> OnSelect;
    std::function<void()> OnDisSelect;
    std::function<void()> OnStatusChange;
    std::function<void(const std::string& stLine, int& wrapPos)>& OnWordBreak = FFold.OnWordBreak;

    TREDaruCore();
    TREDaruCore(const TREDaruCore&) = delete;
    TREDaruCore& operator=(const TREDaruCore&) = delete;

    // End of construction by a host: clears undo, guarantees a row, caret to (0, 0).
    void Loaded();

    void SetViewSink(IViewSink* sink) { FView = sink ? sink : &FNoView; }
    void SetClipboard(IClipboard* clipboard) { FClipboard = clipboard ? clipboard : &FOwnClipboard; }
    IClipboard& Clipboard() { return *FClipboard; }

    // The view state and the fold settings, for the fold and its slices.
    TViewState& ViewState() { return *this; }
    const TFoldSettings& FoldSettings() const { return FFold; }

    // ---- Rows and records (the rest is the row store's) ----
    void AppendRow(const std::string& s);
    TRowAttr MakeRowAttr(bool dirty, int indent, int wrapPos) const;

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

    // ---- Properties ----
    TREDaruOptions Options() const { return FFold.Options; }
    void SetOptions(TREDaruOptions o) { FFold.Options = o; }
    bool HasOption(TREDaruOptions o) const { return FFold.Has(o); }
    int TabSize() const { return FFold.TabSize; }
    void SetTabSize(int v) { FFold.TabSize = v < 1 ? 1 : v; }
    int DefWrapPos() const { return FFold.DefWrapPos; }
    void SetDefWrapPos(int v);
    TColor Color() const { return FColor; }
    void SetColor(TColor c);
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor c);
    const std::string& BanHead() const { return FFold.BanHead; }
    void SetBanHead(std::string s) { FFold.BanHead = std::move(s); }
    const std::string& BanEnd() const { return FFold.BanEnd; }
    void SetBanEnd(std::string s) { FFold.BanEnd = std::move(s); }
    int WrapTrailBytes() const { return FFold.WrapTrailBytes; }
    void SetWrapTrailBytes(int v) { FFold.WrapTrailBytes = v; }
    int WrapLeadBytes() const { return FFold.WrapLeadBytes; }
    void SetWrapLeadBytes(int v) { FFold.WrapLeadBytes = v; }
    const std::vector<std::string>& Keywords() const { return FKeywords; }
    void SetKeywords(std::vector<std::string> list);
    bool IsWordChar(unsigned char b) const { return FFold.IsWordChar(b); }
    bool InsertMode() const { return FInsertMode; }
    void SetInsertMode(bool v) { FInsertMode = v; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v) { FReadOnly = v; }

    // ---- Undo (the recording is the row store's) ----
    void Undo();
    void Redo();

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
    void SetKeySelecting(bool v) { FKeySelecting = v; }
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
    using TViewState::RepaintAll;
    using TViewState::RepaintDirtyRows;
    using TViewState::UpdateCaret;
    using TViewState::UpdateScrollBars;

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
    // The fold position search on a display text (exposed for tests).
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
    void WriteRangeText(TPoint from, TPoint to, const TTextWriter& write) const;
    // The clipboard's content changed: a row copy whose text it no longer holds is forgotten.
    void ClipboardChanged();

    // ---- Streams ----
    void LoadFromStream(std::istream& in, std::uint8_t flags);
    void LoadFromBytes(std::string_view bytes, std::uint8_t flags);
    void LoadFromFile(const std::string& fileName, std::uint8_t flags);
    void SaveToStream(std::ostream& out, std::uint8_t flags) const;
    std::string SaveToBytes(std::uint8_t flags) const;
    // Appends what a plain save (no flags) writes for rows [from, to): the pieces of consecutive
    // ranges make SaveToBytes(0), so a copy can be taken a few rows at a time.
    void SavePlainRows(int from, int to, std::string& out) const;
    void SaveToFile(const std::string& fileName, std::uint8_t flags);
    // Set by every load; a plain save ends each paragraph with it, except that a save of every row
    // as its own line writes CR LF throughout.
    TLineEnd LineEnd() const { return FLineEnd; }

private:
    void AfterUndoRedo();
    void ResetContent();
    void FoldRowLiteral(int index);
    // Editing helpers: a recorded row insertion that fires no OnLineInsert (row and quoted
    // paste), and the caret position of a byte offset counted from the start of a row.
    void InsertRowQuiet(int index, std::string s, TRowAttr attr);
    // The ruler drags: every selected row's record changed as one undo step, the rows folded again.
    void ChangeSelRowAttrs(const std::function<void(TRowAttr&)>& change);
    // After a paste: the scroll bars, and the view scrolled down when the caret went past its
    // last full row, else the rows the paste marked repainted.
    void ShowPasted();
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

    TRowClip FRowClip;

    TMemoryClipboard FOwnClipboard;
    IClipboard* FClipboard = &FOwnClipboard;

    TColor FColor = clWindow;
    TColor FFontColor = clWindowText;
    std::vector<std::string> FKeywords;
    bool FInsertMode = true;
    bool FReadOnly = false;

    TLineEnd FLineEnd = TLineEnd::CrLf;
};

} // namespace kolm
