// The numeric edit box's widget: focus in strips and selects, focus out checks and formats.
#include "SsEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace kolm::options {

TSsEdit::TSsEdit(QWidget* parent) : QLineEdit(parent) {
    resize(121, 20);
    setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
    SetAlignment(taLeftJustify);
}

void TSsEdit::SetAlignment(TAlignment a) {
    FAlignment = a;
    setAlignment(a == taRightJustify ? Qt::AlignRight | Qt::AlignVCenter
                 : a == taCenter     ? Qt::AlignHCenter | Qt::AlignVCenter
                                     : Qt::AlignLeft | Qt::AlignVCenter);
}

void TSsEdit::Enter() {
    FEntered = true;
    const QString plain = PlainText();
    if (plain != text()) setText(plain);
    selectAll();
}

void TSsEdit::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    // A box that got the focus back after a failed check is still being edited.
    if (FEntered) return;
    Enter();
    // The press that gave the focus places the cursor afterwards: select again when it ends.
    FSelectOnRelease = e->reason() == Qt::MouseFocusReason;
}

void TSsEdit::mouseReleaseEvent(QMouseEvent* e) {
    QLineEdit::mouseReleaseEvent(e);
    if (FSelectOnRelease) {
        FSelectOnRelease = false;
        if (!hasSelectedText()) selectAll();
    }
}

void TSsEdit::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    FSelectOnRelease = false;
    // A message box, a menu or another window taking the focus is no leave.
    switch (e->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return;
    default:
        break;
    }
    QWidget* next = QApplication::focusWidget();
    if (ChecksFocusTo && !ChecksFocusTo(next)) return;
    Leave();
}

bool TSsEdit::Leave() {
    if (!FEntered) return true;
    if (OnExit && !OnExit(this)) {
        selectAll();
        setFocus();
        return false;
    }
    const TSsCheck r = CheckAndFormat(text(), FOption, Clock());
    if (!r.Ok) {
        Fail(r.Message);
        return false;
    }
    FEntered = false;
    if (r.Text != text()) setText(r.Text);
    return true;
}

void TSsEdit::Fail(const QString& message) {
    if (OnInvalid) OnInvalid(this, message);
    selectAll();
    setFocus();
}

void TSsEdit::keyPressEvent(QKeyEvent* e) {
    // Only characters count against the limit; editing keys and shortcuts pass, and a paste that
    // makes the text too long is caught when the box is left.
    const bool character = !e->text().isEmpty() && e->text()[0].isPrint() &&
                           !(e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    if (character && !CharacterFits(text(), selectedText(), FOption.Length)) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TSsEdit::inputMethodEvent(QInputMethodEvent* e) {
    if (!e->commitString().isEmpty() && !CharacterFits(text(), selectedText(), FOption.Length)) {
        QInputMethodEvent empty;
        QLineEdit::inputMethodEvent(&empty);
        return;
    }
    QLineEdit::inputMethodEvent(e);
}

void TSsEdit::showEvent(QShowEvent* e) {
    QLineEdit::showEvent(e);
    // The value set before the box was first shown is formatted once; a bad one stays as it is.
    if (!FShownOnce) {
        FShownOnce = true;
        if (!hasFocus()) {
            const TSsCheck r = CheckAndFormat(text(), FOption, Clock());
            if (r.Ok && r.Text != text()) setText(r.Text);
        }
    }
}

} // namespace kolm::options
