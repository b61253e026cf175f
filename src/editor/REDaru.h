// The editor control as a Qt widget: it owns one core, lays it on the cell grid, paints it, keeps
// the caret and the scroll bars, and turns keys, input method results, the mouse and the wheel into
// the core's operations. The core never sees the widget; it asks for repaints through IViewSink.
#pragma once

#include "CellMetrics.h"
#include "ClipboardBinding.h"
#include "CrMarks.h"
#include "FontResolver.h"

#include <editor/core/REDaruCore.h>
#include <editor/core/TabExpand.h>

#include <QFont>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

class QScrollBar;
class QTimer;

namespace kolm {

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TMouseMode { mmNone, mmRowSelect, mmWrapDrag, mmIndentDrag, mmTextSelect };
enum TImeMode { imDisable, imClose, imOpen, imDontCare };

// Scroll requests, named after the scroll-bar parts that send them.
enum TScrollCode {
    sbLineUp,
    sbLineDown,
    sbPageUp,
    sbPageDown,
    sbThumbPosition,
    sbThumbTrack,
    sbTop,
    sbBottom,
    sbEndScroll
};
constexpr TScrollCode sbLineLeft = sbLineUp;
constexpr TScrollCode sbLineRight = sbLineDown;
constexpr TScrollCode sbPageLeft = sbPageUp;
constexpr TScrollCode sbPageRight = sbPageDown;

// The text area in client pixels; Right and Bottom are exclusive.
struct TTextRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
    QRect ToQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
};

class TREDaru : public QWidget, public IViewSink {
    Q_OBJECT

public:
    explicit TREDaru(QWidget* parent = nullptr);
    ~TREDaru() override;

    TREDaruCore& Core() { return FCore; }
    const TREDaruCore& Core() const { return FCore; }

    // End of setting up by the host: applies the font, clears the undo history, caret to (0, 0).
    void Loaded();
    // The reaction to a font change (also run by the setters of the auxiliary font colours).
    void FontChanged();
    // Takes the focus and applies the input method mode.
    void SetFocus();

    // ---- Cell grid ----
    int CharHeight() const { return FMetrics.CharHeight; }
    int RowHeight() const { return FMetrics.RowHeight; }
    int CharWidth() const { return FMetrics.CharWidth; }
    const TTextRect& TextRect() const { return FTextRect; }
    int VisibleRowCount() const { return FCore.VisibleRowCount(); }
    int VisibleColCount() const { return FCore.VisibleColCount(); }
    void UpdateMetrics(bool repaint);
    // The cell under a client point (the 3-pixel offset makes the last pixels of a cell count for
    // the next column); the row is limited to the document.
    TPoint PointToCell(QPoint p) const;
    // Client pixel of a display position.
    QPoint CellToPoint(TPoint p) const;

    // ---- Published properties ----
    int AccelRate() const { return FAccelRate; }
    void SetAccelRate(int v) { FAccelRate = v; }
    const std::string& BanEnd() const { return FCore.BanEnd(); }
    void SetBanEnd(std::string s) { FCore.SetBanEnd(std::move(s)); }
    const std::string& BanHead() const { return FCore.BanHead(); }
    void SetBanHead(std::string s) { FCore.SetBanHead(std::move(s)); }
    int CharPich() const { return FCharPich; }
    void SetCharPich(int v);
    TColor Color() const { return FCore.Color(); }
    void SetColor(TColor c);
    TColor ColColumnIndi() const { return FColColumnIndi; }
    void SetColColumnIndi(TColor c) { FColColumnIndi = c; }
    TColor ColColumnNo() const { return FColColumnNo; }
    void SetColColumnNo(TColor c) { FColColumnNo = c; }
    TColor ColCr() const { return FColCr; }
    void SetColCr(TColor c) { FColCr = c; }
    TColor ColDependence() const { return FColDependence; }
    void SetColDependence(TColor c);
    TColor ColKeyWord() const { return FColKeyWord; }
    void SetColKeyWord(TColor c);
    TColor ColLeftMgn() const { return FColLeftMgn; }
    void SetColLeftMgn(TColor c);
    TColor ColRowNo() const { return FColRowNo; }
    void SetColRowNo(TColor c);
    TColor ColSelBrush() const { return FColSelBrush; }
    void SetColSelBrush(TColor c) { FColSelBrush = c; }
    TColor ColSelText() const { return FColSelText; }
    void SetColSelText(TColor c);
    int DefWrapPos() const { return FCore.DefWrapPos(); }
    void SetDefWrapPos(int v) { FCore.SetDefWrapPos(v); }
    const std::string& DependenceChar() const { return FDependenceChar; }
    void SetDependenceChar(std::string s);
    bool Edited() const { return FCore.Edited(); }
    void SetEdited(bool v) { FCore.SetEdited(v); }
    // The control font is the widget's font (setFont); its colour is kept apart.
    TColor FontColor() const { return FCore.FontColor(); }
    void SetFontColor(TColor c);
    const std::vector<std::string>& Keywords() const { return FCore.Keywords(); }
    void SetKeywords(std::vector<std::string> list);
    TFontStyles KeywordStyle() const { return FKeywordStyle; }
    void SetKeywordStyle(TFontStyles s);
    int LeftMgn() const { return FLeftMgn; }
    void SetLeftMgn(int v);
    TREDaruOptions Options() const { return FCore.Options(); }
    void SetOptions(TREDaruOptions o) { FCore.SetOptions(o); }
    bool ReadOnly() const { return FCore.ReadOnly(); }
    void SetReadOnly(bool v) { FCore.SetReadOnly(v); }
    const std::string& RowDspFmt() const { return FRowDspFmt; }
    void SetRowDspFmt(std::string s) { FRowDspFmt = std::move(s); }
    int RowPich() const { return FRowPich; }
    void SetRowPich(int v);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle s);
    int TabSize() const { return FCore.TabSize(); }
    void SetTabSize(int v) { FCore.SetTabSize(v); }
    std::string Text() const { return FCore.Text(); }
    void SetText(const std::string& s);
    int TopMgn() const { return FTopMgn; }
    void SetTopMgn(int v);
    int UndoMax() const { return FCore.UndoMax(); }
    void SetUndoMax(int v) { FCore.SetUndoMax(v); }
    TViewOptions ViewOpt() const { return FViewOpt; }
    void SetViewOpt(TViewOptions v);
    int WrapLeadBytes() const { return FCore.WrapLeadBytes(); }
    void SetWrapLeadBytes(int v) { FCore.SetWrapLeadBytes(v); }
    int WrapTrailBytes() const { return FCore.WrapTrailBytes(); }
    void SetWrapTrailBytes(int v) { FCore.SetWrapTrailBytes(v); }
    TImeMode ImeMode() const { return FImeMode; }
    void SetImeMode(TImeMode m) { FImeMode = m; }
    int WheelAccumulator() const { return FWheelAccumulator; }
    void SetWheelAccumulator(int v) { FWheelAccumulator = v; }

    // Caret and view, through the core.
    bool InsertMode() const { return FCore.InsertMode(); }
    TMouseMode MouseMode() const { return FMouseMode; }
    void SetTopRow(int row);
    void SetLeftCol(int col);

    // ---- Events the core does not fire itself (the core's own: Core().OnChange and so on) ----
    // Before a row's text is drawn; rect is the part of the row band being repainted. The handler
    // may change the row's colours and per-byte attributes: they show in the same paint.
    std::function<void(int index, const QRect& rect, const std::string& tabExStr, bool& defaultDraw)>
        OnDrawLine;
    std::function<void(int index, const QRect& rect, std::string& aStr, bool& defaultDraw)> OnDrawLeftMgn;
    std::function<void(const QRect& rect, bool defaultDraw)> OnDrawColIndi;
    // Standard events. OnKeyDown/OnKeyUp get Qt key codes; setting key to 0 leaves the key alone.
    std::function<void(int& key, Qt::KeyboardModifiers shift)> OnKeyDown;
    std::function<void(int& key, Qt::KeyboardModifiers shift)> OnKeyUp;
    // Typed text before it is inserted; emptying it cancels the key.
    std::function<void(QString& key)> OnKeyPress;
    std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos)> OnMouseDown;
    std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos)> OnMouseUp;
    std::function<void(Qt::KeyboardModifiers shift, QPoint pos)> OnMouseMove;
    std::function<void(Qt::KeyboardModifiers shift, int wheelDelta, QPoint pos, bool& handled)> OnMouseWheel;
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void()> OnEnter;
    std::function<void()> OnExit;
    // Typed, committed or pasted text held characters code page 932 cannot hold: they were left
    // out (after a beep); count says how many, for the status bar.
    std::function<void(std::size_t count)> OnCharsLeftOut;

    // ---- Operations of the clipboard and edit messages ----
    void Cut();
    void Copy();
    void Paste();
    void Clear();
    void Undo();
    void Redo();

    // ---- Keyboard (the key-down and character handling, callable directly) ----
    void KeyDown(int key, Qt::KeyboardModifiers mods, bool autoRepeat = false);
    void KeyChar(const QString& text, Qt::KeyboardModifiers mods);
    // Text as typed or committed: converted to code page 932, characters it cannot hold left out.
    void InsertTyped(const QString& text);
    bool Composing() const { return !FPreedit.isEmpty(); }
    const QString& Preedit() const { return FPreedit; }

    // ---- Scrolling (the scroll-bar messages) ----
    void VScroll(TScrollCode code, int pos = 0, bool shift = false);
    void HScroll(TScrollCode code, int pos = 0);
    bool VScrollVisible() const;
    bool HScrollVisible() const;
    QScrollBar* VerticalBar() const { return FVBar; }
    // One step of automatic scrolling while dragging outside the text area (the timer's slot).
    void AutoScrollStep();
    bool AutoScrolling() const;

    // ---- A whole-document re-fold in slices of the event loop ----
    // run(rows, show) does a slice of at least that many rows and says whether the work is done;
    // with show the screen then shows its result, with no rows it only undoes what the screen
    // shows ahead of the work. progress() says how far it is, from 0 to 1.
    // The work replaces any pending. Keys, the input method, the mouse and the scroll bars
    // finish it first, as FinishFold does.
    void RunInSlices(std::function<bool(int rows, bool show)> run, std::function<double()> progress);
    bool FoldPending() const { return bool(FSliceRun); }
    // What is pending done at once, under the busy cursor, with a progress bar once it has taken
    // half a second.
    void FinishFold();

    // ---- Painting ----
    // Paints the part of the view inside region onto any painter (the widget, an image).
    void PaintTo(QPainter& p, const QRegion& region);
    // Rows whose text was drawn since the last reset.
    int RowsPainted() const { return FRowsPainted; }
    void ResetRowsPainted() { FRowsPainted = 0; }
    int LastPaintedTopRow() const { return FLastPaintedTopRow; }
    const TCrMarks& CrMarks() const { return FCrMarks; }
    // Where the caret is drawn, in client pixels (empty while it is not shown).
    QRect CaretRect() const;

    // ---- IViewSink ----
    void RepaintAll() override;
    void RepaintDirtyRows() override;
    void UpdateScrollBars() override;
    void UpdateCaret() override;
    void CaretShown(bool shown) override;

    // Where the input method's candidate window goes, the text around the caret and so on.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // A row's display string as the painter builds it: Indent bytes 0x01, then the row text with
    // its tabs expanded in the display form of the core.
    static void DisplayForm(std::string_view text, int indent, int tabSize, std::string& out);

    // Formats a row number with RowDspFmt (%d with flags and width, %% ; anything else verbatim).
    static std::string FormatRowNumber(const std::string& fmt, int n);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    // What a drawn element is, for its colours.
    enum class TKind : std::uint8_t { Text, Mark, LineEnd, Dependence, Keyword };
    struct TStyle {
        QColor Fg, Bg;
        TFontStyles Style = 0;
        bool operator==(const TStyle& o) const { return Fg == o.Fg && Bg == o.Bg && Style == o.Style; }
    };
    struct TRowContext; // per-row state of the row walk (REDaruPaint.cpp)
    enum class TCursorKind { Default, IBeam, RowSelect, Resize, Keep };

    // Painting (REDaruPaint.cpp).
    void PaintRow(QPainter& p, int row, const QRect& paintRect);
    void DrawRuler(QPainter& p);
    void DrawLeftMargin(QPainter& p, int row, int y, std::string aStr);
    void DrawCaretAndOverlays(QPainter& p, const QRegion& region);
    void DrawPreedit(QPainter& p);
    // Cell of each UTF-16 unit of the composition (the second of a pair shares the first's) and
    // of its end: from the caret, folded like text onto the rows below.
    std::vector<TPoint> PreeditPlaces() const;
    // Repaints the rows the composition covers.
    void RequestPreeditRepaint();
    void FlushRun(QPainter& p, TRowContext& rc);
    void DrawRowGlyphs(QPainter& p, TRowContext& rc);
    // Draws characters (pixel x, code) on the row whose top is y; x0..x1 is the span for
    // underline and strike-out. The cells' background is not touched.
    void DrawGlyphs(QPainter& p, int y, const TStyle& st, const std::vector<std::pair<int, unsigned>>& cells,
                    int x0, int x1);
    int ColX(int col) const { return (col - FCore.LeftCol()) * FMetrics.CharWidth + FTextRect.Left; }
    TCellFont& FontFor(TFontStyles style);
    QColor Resolve(TColor c) const;
    void RequestRowRepaint(int row);
    void RequestRowColumns(int row, int c1, int c2);
    void RequestRuler();
    void RebuildDependence();
    void RebuildKeywordSet();
    bool IsKeyword(const char* s, int len) const;
    bool IsDependence(unsigned code) const { return FDepSet[code & 0xFFFF]; }

    // Layout and scroll bars (REDaru.cpp).
    void LayoutBars();
    void UpdateTextRectFromClient();
    int ClientWidth() const;
    int ClientHeight() const;
    void Paint();
    void ApplyMarkColors();

    // Keys (REDaruKeys.cpp).
    bool KeyTable(int key, Qt::KeyboardModifiers mods);
    void ReportLeftOut(std::size_t n);
    void StartBlink();
    void InvalidateCaret();
    void CancelComposition();

    // Mouse (REDaruMouse.cpp).
    TCursorKind CursorKindAt(QPoint p) const;
    void ApplyCursor(TCursorKind k);
    void RequestDragLine(int col);
    void EndAutoScroll();
    bool AutoScrollText(QPoint pointer);
    bool AutoScrollRows(QPoint pointer);
    void BarAction(bool vertical, int action);

    TREDaruCore FCore;
    TQtClipboard FClipboard;

    // Properties kept by the widget.
    int FAccelRate = 2;
    int FCharPich = 0;
    int FRowPich = 2;
    int FLeftMgn = 0;
    int FTopMgn = 0;
    TColor FColColumnIndi = clBtnFace;
    TColor FColColumnNo = clWindowText;
    TColor FColCr = clMaroon;
    TColor FColDependence = clFuchsia;
    TColor FColKeyWord = clWindowText;
    TColor FColLeftMgn = clWindow;
    TColor FColRowNo = clWindowText;
    TColor FColSelBrush = clHighlight;
    TColor FColSelText = clHighlightText;
    TFontStyles FKeywordStyle = 0;
    std::string FDependenceChar;
    std::string FRowDspFmt = "%5d:";
    TViewOptions FViewOpt = voAll & ~voFoldMark;
    TScrollStyle FScrollBars = ssBoth;
    TImeMode FImeMode = imDontCare;
    int FWheelAccumulator = 0;
    // The colour of tab, space and indent marks and of the wrap line, from the window colour.
    TColor FMarkColor = 0xBFBFBF;

    // Metrics and fonts.
    TCellMetrics FMetrics;
    TTextRect FTextRect;
    QFont FCellFontBase;
    std::array<TCellFont, 4> FFonts; // by bold | italic
    std::array<bool, 4> FFontsBuilt{};
    TCrMarks FCrMarks;
    std::vector<bool> FDepSet;
    std::unordered_set<std::string> FKeywordSet;
    std::vector<std::string> FKeywordSource;

    // Paint state.
    int FLastPaintedTopRow = -1;
    int FOriginTop = -1; // TopRow/LeftCol of what the widget's pixels show
    int FOriginLeft = -1;
    bool FFullPending = true;
    bool FMetricsStale = false; // view options changed under the update lock
    int FRowsPainted = 0;
    struct TDisplayCache {
        int row = -1;
        int indent = 0;
        int tabSize = 0;
        std::string text;
        std::string disp;
        std::vector<int> fillsAt; // tab fills before every 256th column of the text
    };
    std::vector<TDisplayCache> FDispCache;
    std::string FDispBuf; // display string of the row being painted
    std::string FDrawBuf; // drawing string (marks turned to spaces where not shown)
    std::vector<quint32> FGlyphBuf;
    std::vector<QPointF> FPosBuf;
    std::vector<std::pair<int, unsigned>> FCellBuf;
    struct TBox {
        int x;
        int cells;
        bool crossed; // the NUL mark
    };
    std::vector<TBox> FBoxBuf;

    // Caret.
    int FLastCaretCol = -1;
    int FLastLeftCol = -1;
    int FLastTopRow = -1;
    bool FCaretShapeInsert = true;
    bool FCaretShapeWide = true;
    bool FBlinkOn = true;
    bool FCaretSuppressed = false;
    QRect FCaretDrawn;
    QTimer* FBlink = nullptr;

    // Input method.
    QString FPreedit;
    int FPreeditCursor = 0;
    int FPreeditHiStart = -1;
    int FPreeditHiLength = 0;

    // Mouse and scrolling.
    TMouseMode FMouseMode = mmNone;
    int FLastDragRow = -1;
    QPoint FDragPointer;
    QTimer* FAutoScroll = nullptr;
    TCursorKind FCursorKind = TCursorKind::Default;
    int FScrollStep = 0;
    QScrollBar* FVBar = nullptr;
    QScrollBar* FHBar = nullptr;
    bool FSettingBars = false;
    bool FInBarAction = false;
    // The pending slices: the work, how far it is, the timer that runs the next slice, and the
    // rows of a slice, sized to take about 15 ms.
    std::function<bool(int, bool)> FSliceRun;
    std::function<double()> FSliceProgress;
    QTimer* FSliceTimer = nullptr;
    int FSliceRows = 4096;
    unsigned FSliceWork = 0; // counts the work given, so a slice can tell it was replaced
    bool FFinishing = false;
    void RunSlice();
    int FWheelRemainder = 0;
};

// The control's settings as the main window designs it (font, colours, options, margins and
// limits), followed by Loaded. The settings file is applied on top of these afterwards.
void ApplyMainWindowDesign(TREDaru& editor);

// Default characters drawn in the dependence colour, as code page 932 bytes.
const std::string& DefaultDependenceChar();

} // namespace kolm
