// The mouse, the scroll bars and the wheel: pointer positions become cells for the core's clicks,
// drags, ruler drags, double-click selection and scrolling; here are the cursor shapes, the drag
// modes, automatic scrolling's timer, the scroll acceleration and the repaint requests.
#include "REDaru.h"

#include "EditorResources.h"

#include <editor/core/Scoped.h>

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace kolm {

namespace {

// The static is filled at the first call, because a QPixmap needs the application object, which
// does not exist yet during static initialisation. The resources must be in place before the path
// is looked up. A picture that fails to load gives the plain arrow.
const QCursor& RowSelectCursor() {
    static const QCursor c = [] {
        EnsureEditorResources();
        const QPixmap pm(QStringLiteral(":/editor/RevCursor.png"));
        return pm.isNull() ? QCursor(Qt::ArrowCursor) : QCursor(pm, 10, 0);
    }();
    return c;
}

} // namespace

// ---- Helpers ----

TREDaru::TCursorKind TREDaru::CursorKindAt(QPoint p) const {
    // The tests cut the widget into zones. With FTextRect.Left 40 and Top 20, the point (41, 21)
    // is text, (40, 21) is the row margin, (40, 20) is the corner that keeps the present cursor,
    // and (41, 20) is the ruler, which offers a resize cursor at the wrap and indent columns while
    // rows are selected.
    const int x = p.x(), y = p.y();
    if (x > 0 && x < FTextRect.Right && y > 0 && y < FTextRect.Bottom) {
        if (x > FTextRect.Left && y > FTextRect.Top) return TCursorKind::IBeam;
        if (x <= FTextRect.Left) return y <= FTextRect.Top ? TCursorKind::Keep : TCursorKind::RowSelect;
        const TSelArea& sel = FCore.SelArea();
        if (sel.HasRowSel() && sel.FirstRow() < FCore.RowCount()) {
            const int col = PointToCell(p).X;
            const TRowAttr& a = const_cast<TREDaruCore&>(FCore).RowAttr(sel.FirstRow());
            if (col == a.WrapPos || col == a.Indent) return TCursorKind::Resize;
        }
        return TCursorKind::Default;
    }
    return TCursorKind::Default;
}

void TREDaru::ApplyCursor(TCursorKind k) {
    // Keep must not be stored in FCursorKind: mousePressEvent falls back on that field to decide
    // what a press in the corner means.
    if (k == TCursorKind::Keep) return;
    FCursorKind = k;
    switch (k) {
    case TCursorKind::IBeam:
        setCursor(Qt::IBeamCursor);
        break;
    case TCursorKind::RowSelect:
        setCursor(RowSelectCursor());
        break;
    case TCursorKind::Resize:
        setCursor(Qt::SizeHorCursor);
        break;
    default:
        setCursor(Qt::ArrowCursor);
        break;
    }
}

// Covers a strip one pixel wide. mouseMoveEvent asks for it before and after DragRuler, so the
// line is wiped at the old column and drawn at the new one.
void TREDaru::RequestDragLine(int col) {
    const int x = ColX(col);
    update(QRect(x, FTextRect.Top, 1, FTextRect.Bottom - FTextRect.Top));
}

// ---- Buttons ----

void TREDaru::mousePressEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    if (e->button() == Qt::LeftButton) {
        SetFocus();
        const bool shift = e->modifiers() & Qt::ShiftModifier;
        TCursorKind kind = CursorKindAt(pos);
        if (kind == TCursorKind::Keep) kind = FCursorKind;
        // A hand cursor set by the host over a link counts as the text cursor.
        if (cursor().shape() == Qt::PointingHandCursor && kind != TCursorKind::RowSelect)
            kind = TCursorKind::IBeam;
        ApplyCursor(kind);
        const TPoint cell = PointToCell(pos);
        switch (kind) {
        case TCursorKind::RowSelect: {
            FCore.ClickRow(cell.Y, shift);
            FLastDragRow = cell.Y;
            FMouseMode = mmRowSelect;
            break;
        }
        case TCursorKind::IBeam: {
            // An unfinished composition is laid out from the caret position, so it has to end
            // before ClickText moves the caret.
            CancelComposition();
            FCore.ClickText(cell, shift);
            if (!shift) UpdateCaret();
            FMouseMode = mmTextSelect;
            FCore.RepaintDirtyRows();
            break;
        }
        case TCursorKind::Resize: {
            const TRulerGrab grab = FCore.RulerGrabAt(cell.X);
            if (grab == TRulerGrab::Wrap)
                FMouseMode = mmWrapDrag;
            else if (grab == TRulerGrab::Indent)
                FMouseMode = mmIndentDrag;
            if (FMouseMode == mmWrapDrag || FMouseMode == mmIndentDrag) {
                FCore.StartRulerDrag(cell.X);
                RequestDragLine(cell.X);
            }
            break;
        }
        default:
            break;
        }
        FDragPointer = pos;
        FCore.UpdateSelState();
    }
    if (OnMouseDown) OnMouseDown(e->button(), e->modifiers(), pos);
    e->accept();
}

void TREDaru::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    const bool left = e->buttons() & Qt::LeftButton;
    const TSelArea& sel = FCore.SelArea();
    FDragPointer = pos;
    switch (FMouseMode) {
    case mmNone:
        ApplyCursor(CursorKindAt(pos));
        break;
    case mmRowSelect: {
        const int row = PointToCell(pos).Y;
        if (left && row != FLastDragRow) {
            ApplyCursor(TCursorKind::RowSelect);
            FCore.DragRow(FLastDragRow, row);
            FLastDragRow = row;
        }
        // A running timer is left alone: QTimer::start would begin its interval again, and a
        // steady stream of moves could put off the next step for as long as the mouse keeps
        // moving.
        if (left && (pos.y() >= FTextRect.Bottom || pos.y() < 0) && !FAutoScroll->isActive())
            FAutoScroll->start();
        break;
    }
    case mmWrapDrag:
    case mmIndentDrag: {
        const int col = PointToCell(pos).X;
        RequestDragLine(sel.DragCol);
        FCore.DragRuler(FMouseMode == mmWrapDrag ? TRulerGrab::Wrap : TRulerGrab::Indent, col);
        RequestDragLine(sel.DragCol);
        break;
    }
    case mmTextSelect: {
        if (!left) break;
        TPoint oldActive;
        if (FCore.DragText(PointToCell(pos), oldActive)) {
            // While the active end stays in its row and the view has not scrolled since the last
            // paint, it is enough to repaint the cells between the two columns, say 12 to 15.
            // Otherwise the rows from the old end to the new one are marked and repainted.
            if (oldActive.Y == sel.ActivePos.Y && FCore.TopRow() == FLastPaintedTopRow) {
                RequestRowColumns(oldActive.Y, oldActive.X, sel.ActivePos.X);
            } else {
                FCore.MarkRowsDirty(oldActive.Y, sel.ActivePos.Y);
                FCore.RepaintDirtyRows();
            }
        }
        // These limits must match the ones in AutoScrollText, or the timer would start and stop at
        // once. Upwards the pointer has to be more than a row height above the text. On the left
        // the first cell already counts: with Left 40 and CharWidth 8, x = 44 gives 47 < 48.
        const bool outside = pos.y() >= FTextRect.Bottom || pos.y() < FTextRect.Top - FMetrics.RowHeight ||
                             pos.x() >= FTextRect.Right || pos.x() + 3 < FTextRect.Left + FMetrics.CharWidth;
        if (outside && !FAutoScroll->isActive()) FAutoScroll->start();
        break;
    }
    }
    if (OnMouseMove) OnMouseMove(e->modifiers(), pos);
    e->accept();
}

void TREDaru::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    if (e->button() == Qt::LeftButton) {
        EndAutoScroll();
        const TSelArea& sel = FCore.SelArea();
        switch (FMouseMode) {
        case mmRowSelect: {
            FCore.EndRowDrag();
            RequestRuler();
            UpdateCaret();
            break;
        }
        case mmWrapDrag:
            RequestDragLine(sel.DragCol);
            // The mode is cleared before Paint because DrawCaretAndOverlays draws the drag line
            // for as long as the mode is a ruler drag.
            FMouseMode = mmNone;
            FCore.ApplyWrapDrag(sel.DragCol);
            Paint();
            break;
        case mmIndentDrag:
            RequestDragLine(sel.DragCol);
            FMouseMode = mmNone;
            FCore.ApplyIndentDrag(sel.DragCol, e->modifiers() & Qt::ShiftModifier);
            Paint();
            break;
        case mmTextSelect:
            UpdateCaret();
            break;
        case mmNone:
            break;
        }
        FMouseMode = mmNone;
        FCore.UpdateSelState();
    }
    if (OnMouseUp) OnMouseUp(e->button(), e->modifiers(), pos);
    if (e->button() == Qt::LeftButton && OnClick) OnClick();
    e->accept();
}

void TREDaru::mouseDoubleClickEvent(QMouseEvent* e) {
    // Qt sends a press and a release ahead of the double click, so the caret already stands at the
    // clicked word. In the left margin no word is selected.
    if (e->button() == Qt::LeftButton && e->position().x() >= FLeftMgn) FCore.SelectWordAtCaret();
    if (OnDblClick) OnDblClick();
    e->accept();
}

void TREDaru::leaveEvent(QEvent* e) {
    if (FMouseMode == mmNone) ApplyCursor(TCursorKind::Default);
    QWidget::leaveEvent(e);
}

// ---- Automatic scrolling while dragging ----

bool TREDaru::AutoScrolling() const {
    return FAutoScroll->isActive();
}

void TREDaru::EndAutoScroll() {
    FAutoScroll->stop();
}

// Works from FDragPointer, the last position a press or a move stored, so scrolling goes on while
// the mouse is held still outside the text. When a step reports nothing more to do the timer
// stops, and a later move past an edge can start it again.
void TREDaru::AutoScrollStep() {
    if (FMouseMode != mmTextSelect && FMouseMode != mmRowSelect) {
        EndAutoScroll();
        return;
    }
    bool more = false;
    if (FMouseMode == mmTextSelect)
        more = AutoScrollText(FDragPointer);
    else if (FMouseMode == mmRowSelect)
        more = AutoScrollRows(FDragPointer);
    if (!more) EndAutoScroll();
}

// One step; false when the pointer is back inside or the text allows no further scrolling.
bool TREDaru::AutoScrollText(QPoint pointer) {
    const int vrc = FCore.VisibleRowCount(), vcc = FCore.VisibleColCount();
    const int rh = FMetrics.RowHeight, cw = FMetrics.CharWidth;
    bool more = false;
    // The edges are tried in turn, so a pointer past a corner scrolls vertically and not sideways.
    // The last argument puts the pointer's row at the bottom of the view: with 30 visible rows and
    // the pointer over row 45 it is 45 - 30 + 1 = 16, and rows 16 to 45 fill the view.
    if (pointer.y() >= FTextRect.Bottom)
        more = FCore.AutoScrollText(TDragEdge::Below, PointToCell({pointer.x(), FTextRect.Bottom + rh}),
                                    PointToCell(pointer).Y - vrc + 1);
    else if (pointer.y() < FTextRect.Top - rh)
        more =
            FCore.AutoScrollText(TDragEdge::Above, PointToCell({pointer.x(), -rh}), PointToCell(pointer).Y);
    else if (pointer.x() >= FTextRect.Right)
        more = FCore.AutoScrollText(TDragEdge::Right, PointToCell({FTextRect.Right + cw, pointer.y()}),
                                    PointToCell(pointer).X - vcc);
    else if (pointer.x() + 3 < FTextRect.Left + cw)
        more = FCore.AutoScrollText(TDragEdge::Left, PointToCell({-cw, pointer.y()}),
                                    std::max(0, (pointer.x() + 3 - FTextRect.Left) / cw + FCore.LeftCol()));
    if (more) Paint();
    return more;
}

bool TREDaru::AutoScrollRows(QPoint pointer) {
    const int vrc = FCore.VisibleRowCount(), rh = FMetrics.RowHeight;
    // A rate of 0 or less counts as 1, so the target still lies beyond the edge. With rate 3 and a
    // row height of 20 the drag aims 60 pixels outside.
    const int accel = std::max(1, FAccelRate);
    int to = 0;
    bool more = false;
    if (pointer.y() >= FTextRect.Bottom) {
        to = PointToCell({0, FTextRect.Bottom + accel * rh}).Y;
        more = FCore.AutoScrollRows(TDragEdge::Below, to, PointToCell(pointer).Y - vrc + 1);
    } else if (pointer.y() < 0) {
        to = PointToCell({0, -accel * rh}).Y;
        more = FCore.AutoScrollRows(TDragEdge::Above, to, PointToCell(pointer).Y);
    }
    if (more) {
        // The selection has now been dragged to this row, so the next mouseMoveEvent must go on
        // from here and not from the row where the pointer left the view.
        FLastDragRow = to;
        Paint();
    }
    return more;
}

// ---- Scrolling ----

void TREDaru::VScroll(TScrollCode code, int pos, bool shift) {
    if (code == sbEndScroll) {
        FScrollStep = 0;
        return;
    }
    // Repeated scrolling speeds up to the limit FAccelRate: with 3 the steps are 1, 2, 3, 3, until
    // sbEndScroll sets the count back to 0. A limit below 1 still gives steps of 1.
    FScrollStep = std::max(1, std::min(FAccelRate, FScrollStep + 1));
    const int vrc = FCore.VisibleRowCount(), rows = FCore.RowCount();
    const int oldTop = FCore.TopRow();
    switch (code) {
    case sbLineUp: {
        // Close to the top the speed falls back to one row: at top row 3 with step 3, 3 - 3 is
        // less than 1, so this message moves a single row.
        if (FCore.TopRow() - FScrollStep < 1) FScrollStep = 1;
        for (int i = 0; i < FScrollStep && FCore.TopRow() > 0; ++i) {
            FCore.ScrollViewUp(!shift);
            Paint();
        }
        break;
    }
    case sbLineDown:
        if (!FCore.ScrollViewDown(FScrollStep, !shift)) return;
        Paint();
        break;
    case sbPageUp:
        FCore.ScrollPagesUp(FScrollStep, !shift);
        if (FCore.TopRow() != oldTop) Paint();
        return;
    case sbPageDown:
        FCore.ScrollPagesDown(FScrollStep, !shift);
        if (FCore.TopRow() != oldTop) Paint();
        return;
    case sbThumbPosition:
    case sbThumbTrack: {
        if (code == sbThumbPosition && !hasFocus()) {
            UpdateScrollBars();
            return;
        }
        FCore.ScrollViewTo(pos, !shift);
        if (FCore.TopRow() != oldTop) Paint();
        if (code == sbThumbTrack) UpdateCaret();
        return;
    }
    case sbTop:
    case sbBottom:
        FCore.SetTopRow(code == sbTop ? 0 : std::max(0, rows - vrc));
        Paint();
        return;
    default:
        return;
    }
    // After a line step.
    FVBar->setSliderPosition(FCore.TopRow());
    UpdateCaret();
    UpdateScrollBars();
}

void TREDaru::HScroll(TScrollCode code, int pos) {
    if (code == sbEndScroll) return;
    if (!hasFocus() && isVisible()) SetFocus();
    const int vcc = FCore.VisibleColCount(), cw = FMetrics.CharWidth;
    const int left = FCore.LeftCol();
    const int rangeMax = std::max({FCore.DefWrapPos(), FCore.MaxRowLength(), FCore.CaretPos().X});
    auto shiftPixels = [&](int dx) {
        // The text area's pixels move; only the uncovered cells are painted again.
        const QRect area = FTextRect.ToQRect();
        // Pixels can be moved if they show the view as it was before this scroll: no full repaint
        // is waiting, and the recorded origin equals the old left column and the present top row.
        // Otherwise stale pixels would be carried along, so everything is repainted.
        if (isVisible() && !FFullPending && FOriginLeft == left && FOriginTop == FCore.TopRow()) {
            scroll(dx, 0, area);
            // Without this, paintEvent would find the origin out of step with the view and follow
            // the strip's paint with a full one.
            FOriginLeft = FCore.LeftCol();
            // The strip is wider than the gap the move leaves, so cells at its edge are redrawn
            // too. With CharWidth 8, one column to the left repaints 16 + 8 = 24 pixels on the
            // left side, and one to the right 32 + 8 = 40 on the right side.
            const int strip = dx > 0 ? 2 * cw : 4 * cw;
            update(dx > 0 ? QRect(area.left(), area.top(), strip + dx, area.height())
                          : QRect(area.right() + 1 - strip + dx, area.top(), strip - dx, area.height()));
        } else {
            FFullPending = true;
            update();
        }
    };
    switch (code) {
    case sbLineLeft:
        if (left == 0) return;
        FCore.SetLeftCol(left - 1);
        FHBar->setSliderPosition(FCore.LeftCol());
        shiftPixels(cw);
        break;
    case sbLineRight:
        FCore.RaiseMaxRowLength(std::size_t(FCore.DefWrapPos()));
        if (left > FCore.MaxRowLength() - vcc) return;
        FCore.SetLeftCol(left + 1);
        FHBar->setSliderPosition(FCore.LeftCol());
        shiftPixels(-cw);
        break;
    case sbPageLeft:
        FCore.SetLeftCol(left < vcc ? 0 : left - (vcc - 2));
        Paint();
        return;
    case sbPageRight:
        // A page keeps two columns of the last one, but stops near the end of the range. With 60
        // visible columns, going from 0 lands on 58 if rangeMax is 200, and on 100 - 60 + 1 = 41
        // if it is 100.
        FCore.SetLeftCol(left + 2 * vcc > rangeMax ? std::max(0, rangeMax - vcc + 1) : left + (vcc - 2));
        Paint();
        return;
    case sbThumbPosition:
        FCore.SetLeftCol(pos);
        Paint();
        return;
    case sbThumbTrack: {
        FCore.SetLeftCol(pos);
        const int d = FCore.LeftCol() - left;
        if (d != 0 && std::abs(d) < vcc)
            shiftPixels(-d * cw);
        else if (d != 0)
            Paint();
        break;
    }
    default:
        return;
    }
    UpdateCaret();
}

void TREDaru::BarAction(bool vertical, int action) {
    if (FInBarAction) return; // the bar reporting the position we just gave it
    const Scoped<bool> inBarAction(FInBarAction, true);
    QScrollBar* bar = vertical ? FVBar : FHBar;
    TScrollCode code;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        code = sbLineDown;
        break;
    case QAbstractSlider::SliderSingleStepSub:
        code = sbLineUp;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        code = sbPageDown;
        break;
    case QAbstractSlider::SliderPageStepSub:
        code = sbPageUp;
        break;
    case QAbstractSlider::SliderToMinimum:
        code = sbTop;
        break;
    case QAbstractSlider::SliderToMaximum:
        code = sbBottom;
        break;
    case QAbstractSlider::SliderMove:
        code = sbThumbTrack;
        break;
    default:
        return;
    }
    const int pos = bar->sliderPosition();
    if (vertical)
        VScroll(code, pos, QApplication::keyboardModifiers() & Qt::ShiftModifier);
    else
        HScroll(code, pos);
    // The bar shows the view's position, whatever the action asked for.
    bar->setSliderPosition(vertical ? FCore.TopRow() : FCore.LeftCol());
}

bool TREDaru::eventFilter(QObject* watched, QEvent* e) {
    if (watched == FVBar || watched == FHBar) {
        if (e->type() == QEvent::MouseButtonPress) FinishFold();
        // The end of scrolling is posted, not called, so it runs after the bar has handled its own
        // release. Passing this as the context drops the call if the widget is destroyed first.
        if (e->type() == QEvent::MouseButtonRelease && watched == FVBar)
            QTimer::singleShot(0, this, [this] { VScroll(sbEndScroll); });
        if (e->type() == QEvent::Wheel) {
            wheelEvent(static_cast<QWheelEvent*>(e));
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

// ---- Wheel ----

void TREDaru::wheelEvent(QWheelEvent* e) {
    const int delta = e->angleDelta().y();
    bool handled = false;
    if (OnMouseWheel) OnMouseWheel(e->modifiers(), delta, e->position().toPoint(), handled);
    if (!handled) {
        // One line-scroll message per notch of 120 units.
        FWheelRemainder += delta;
        // Wheels with fine resolution send small deltas: three of 40 make one step, and a rest
        // below 120 waits for the next event. Both directions share the remainder, so turning back
        // first uses it up.
        while (FWheelRemainder >= 120) {
            FWheelRemainder -= 120;
            VScroll(sbLineUp);
        }
        while (FWheelRemainder <= -120) {
            FWheelRemainder += 120;
            VScroll(sbLineDown);
        }
    }
    e->accept();
}

} // namespace kolm
