/*
 * Shows message boxes through Qt's static QMessageBox functions and turns the button pressed into
 * a plain result for the caller. These calls are modal: they return only once the box is closed,
 * while Qt goes on handling other events. The questions make Yes or OK the default button, so
 * Enter confirms. Text entry is handed on to AskText.
 */
#include "MessageBoxes.h"

#include "ScreenFit.h"

#include <QApplication>
#include <QMessageBox>

namespace kolm {

void TQtMessageBoxes::Beep() {
    QApplication::beep();
}

TAnswer TQtMessageBoxes::AskYesNoCancel(QWidget* parent, const QString& text) {
    const auto b =
        QMessageBox::question(parent, QApplication::applicationDisplayName(), text,
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    // Whatever is not Yes or No becomes Cancel, so closing the box without choosing does not count
    // as consent.
    return b == QMessageBox::Yes ? TAnswer::Yes : b == QMessageBox::No ? TAnswer::No : TAnswer::Cancel;
}

bool TQtMessageBoxes::AskYesNo(QWidget* parent, const QString& text) {
    return QMessageBox::question(parent, QApplication::applicationDisplayName(), text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

void TQtMessageBoxes::Information(QWidget* parent, const QString& text, const QString& caption) {
    // An empty caption falls back to the title the other boxes use.
    QMessageBox::information(parent, caption.isEmpty() ? QApplication::applicationDisplayName() : caption, text);
}

bool TQtMessageBoxes::AskOkCancel(QWidget* parent, const QString& text) {
    return QMessageBox::information(parent, QApplication::applicationDisplayName(), text,
                                    QMessageBox::Ok | QMessageBox::Cancel,
                                    QMessageBox::Ok) == QMessageBox::Ok;
}

void TQtMessageBoxes::Warning(QWidget* parent, const QString& text) {
    QMessageBox::warning(parent, QApplication::applicationDisplayName(), text);
}

std::optional<QString> TQtMessageBoxes::Input(QWidget* parent, const QString& caption, const QString& prompt,
                                              const QString& defaultText) {
    return AskText(parent, caption, prompt, defaultText);
}

void TQtMessageBoxes::Error(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, QApplication::applicationDisplayName(), text);
}

} // namespace kolm
