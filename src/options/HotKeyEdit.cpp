// The key capture box of the keyboard page.
#include "HotKeyEdit.h"

#include <QKeyEvent>

namespace kolm::options {

// Turns a key press into a key sequence and shows it as portable text. Captures decides which keys
// are taken: event claims them from the dialog's shortcuts, and Qt then delivers them to
// keyPressEvent, which stores them through SetKey. The box is read-only, so its text changes only
// through code.
THotKeyEdit::THotKeyEdit(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void THotKeyEdit::SetKey(const QKeySequence& key) {
    FKey = key;
    setText(key.toString(QKeySequence::PortableText));
    emit keyChanged();
}

bool THotKeyEdit::Captures(int key, Qt::KeyboardModifiers modifiers) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_unknown:
        return false;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Shift+Escape or Ctrl+Return is taken; the plain keys stay with the dialog, as does the
        // keypad's Enter, whose keypad flag is not among these.
        return (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) !=
               0;
    default:
        return true;
    }
}

bool THotKeyEdit::event(QEvent* e) {
    // The dialog's own accelerators (Alt+A, ...) are keys to capture while this box has the focus.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (Captures(k->key(), k->modifiers())) {
            e->accept();
            return true;
        }
    }
    return QLineEdit::event(e);
}

void THotKeyEdit::keyPressEvent(QKeyEvent* e) {
    if (!Captures(e->key(), e->modifiers())) {
        e->ignore();
        return;
    }
    // The keypad flag is masked out, so 5 on the keypad and 5 in the digit row give the same
    // sequence.
    const Qt::KeyboardModifiers mods =
        e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    SetKey(QKeySequence(QKeyCombination(mods, Qt::Key(e->key()))));
    e->accept();
}

} // namespace kolm::options
