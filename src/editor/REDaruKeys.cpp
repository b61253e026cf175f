// Keyboard input: key-downs looked up in the key table and run as core commands, typed
// characters (Unicode to code page 932 at this edge), the input method's preedit and commit, and
// the caret the widget draws itself.
#include "REDaru.h"

#include "KeyBindings.h"

#include <cp932/ByteClass.h>
#include <cp932/Convert.h>
#include <editor/BusyCursor.h>
#include <editor/core/UndoGroup.h>

#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QTimer>

#include <algorithm>

namespace kolm {

namespace {

// The length is passed explicitly, so an embedded NUL does not cut the text short. The cast holds
// because QString stores 16-bit UTF-16 units.
std::u16string ToU16(const QString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), std::size_t(s.size()));
}

QString FromCp932(std::string_view bytes) {
    const std::u16string u = cp932::ToUtf16(bytes);
    return QString(reinterpret_cast<const QChar*>(u.data()), qsizetype(u.size()));
}

} // namespace

// ---- Focus and the caret ----

void TREDaru::SetFocus() {
    // SetImeMode only stores the mode; it reaches Qt here, so a changed mode takes effect at the
    // next call. Only imDisable turns the input method off, the other modes are treated alike.
    setFocus(Qt::OtherFocusReason);
    setAttribute(Qt::WA_InputMethodEnabled, FImeMode != imDisable);
}

// The blink timer is started before UpdateCaret, which restarts a running timer but never starts a
// stopped one. The caret is invalidated once more at the end because UpdateCaret can return early,
// for example under the update lock.
void TREDaru::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    FBlinkOn = true;
    StartBlink();
    UpdateCaret();
    UpdateScrollBars();
    InvalidateCaret();
    if (OnEnter) OnEnter();
}

void TREDaru::focusOutEvent(QFocusEvent* e) {
    FBlink->stop();
    InvalidateCaret();
    QWidget::focusOutEvent(e);
    if (OnExit) OnExit();
}

bool TREDaru::focusNextPrevChild(bool) {
    return false;
} // Tab is a character here

// With a flash time of zero or less the timer stays stopped, and the caret remains steadily on.
void TREDaru::StartBlink() {
    if (QApplication::cursorFlashTime() > 0) FBlink->start();
}

// FCaretDrawn remembers where the caret was last requested. The old place must be invalidated
// before it is overwritten, or the old caret image would stay on the screen.
void TREDaru::InvalidateCaret() {
    if (!FCaretDrawn.isEmpty()) update(FCaretDrawn);
    FCaretDrawn = CaretRect();
    if (!FCaretDrawn.isEmpty()) update(FCaretDrawn);
}

void TREDaru::UpdateCaret() {
    if (!hasFocus()) {
        // No caret is drawn without the focus, but the status bar and the ruler still follow it:
        // a find from its dialog moves the caret while the dialog has the focus.
        if (!FCore.UpdateLocked()) {
            if (FCore.OnStatusChange) FCore.OnStatusChange();
            RequestRuler();
        }
        return;
    }
    TPoint caret = FCore.CaretPos();
    const bool exists = caret.Y >= 0 && caret.Y < FCore.RowCount();
    // A caret below the last row is accepted only with aoFreeCaret: with 10 rows, Y = 10 returns
    // here without that option. A negative Y always returns.
    if (caret.Y < 0 || (!exists && !FCore.HasOption(aoFreeCaret))) return;
    bool wide = false;
    if (exists) {
        // Clicks set the snap to go left first.
        FCore.SnapCaretOffTrail();
        // Read again, since the snap may have moved the caret.
        caret = FCore.CaretPos();
        const std::string d = FCore.DisplayText(caret.Y);
        const std::string_view text = FCore.Rows(caret.Y);
        const int t = FCore.CaretPosToTextPos(caret);
        // The caret is two cells wide only on the lead byte of a double-byte character, and only
        // right of the indent and before the end of the display string. The test on t comes first
        // because ByteTypeAt needs an index inside the text.
        wide = t >= 0 && t < int(text.size()) &&
               cp932::ByteTypeAt(text, std::size_t(t)) == cp932::ByteType::Lead &&
               caret.X >= FCore.RowAttr(caret.Y).Indent && caret.X < int(d.size());
    }
    // The snap above takes effect even under the update lock; only the drawing and the
    // notifications are skipped.
    if (FCore.UpdateLocked()) return;
    FCaretShapeInsert = FCore.InsertMode();
    FCaretShapeWide = wide;
    FBlinkOn = true;
    if (FBlink->isActive()) FBlink->start(); // a moved caret shows at once
    InvalidateCaret();
    if (QInputMethod* im = QGuiApplication::inputMethod())
        im->update(Qt::ImCursorRectangle | Qt::ImCursorPosition | Qt::ImSurroundingText);
    if (FCore.OnStatusChange) FCore.OnStatusChange();
    // The Last values are compared before they are updated below. A purely vertical move inside
    // the view therefore costs neither a ruler repaint nor a scroll bar update.
    if (caret.X != FLastCaretCol || FCore.LeftCol() != FLastLeftCol) RequestRuler();
    if (FCore.TopRow() != FLastTopRow || FCore.LeftCol() != FLastLeftCol) UpdateScrollBars();
    FLastCaretCol = caret.X;
    FLastLeftCol = FCore.LeftCol();
    FLastTopRow = FCore.TopRow();
}

// ---- Events ----

bool TREDaru::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        // Input acts on the document as it is: a re-fold in slices is finished first.
        FinishFold();
        break;
    default:
        break;
    }
    // Tab and Shift+Tab are characters of the document, never focus moves.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            // Called directly, so that QWidget::event does not try to move the focus first.
            keyPressEvent(k);
            return true;
        }
    }
    return QWidget::event(e);
}

void TREDaru::keyPressEvent(QKeyEvent* e) {
    // One key press runs in two steps: KeyDown for the command, then KeyChar for the character.
    // KeyDown works on its own copy of the key, so an OnKeyDown handler that zeroes it stops the
    // command but not the character; OnKeyPress can cancel that.
    const int key = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers();
    KeyDown(key, mods, e->isAutoRepeat());
    // The character the key produces, as the platform would send it after the key-down.
    QString text;
    const bool ctrl = mods & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Backspace:
        if (!ctrl) text = QStringLiteral("\b");
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (!ctrl) text = QStringLiteral("\t");
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!ctrl) text = QStringLiteral("\r");
        break;
    case Qt::Key_Escape:
        text = QStringLiteral("\x1b");
        break;
    case Qt::Key_Delete:
        break;
    default:
        // Control characters are dropped here, such as the 0x03 that Ctrl+C may carry. Surrogates
        // lie above 0x20, so both halves of a pair pass.
        for (QChar q : e->text())
            if (q.unicode() >= 0x20 && q.unicode() != 0x7F) text += q;
    }
    if (!text.isEmpty()) KeyChar(text, mods);
    e->accept();
}

void TREDaru::keyReleaseEvent(QKeyEvent* e) {
    // Releases generated by auto-repeat are ignored, so a held Shift keeps its selection going.
    if (e->key() == Qt::Key_Shift && !e->isAutoRepeat()) FCore.SetKeySelecting(false);
    int key = e->key();
    if (OnKeyUp) OnKeyUp(key, e->modifiers());
    e->accept();
}

// ---- Key-down ----

void TREDaru::KeyDown(int key, Qt::KeyboardModifiers mods, bool autoRepeat) {
    // The handler may also put another key in place of this one; everything below then works with
    // the new key.
    if (OnKeyDown) OnKeyDown(key, mods);
    if (key == 0) return;
    // Number of runs for one auto-repeat event, at most 4. With FAccelRate 2 the command runs once
    // here and once in the loop below; with 9 it runs four times; 0 or 1 gives a single run.
    int n = autoRepeat ? std::min(FAccelRate, 4) : 0;
    const bool composing = Composing();
    const bool shift = mods & Qt::ShiftModifier;
    // The core is told about Shift before the command runs, and whether the key is bound to a
    // caret move. During a composition Shift belongs to the input method, so key selecting is
    // switched off instead.
    if (shift && !composing) {
        const TKeyBinding* b = FindKeyBinding(key, mods);
        FCore.ShiftKey(b && IsCaretMove(b->Command));
    } else {
        FCore.SetKeySelecting(false);
    }
    if ((mods & Qt::ControlModifier) && !composing &&
        (key == Qt::Key_C || key == Qt::Key_V || key == Qt::Key_X)) {
        const TBusyCursor busy; // for the clipboard operation
        if (key == Qt::Key_C)
            Copy();
        else if (key == Qt::Key_V)
            Paste();
        else
            Cut();
        return;
    }
    // A false result skips the repeats and the selection update as well.
    if (!KeyTable(key, mods)) return;
    VScroll(sbEndScroll);
    while (n > 1) {
        --n;
        // Passing false for autoRepeat keeps the nested call from multiplying again. OnKeyDown
        // fires for each of these runs too.
        KeyDown(key, mods, false);
    }
    FCore.UpdateSelState();
}

bool TREDaru::KeyTable(int key, Qt::KeyboardModifiers mods) {
    if (const TKeyBinding* b = FindKeyBinding(key, mods)) return FCore.RunKeyCommand(b->Command);
    // A key that types a character ends a Shift selection.
    if (key == Qt::Key_Shift || key == Qt::Key_Space || (key >= Qt::Key_0 && key <= Qt::Key_9) ||
        (key >= Qt::Key_A && key <= Qt::Key_Z) || (key > 0x20 && key < 0x7F) ||
        (key >= Qt::Key_exclamdown && key <= Qt::Key_ydiaeresis))
        FCore.SetKeySelecting(false);
    // Keys without a binding count as handled, so KeyDown carries on to its closing steps.
    return true;
}

// ---- Characters ----

void TREDaru::KeyChar(const QString& text, Qt::KeyboardModifiers mods) {
    QString key = text;
    if (OnKeyPress) {
        OnKeyPress(key);
        if (key.isEmpty()) return;
    }
    // The control characters are tested before the Ctrl check, so they act even with Ctrl held.
    // Other text with Ctrl is ignored unless a composition is open. A command that BackSpace hands
    // back is turned into its key and goes through KeyDown, so OnKeyDown sees it.
    FCore.SetKeySelecting(false);
    const bool ctrl = mods & Qt::ControlModifier;
    if (key == QLatin1String("\b"))
        FCore.BackSpace([this](TKeyCommand c) { KeyDown(KeyFor(c), Qt::NoModifier); });
    else if (key == QLatin1String("\t"))
        FCore.TypeTab();
    else if (key == QLatin1String("\r"))
        FCore.TypeEnter();
    else if (key == QLatin1String("\x1b"))
        FCore.DropSelections();
    else if (ctrl && !Composing())
        return;
    else if (!FCore.ReadOnly())
        InsertTyped(key);
    FCore.UpdateSelState();
}

void TREDaru::InsertTyped(const QString& text) {
    // Read-only is not checked here: callers must do it, as KeyChar and inputMethodEvent do. If no
    // character can be converted, the loss is reported and the document is left alone.
    auto r = cp932::FromUtf16(ToU16(text));
    if (r.unmappable) ReportLeftOut(r.unmappable);
    if (!r.bytes.empty()) FCore.InsertText(r.bytes);
}

void TREDaru::ReportLeftOut(std::size_t n) {
    QApplication::beep();
    if (OnCharsLeftOut) OnCharsLeftOut(n);
}

// ---- Input method ----

void TREDaru::CancelComposition() {
    if (FPreedit.isEmpty()) return;
    if (QInputMethod* im = QGuiApplication::inputMethod()) im->reset();
    // Must come before the clear, because the rows to repaint are found from the composition text.
    RequestPreeditRepaint();
    FPreedit.clear();
    FPreeditCursor = 0;
    FPreeditHiStart = -1;
}

void TREDaru::inputMethodEvent(QInputMethodEvent* e) {
    RequestPreeditRepaint(); // the rows the old composition covered
    if (!e->commitString().isEmpty()) {
        // One insertion, one undo group; the document is untouched before the commit.
        FPreedit.clear();
        const TUndoGroup group(FCore);
        if (!FCore.ReadOnly()) InsertTyped(e->commitString());
    }
    // One event can carry both a commit and a new composition. The commit is inserted first, so
    // the new text is laid out from the caret behind it; an empty string ends the composition.
    FPreedit = e->preeditString();
    FPreeditCursor = FPreedit.size();
    FPreeditHiStart = -1;
    FPreeditHiLength = 0;
    for (const QInputMethodEvent::Attribute& a : e->attributes()) {
        if (a.type == QInputMethodEvent::Cursor) {
            // The clamp keeps the cursor a valid index into PreeditPlaces, which has one entry
            // more than the text has units: 3 units allow 0 to 3.
            FPreeditCursor = std::clamp(a.start, 0, int(FPreedit.size()));
        } else if (a.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat f = qvariant_cast<QTextFormat>(a.value).toCharFormat();
            // A background, a bold weight or a wave underline marks the highlighted clause. If
            // several attributes match, the last one wins.
            if (f.background().style() != Qt::NoBrush || f.fontWeight() > QFont::Normal ||
                f.underlineStyle() == QTextCharFormat::WaveUnderline) {
                FPreeditHiStart = a.start;
                FPreeditHiLength = a.length;
            }
        }
    }
    RequestPreeditRepaint();
    InvalidateCaret();
    if (QInputMethod* im = QGuiApplication::inputMethod()) im->update(Qt::ImCursorRectangle);
    e->accept();
}

QVariant TREDaru::inputMethodQuery(Qt::InputMethodQuery query) const {
    const TPoint caret = FCore.CaretPos();
    const bool exists = caret.Y >= 0 && caret.Y < FCore.RowCount();
    switch (query) {
    case Qt::ImEnabled:
        return FImeMode != imDisable;
    case Qt::ImCursorRectangle: {
        QRect r = CaretRect();
        if (r.isEmpty()) {
            // Without a drawn caret the rectangle is worked out from the cell grid, so the input
            // method still gets a position.
            const QPoint pt =
                CellToPoint(FPreedit.isEmpty() ? caret : PreeditPlaces()[std::size_t(FPreeditCursor)]);
            r = QRect(pt.x(), pt.y(), 2, FMetrics.CharHeight);
        }
        r.setHeight(FMetrics.RowHeight);
        return r;
    }
    case Qt::ImAnchorRectangle:
        return inputMethodQuery(Qt::ImCursorRectangle);
    case Qt::ImFont:
        return FCellFontBase;
    case Qt::ImSurroundingText: {
        if (!exists) return QString();
        std::string text(FCore.Rows(caret.Y));
        // The row's closing CR is not text for the input method. The positions reported below
        // leave it out too, so they stay within this string.
        if (EndsWithCR(text)) text.pop_back();
        return FromCp932(text);
    }
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition: {
        if (!exists) return 0;
        const std::string_view text = FCore.Rows(caret.Y);
        int t = std::clamp(FCore.CaretPosToTextPos(caret), 0, int(text.size()));
        // The surrounding text covers only the caret's row, so an anchor on another row cannot be
        // expressed; the caret position is reported instead.
        if (query == Qt::ImAnchorPosition && FCore.SelArea().HasSel()) {
            const TPoint a = FCore.SelArea().AnchorPos;
            if (a.Y == caret.Y) t = std::clamp(FCore.CaretPosToTextPos(a), 0, int(text.size()));
        }
        std::string head(text.substr(0, std::size_t(t)));
        if (EndsWithCR(head)) head.pop_back();
        // Converts a byte offset to UTF-16 units by converting the text before it: for "A"
        // followed by one double-byte kana, byte offset 3 gives 2.
        return int(FromCp932(head).size());
    }
    case Qt::ImCurrentSelection:
        return FromCp932(FCore.SelText());
    case Qt::ImHints:
        return int(Qt::ImhMultiLine);
    case Qt::ImMaximumTextLength:
        return QVariant();
    case Qt::ImReadOnly:
        return FCore.ReadOnly();
    default:
        return QWidget::inputMethodQuery(query);
    }
}

} // namespace kolm
