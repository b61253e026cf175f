// Boxes, beep, hourglass and scroll bars of the paragraph and edit commands on Qt.
#include "ParaUiQt.h"

namespace kolm::paraui {

// Adapts the commands' interface to Qt. Box texts go from UTF-8 through BoxText, which turns CR LF
// into LF, to the injected message boxes; typed text comes back as UTF-8, and scroll bar settings
// are mapped between the editor's enum and the commands' one. The editor and the boxes are held by
// reference, so both must outlive this object. Busy calls go to one depth counter, so each
// BeginBusy needs its EndBusy.
QString BoxText(const std::string& utf8) {
    QString s = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

TParaUiQt::TParaUiQt(TREDaru& editor, IMessageBoxes& boxes, QWidget* dialogParent)
    : FEditor(editor), FBoxes(boxes), FDialogParent(dialogParent) {}

TParaUiQt::~TParaUiQt() = default;

// The editor's window is looked up at each call, so an editor moved to another top-level window
// still gets its boxes over the right one.
QWidget* TParaUiQt::DialogParent() const {
    return FDialogParent ? FDialogParent : FEditor.window();
}

bool TParaUiQt::Ask(const std::string& text) {
    return FBoxes.AskYesNo(DialogParent(), BoxText(text));
}

std::optional<std::string> TParaUiQt::Input(const std::string& caption, const std::string& prompt,
                                            const std::string& defaultText) {
    const std::optional<QString> typed =
        FBoxes.Input(DialogParent(), BoxText(caption), BoxText(prompt), BoxText(defaultText));
    // No value is passed on as such, so the caller can tell it from an empty entry.
    if (!typed) return std::nullopt;
    // The interface carries UTF-8; the commands convert it to the document's code page and count
    // what it cannot hold.
    const QByteArray u = typed->toUtf8();
    return std::string(u.constData(), std::size_t(u.size()));
}

void TParaUiQt::Message(const std::string& text) {
    FBoxes.Warning(DialogParent(), BoxText(text));
}

void TParaUiQt::Information(const std::string& text) {
    FBoxes.Information(DialogParent(), BoxText(text));
}

void TParaUiQt::Beep() {
    FBoxes.Beep();
}

void TParaUiQt::BeginBusy() {
    FBusy.Begin();
}

void TParaUiQt::EndBusy() {
    FBusy.End();
}

para::TScrollBars TParaUiQt::ScrollBars() const {
    switch (FEditor.ScrollBars()) {
    case ssNone:
        return para::TScrollBars::None;
    case ssHorizontal:
        return para::TScrollBars::Horizontal;
    case ssVertical:
        return para::TScrollBars::Vertical;
    // Shares the return after the switch, which also covers a value outside the four cases.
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
