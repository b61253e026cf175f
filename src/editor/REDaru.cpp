// Construction, properties, metrics, layout of the scroll bars and the main window's design-time
// settings of the editor control.
#include "REDaru.h"

#include "Colors.h"
#include "EditorResources.h"

#include <cp932/ByteClass.h>
#include <cp932/Search.h>
#include <editor/core/UndoGroup.h>

#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace kolm {

// Two-byte characters one after the other without separators, the form RebuildDependence reads.
const std::string& DefaultDependenceChar() {
    static const std::string s =
        "\x87\x8B\x87\x86\x87\x8C\x87\x85\x87\x88\x87\x8A\x87\x87\x87\x89\x87\x8F\x87\x8E\x87\x8D\x87\x7E"
        "\x87\x6E\x87\x6D\x87\x6C\x87\x6B\x87\x6A\x87\x69\x87\x68\x87\x67\x87\x66\x87\x65\x87\x64\x87\x63"
        "\x87\x62\x87\x61\x87\x60\x87\x5F\x87\x84\x87\x82\x87\x6F\x87\x72\x87\x75\x87\x71\x87\x83\x87\x73"
        "\x87\x70\x87\x74\x87\x53\x87\x52\x87\x51\x87\x50\x87\x4F\x87\x4E\x87\x4D\x87\x4C\x87\x4B\x87\x4A"
        "\x87\x5D\x87\x49\x87\x5C\x87\x48\x87\x5B\x87\x47\x87\x5A\x87\x46\x87\x59\x87\x45\x87\x58\x87\x44"
        "\x87\x57\x87\x43\x87\x56\x87\x42\x87\x55\x87\x41\x87\x54\x87\x40\x87\x99\x81\xDB\x81\xDF\x81\xE0"
        "\x81\xE6\x87\x93\x81\xE7\x81\xBE\x81\xBF\x81\xDA\x87\x98\x81\xE3\x87\x94\x87\x81\x87\x80";
    return s;
}

// FDepSet has one flag for each 16-bit character code. The bars and timers are created before the
// first font change, because the metrics and layout code uses them.
TREDaru::TREDaru(QWidget* parent) : QWidget(parent), FDepSet(0x10000, false) {
    EnsureEditorResources();
    // Qt does not clear the background for an opaque widget, so painting has to cover every pixel
    // of the region it is asked for.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Without compression each key press arrives as its own event instead of several being merged
    // into one.
    setAttribute(Qt::WA_KeyCompression, false);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);

    // The core keeps plain pointers to this widget and to FClipboard; the destructor takes them
    // back.
    FCore.SetViewSink(this);
    FCore.SetClipboard(&FClipboard);
    FClipboard.OnLeftOut = [this](std::size_t n) { ReportLeftOut(n); };
    FClipboard.OnChanged = [this] { FCore.ClipboardChanged(); };

    FVBar = new QScrollBar(Qt::Vertical, this);
    FHBar = new QScrollBar(Qt::Horizontal, this);
    for (QScrollBar* bar : {FVBar, FHBar}) {
        bar->hide();
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setCursor(Qt::ArrowCursor);
        bar->installEventFilter(this);
        const bool vertical = bar == FVBar;
        connect(bar, &QAbstractSlider::actionTriggered, this,
                [this, vertical](int a) { BarAction(vertical, a); });
        // The end of a drag sends the final position once more. The vertical bar also reports the
        // end of scrolling, the horizontal one does not.
        connect(bar, &QAbstractSlider::sliderReleased, this, [this, vertical] {
            if (vertical) {
                VScroll(sbThumbPosition, FVBar->sliderPosition());
                VScroll(sbEndScroll);
            } else {
                HScroll(sbThumbPosition, FHBar->sliderPosition());
            }
        });
    }

    FBlink = new QTimer(this);
    // The flash time is a whole on-and-off cycle, so the caret flips at half of it: 1000 ms gives
    // 500. The lower bound of 100 ms also covers a flash time of 0.
    FBlink->setInterval(std::max(100, QApplication::cursorFlashTime() / 2));
    connect(FBlink, &QTimer::timeout, this, [this] {
        FBlinkOn = !FBlinkOn;
        InvalidateCaret();
    });
    FAutoScroll = new QTimer(this);
    FAutoScroll->setInterval(40);
    connect(FAutoScroll, &QTimer::timeout, this, [this] { AutoScrollStep(); });
    FSliceTimer = new QTimer(this);
    // Started again at the end of each slice, so that timers that fell due during one run before
    // the next (a repeating timer would be due again before them).
    FSliceTimer->setSingleShot(true);
    // An interval of 0 fires as soon as the event loop has handled what is pending, so slices of
    // work leave room for input.
    FSliceTimer->setInterval(0);
    connect(FSliceTimer, &QTimer::timeout, this, [this] { RunSlice(); });

    FDependenceChar = DefaultDependenceChar();
    RebuildDependence();
    RebuildKeywordSet();

    resize(200, 100);
    // setFont sends a FontChange event only when the font really changes. The direct FontChanged
    // call after it makes sure the metrics exist in either case.
    QFont f = font();
    f.setFamilies({QStringLiteral("ＭＳ ゴシック")});
    setFont(f); // FontChanged through changeEvent
    FontChanged();
    // Row numbers are on after construction, which widens the margin to six cells.
    UpdateMetrics(false);
}

// Detaches the core first, so that it cannot call back into the widget or the clipboard while the
// members are being destroyed.
TREDaru::~TREDaru() {
    FCore.SetViewSink(nullptr);
    FCore.SetClipboard(nullptr);
}

// The font comes first: it sets the cell size and with it the visible row and column counts, which
// the core then has when its own Loaded runs.
void TREDaru::Loaded() {
    FontChanged();
    FCore.Loaded();
    UpdateScrollBars();
    Paint();
}

// Also used by setters that change no font, to have everything rebuilt. The metrics must precede
// ApplyMarkColors, which sizes the paragraph marks by the character height.
void TREDaru::FontChanged() {
    FCellFontBase = ResolveFont(font());
    FFontsBuilt.fill(false);
    UpdateMetrics(false);
    ApplyMarkColors();
    InvalidateCaret();
    UpdateScrollBars();
    FFullPending = true;
    update();
}

void TREDaru::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange)
        FontChanged();
    else if (e->type() == QEvent::PaletteChange) {
        // System colours are resolved through the palette, so the mark colour and the tinted
        // bitmaps are out of date after a palette change.
        ApplyMarkColors();
        FFullPending = true;
        update();
    }
    QWidget::changeEvent(e);
}

// ---- Metrics ----

void TREDaru::UpdateMetrics(bool repaint) {
    FMetrics = TCellMetrics::Measure(FCellFontBase, FRowPich, FCharPich);
    // The margin must hold a three-digit row number in the current format: "%5d:" gives six
    // characters, so with cells 8 pixels wide it becomes at least 48. It is only ever widened
    // here, and does not shrink again when the font gets smaller or row numbers are turned off.
    const int l = int(FormatRowNumber(FRowDspFmt, 100).size());
    if ((FViewOpt & voRowNum) && FLeftMgn < l * FMetrics.CharWidth) FLeftMgn = l * FMetrics.CharWidth;
    FTextRect.Left = FLeftMgn;
    FTextRect.Top = FTopMgn + ((FViewOpt & voColIndicate) ? FMetrics.RowHeight : 0);
    UpdateTextRectFromClient();
    if (repaint) Paint();
}

// Uses isHidden rather than isVisible, because a bar counts as invisible while its parent is not
// shown yet, although it will take up space.
int TREDaru::ClientWidth() const {
    const int ext = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return std::max(0, width() - (FVBar && !FVBar->isHidden() ? ext : 0));
}

int TREDaru::ClientHeight() const {
    const int ext = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return std::max(0, height() - (FHBar && !FHBar->isHidden() ? ext : 0));
}

void TREDaru::UpdateTextRectFromClient() {
    FTextRect.Right = ClientWidth();
    FTextRect.Bottom = ClientHeight();
    // Only whole rows count: a text height of 100 with rows of 16 gives 6. The same holds for
    // columns. The tests avoid a division by zero before the first measurement.
    if (FMetrics.RowHeight > 0)
        FCore.SetVisibleRowCount((FTextRect.Bottom - FTextRect.Top) / FMetrics.RowHeight);
    if (FMetrics.CharWidth > 0)
        FCore.SetVisibleColCount((FTextRect.Right - FTextRect.Left) / FMetrics.CharWidth);
}

// With both bars shown each is shortened by the other's thickness, which leaves the corner free.
// The text area is recomputed last, from the bars now shown.
void TREDaru::LayoutBars() {
    const int ext = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const bool v = !FVBar->isHidden(), h = !FHBar->isHidden();
    if (v) FVBar->setGeometry(width() - ext, 0, ext, height() - (h ? ext : 0));
    if (h) FHBar->setGeometry(0, height() - ext, width() - (v ? ext : 0), ext);
    UpdateTextRectFromClient();
}

void TREDaru::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    LayoutBars();
    UpdateScrollBars();
    FFullPending = true;
}

// The top left pixel of a cell. Cells scrolled out of view give points outside the text area,
// which callers have to allow for.
QPoint TREDaru::CellToPoint(TPoint p) const {
    return QPoint((p.X - FCore.LeftCol()) * FMetrics.CharWidth + FTextRect.Left,
                  (p.Y - FCore.TopRow()) * FMetrics.RowHeight + FTextRect.Top);
}

TPoint TREDaru::PointToCell(QPoint p) const {
    TPoint c;
    // The 3 pixels move the switch to the next column forward, so a click near the right edge of a
    // cell lands behind it. With a left edge of 10, cells of 8 and no scrolling, x = 14 gives
    // column 0 and x = 15 gives column 1.
    c.X = std::max(0, (p.x() + 3 - FTextRect.Left) / std::max(1, FMetrics.CharWidth) + FCore.LeftCol());
    c.Y = (p.y() - FTextRect.Top) / std::max(1, FMetrics.RowHeight) + FCore.TopRow();
    // Points above or below the text go to the first or last row. The clamp needs at least one row
    // in the core, as its upper bound may not be below 0.
    c.Y = std::clamp(c.Y, 0, FCore.RowCount() - 1);
    return c;
}

// ---- Scroll bars ----

bool TREDaru::VScrollVisible() const {
    return !FVBar->isHidden();
}
bool TREDaru::HScrollVisible() const {
    return !FHBar->isHidden();
}

void TREDaru::SetScrollBars(TScrollStyle s) {
    FScrollBars = s;
    UpdateScrollBars();
}

void TREDaru::UpdateScrollBars() {
    // The flag stops a nested call while the bars are being changed. A row height of 0 means
    // nothing has been measured yet.
    if (FSettingBars || FMetrics.RowHeight == 0) return;
    FSettingBars = true;
    const bool vStyle = FScrollBars == ssVertical || FScrollBars == ssBoth;
    const bool hStyle = FScrollBars == ssHorizontal || FScrollBars == ssBoth;
    // Showing one bar narrows the text area, which can make the other one needed: settle twice.
    for (int pass = 0; pass < 3; ++pass) {
        // Read afresh in each pass, because LayoutBars at the end of the previous one has changed
        // the visible counts.
        const TPoint caret = FCore.CaretPos();
        const int vrc = FCore.VisibleRowCount(), vcc = FCore.VisibleColCount();
        // The bar already appears when the rows exactly fill the view: 20 rows in a view of 20
        // count as needed. A scrolled view keeps its bar even if the text would now fit.
        const bool vNeeded = FCore.RowCount() >= vrc || FCore.TopRow() > 0 || caret.Y >= vrc;
        const int hWidth = std::max(FCore.DefWrapPos(), FCore.MaxRowLength());
        const bool hNeeded = vcc < hWidth || FCore.LeftCol() > 0;
        const bool vShow = vNeeded && vStyle, hShow = hNeeded && hStyle;
        // Nothing changed in this pass, so the layout has settled.
        if (vShow == !FVBar->isHidden() && hShow == !FHBar->isHidden()) break;
        FVBar->setVisible(vShow);
        FHBar->setVisible(hShow);
        LayoutBars();
        FFullPending = true;
        update();
    }
    const TPoint caret = FCore.CaretPos();
    const int vrc = FCore.VisibleRowCount(), vcc = FCore.VisibleColCount();
    // The range always reaches the current top row, so setValue below is not cut off. With 100
    // rows, 20 visible and the top at 0, the maximum is 80; scrolled to row 90, it becomes 90.
    const int vMax = std::max({FCore.RowCount() - 1, FCore.TopRow() + vrc - 1, caret.Y});
    FVBar->setRange(0, std::max(vMax - vrc + 1, FCore.TopRow()));
    FVBar->setPageStep(vrc);
    FVBar->setSingleStep(1);
    // setValue does not emit actionTriggered, so placing the slider here does not come back as a
    // scroll command through BarAction.
    FVBar->setValue(FCore.TopRow());
    // The same rule for columns, measured by the wrap position, the longest row or the caret,
    // whichever is farthest right.
    const int hMax = std::max({FCore.DefWrapPos(), FCore.MaxRowLength(), caret.X});
    FHBar->setRange(0, std::max(hMax - vcc + 1, FCore.LeftCol()));
    FHBar->setPageStep(vcc);
    FHBar->setSingleStep(1);
    FHBar->setValue(FCore.LeftCol());
    FSettingBars = false;
}

// ---- Repaint requests ----

void TREDaru::Paint() {
    // Catches up on a metrics update that SetViewOpt put off while updates were locked.
    if (!FCore.UpdateLocked() && FMetricsStale) {
        FMetricsStale = false;
        UpdateMetrics(false);
    }
    // While updates are locked only the drawing is left out; the caret and the scroll bars are
    // still brought up to date.
    if (!FCore.UpdateLocked()) {
        FFullPending = true;
        update();
    }
    UpdateCaret();
    UpdateScrollBars();
    FLastPaintedTopRow = FCore.TopRow();
}

void TREDaru::RepaintAll() {
    Paint();
}

// The strip starts at pixel 0, so the row number in the margin is redrawn too. A row outside the
// view needs no test, since Qt clips the region to the widget.
void TREDaru::RequestRowRepaint(int row) {
    const int y = (row - FCore.TopRow()) * FMetrics.RowHeight + FTextRect.Top;
    update(QRect(0, y, FTextRect.Right, FMetrics.RowHeight));
}

// Takes the columns in either order and stays inside the text area. The end reaches two cells past
// c2, enough for a double-byte character that begins there: columns 3 to 5 with cells of 8 and a
// left edge of 10 give pixels 34 to 66.
void TREDaru::RequestRowColumns(int row, int c1, int c2) {
    if (c1 > c2) std::swap(c1, c2);
    const int y = (row - FCore.TopRow()) * FMetrics.RowHeight + FTextRect.Top;
    const int x1 = std::max(FTextRect.Left, (c1 - FCore.LeftCol()) * FMetrics.CharWidth + FTextRect.Left);
    const int x2 =
        std::min(FTextRect.Right, (c2 + 2 - FCore.LeftCol()) * FMetrics.CharWidth + FTextRect.Left);
    if (x2 > x1) update(QRect(x1, y, x2 - x1, FMetrics.RowHeight));
}

// There is no strip to redraw when the text starts at the top edge.
void TREDaru::RequestRuler() {
    if (FTextRect.Top > 0) update(QRect(0, 0, FTextRect.Right, FTextRect.Top));
}

void TREDaru::RepaintDirtyRows() {
    if (FCore.UpdateLocked()) return;
    const int top = FCore.TopRow();
    // Redrawing single rows works only while the view stands where it was last drawn. After any
    // scrolling the other branch repaints everything.
    if (top == FLastPaintedTopRow && top == FOriginTop && FCore.LeftCol() == FOriginLeft) {
        // One row more than the visible count, for the row that may be cut off at the bottom.
        const int last = std::min(top + FCore.VisibleRowCount(), FCore.RowCount() - 1);
        for (int r = top; r <= last; ++r) {
            // The last row of the document is redrawn even when it is not dirty.
            if (FCore.IsDirty(r) || r == FCore.RowCount() - 1) {
                FCore.MarkDirty(r); // the watermark is cleared below; keep the row's own flag
                RequestRowRepaint(r);
            }
        }
        // Rows below the view get a full paint when they scroll in.
        FCore.ClearDirtyWatermark();
        // A row removed from the end leaves its band to the fill below the last row.
        if (last < top + FCore.VisibleRowCount())
            update(QRect(
                0, (last + 1 - top) * FMetrics.RowHeight + FTextRect.Top, FTextRect.Right,
                std::max(0, FTextRect.Bottom - ((last + 1 - top) * FMetrics.RowHeight + FTextRect.Top))));
    } else {
        Paint();
        FCore.ClearDirtyWatermark();
    }
    RequestRuler();
    FLastPaintedTopRow = top;
}

void TREDaru::CaretShown(bool shown) {
    FCaretSuppressed = !shown;
    InvalidateCaret();
}

// ---- Properties ----

void TREDaru::SetCharPich(int v) {
    FCharPich = v;
    UpdateMetrics(true);
}

void TREDaru::SetColor(TColor c) {
    FCore.SetColor(c);
    ApplyMarkColors();
    Paint();
}

// Goes through FontChanged, which discards the built fonts and repaints in full.
void TREDaru::SetColDependence(TColor c) {
    FColDependence = c;
    FontChanged();
}

void TREDaru::SetColKeyWord(TColor c) {
    FColKeyWord = c;
    FontChanged();
}

void TREDaru::SetColSelText(TColor c) {
    FColSelText = c;
    FontChanged();
}

void TREDaru::SetColLeftMgn(TColor c) {
    FColLeftMgn = c;
    Paint();
}

void TREDaru::SetColRowNo(TColor c) {
    FColRowNo = c;
    Paint();
}

void TREDaru::SetDependenceChar(std::string s) {
    FDependenceChar = std::move(s);
    RebuildDependence();
}

// Flags each double-byte character under lead << 8 | trail, so the bytes 87 40 set entry 0x8740.
// Single bytes are skipped. A length of 0 still moves on by one, or the loop would not end.
void TREDaru::RebuildDependence() {
    std::fill(FDepSet.begin(), FDepSet.end(), false);
    const std::string_view s = FDependenceChar;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = cp932::CharLenAt(s, i);
        if (n == 2) FDepSet[(unsigned char)s[i] << 8 | (unsigned char)s[i + 1]] = true;
        i += n ? n : 1;
    }
}

void TREDaru::SetFontColor(TColor c) {
    FCore.SetFontColor(c);
    FontChanged();
}

void TREDaru::SetKeywords(std::vector<std::string> list) {
    FCore.SetKeywords(std::move(list));
    RebuildKeywordSet();
}

// The set holds the words in lower case, so a word must be lowered the same way before it is
// looked up. The list is read back from the core, which makes the core's copy the one that counts.
void TREDaru::RebuildKeywordSet() {
    FKeywordSource = FCore.Keywords();
    FKeywordSet.clear();
    for (const std::string& k : FKeywordSource)
        FKeywordSet.insert(cp932::ToLowerAnsi(k));
}

void TREDaru::SetKeywordStyle(TFontStyles s) {
    FKeywordStyle = s;
    FontChanged();
}

// With row numbers on, UpdateMetrics may widen the value given here.
void TREDaru::SetLeftMgn(int v) {
    FLeftMgn = v;
    UpdateMetrics(true);
}

void TREDaru::SetRowPich(int v) {
    // The pitch takes effect at the next metrics recomputation.
    FRowPich = v;
    Paint();
}

void TREDaru::SetText(const std::string& s) {
    FCore.SetText(s);
    UpdateScrollBars();
    Paint();
}

void TREDaru::SetTopMgn(int v) {
    FTopMgn = v;
    UpdateMetrics(true);
}

// The options decide the margin and the ruler's height. Under an update lock the recomputation
// waits for the first Paint after the lock ends.
void TREDaru::SetViewOpt(TViewOptions v) {
    FViewOpt = v;
    if (FCore.UpdateLocked())
        FMetricsStale = true;
    else
        UpdateMetrics(true);
}

void TREDaru::SetTopRow(int row) {
    FCore.SetTopRow(row);
    Paint();
}

void TREDaru::SetLeftCol(int col) {
    FCore.SetLeftCol(col);
    Paint();
}

// The mark colour follows the palette's window colour, while the paragraph marks have a colour of
// their own. Their bitmaps need a character height, so they are skipped until one is known.
void TREDaru::ApplyMarkColors() {
    FMarkColor = MarkColorFor(PlainColor(ResolveColor(clWindow, palette())));
    if (FMetrics.CharHeight > 0)
        FCrMarks.Make(FMetrics.CharHeight, ResolveColor(FColCr, palette()),
                      ResolveColor(FCore.Color(), palette()), ResolveColor(FColSelBrush, palette()));
}

// Handles the part of printf that row numbers need: the flags - and 0, a width, and d or u in
// either case. "%5d:" with 12 gives "   12:". The format is interpreted here instead of being
// passed to printf, so no conversion in it can ask for an argument that does not exist.
std::string TREDaru::FormatRowNumber(const std::string& fmt, int n) {
    std::string out;
    for (std::size_t i = 0; i < fmt.size(); ++i) {
        if (fmt[i] != '%') {
            out.push_back(fmt[i]);
            continue;
        }
        std::size_t j = i + 1;
        bool left = false, zero = false;
        while (j < fmt.size() && (fmt[j] == '-' || fmt[j] == '0')) {
            left |= fmt[j] == '-';
            zero |= fmt[j] == '0';
            ++j;
        }
        int width = 0;
        // Reading stops after the width reaches 1000, which keeps it below 10000 and rules out an
        // overflow. If more digits follow, the sequence is not recognised and is copied as text.
        while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9' && width < 1000)
            width = width * 10 + (fmt[j++] - '0');
        if (j < fmt.size() && (fmt[j] == 'd' || fmt[j] == 'D' || fmt[j] == 'u' || fmt[j] == 'U')) {
            std::string num = std::to_string(n);
            // Zeros go behind a minus sign: "%05d" with -7 gives "-0007". With the - flag the
            // padding is spaces on the right and the 0 flag has no effect. A number wider than the
            // width is not cut.
            if (int(num.size()) < width) {
                const std::size_t pad = std::size_t(width) - num.size();
                if (left)
                    num.append(pad, ' ');
                else
                    num.insert(n < 0 && zero ? 1 : 0, pad, zero ? '0' : ' ');
            }
            out += num;
            i = j;
        } else if (j == i + 1 && j < fmt.size() && fmt[j] == '%') {
            out.push_back('%');
            i = j;
        } else {
            // Only the percent sign is copied and i stays on it, so the characters after it follow
            // as ordinary text: "%x" comes out as "%x".
            out.push_back('%');
        }
    }
    return out;
}

// ---- Edit messages ----

void TREDaru::Cut() {
    FCore.CutToClipboard();
}

void TREDaru::Copy() {
    FCore.CopyToClipboard();
}

void TREDaru::Paste() {
    // The group lasts until the function returns, so it spans the whole paste.
    const TUndoGroup group(FCore);
    FCore.Paste();
}

void TREDaru::Clear() {
    if (!FCore.ReadOnly()) FCore.DeleteSelection();
}

void TREDaru::Undo() {
    if (!FCore.ReadOnly()) FCore.Undo();
}

void TREDaru::Redo() {
    if (!FCore.ReadOnly()) FCore.Redo();
}

// ---- The main window's settings ----

void ApplyMainWindowDesign(TREDaru& ed) {
    // Where this family is not installed, FontChanged replaces it with a Japanese monospace font
    // and keeps the 19 pixels.
    QFont f(QStringLiteral("FixedSys"));
    f.setPixelSize(19);
    ed.setFont(f);
    ed.SetColor(clWindow);
    // Leaves out voRowNum. It has to come before SetLeftMgn, because with row numbers still on the
    // margin of 10 would be widened to fit them.
    ed.SetViewOpt(voCr | voAnsiSpace | voTab | voIndent | voWrapLine);
    ed.SetOptions(aoAutoIndent | aoAutoJpnIndent | aoAutoFormat | aoWordWrap | aoJpnBanBreak);
    ed.SetAccelRate(2);
    ed.SetTabSize(6);
    ed.SetDefWrapPos(60);
    ed.SetLeftMgn(10);
    ed.SetTopMgn(0);
    ed.SetColColumnNo(clMaroon);
    ed.SetColCr(clMaroon);
    ed.SetColRowNo(clMaroon);
    ed.SetColLeftMgn(clWindow);
    ed.SetRowDspFmt("%5d:");
    ed.SetUndoMax(-1);
    ed.SetWrapLeadBytes(10);
    ed.SetWrapTrailBytes(4);
    ed.SetWheelAccumulator(0);
    ed.SetBanHead(DefaultBanHead());
    ed.SetBanEnd(DefaultBanEnd());
    ed.SetDependenceChar(DefaultDependenceChar());
    ed.SetKeywordStyle(0);
    // Comes last, since it rebuilds the metrics, the scroll bars and the picture from the values
    // set above.
    ed.Loaded();
}

} // namespace kolm
