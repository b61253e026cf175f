// Boxes, beep, hourglass and scroll bars of the paragraph and edit commands on Qt.
#include "ParaUiQt.h"

#include <QApplication>
#include <QMessageBox>

#include <platform/ScreenFit.h>

namespace kolm::paraui {

QString BoxText(const std::string& utf8) {
    QString s = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

TParaUiQt::TParaUiQt(TREDaru& editor, QWidget* dialogParent) : FEditor(editor), FDialogParent(dialogParent) {}

// A command that died between BeginBusy and EndBusy leaves no hourglass behind: FBusy goes with it.
TParaUiQt::~TParaUiQt() = default;

QWidget* TParaUiQt::DialogParent() const {
    return FDialogParent ? FDialogParent : FEditor.window();
}

bool TParaUiQt::Ask(const std::string& text) {
    const QString t = BoxText(text);
    if (AskHook) return AskHook(t);
    return QMessageBox::question(DialogParent(), QGuiApplication::applicationDisplayName(), t,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

std::optional<std::string> TParaUiQt::Input(const std::string& caption, const std::string& prompt,
                                            const std::string& defaultText) {
    const QString c = BoxText(caption), p = BoxText(prompt), d = BoxText(defaultText);
    std::optional<QString> typed;
    if (InputHook) {
        typed = InputHook(c, p, d);
    } else {
        typed = AskText(DialogParent(), c, p, d);
    }
    if (!typed) return std::nullopt;
    // The interface carries UTF-8; the commands convert it to the document's code page and count
    // what it cannot hold.
    const QByteArray u = typed->toUtf8();
    return std::string(u.constData(), std::size_t(u.size()));
}

void TParaUiQt::Message(const std::string& text) {
    const QString t = BoxText(text);
    if (WarningHook)
        WarningHook(t);
    else
        QMessageBox::warning(DialogParent(), QGuiApplication::applicationDisplayName(), t);
}

void TParaUiQt::Information(const std::string& text) {
    const QString t = BoxText(text);
    if (InformationHook)
        InformationHook(t);
    else
        QMessageBox::information(DialogParent(), QGuiApplication::applicationDisplayName(), t);
}

void TParaUiQt::Beep() {
    if (BeepHook)
        BeepHook();
    else
        QApplication::beep();
}

void TParaUiQt::BeginBusy() {
    if (FBusyDepth++ == 0) FBusy.emplace();
}

void TParaUiQt::EndBusy() {
    if (FBusyDepth == 0) return;
    if (--FBusyDepth == 0) FBusy.reset();
}

para::TScrollBars TParaUiQt::ScrollBars() const {
    switch (FEditor.ScrollBars()) {
    case ssNone:
        return para::TScrollBars::None;
    case ssHorizontal:
        return para::TScrollBars::Horizontal;
    case ssVertical:
        return para::TScrollBars::Vertical;
    case ssBoth:
        break;
    }
    return para::TScrollBars::Both;
}

void TParaUiQt::SetScrollBars(para::TScrollBars bars) {
    switch (bars) {
    case para::TScrollBars::None:
        FEditor.SetScrollBars(ssNone);
        break;
    case para::TScrollBars::Horizontal:
        FEditor.SetScrollBars(ssHorizontal);
        break;
    case para::TScrollBars::Vertical:
        FEditor.SetScrollBars(ssVertical);
        break;
    case para::TScrollBars::Both:
        FEditor.SetScrollBars(ssBoth);
        break;
    }
}

void TParaUiQt::CharactersLeftOut(std::size_t count) {
    Beep();
    if (OnCharactersLeftOut) OnCharactersLeftOut(count);
}

} // namespace kolm::paraui
