// The main window's boxes, beep, hourglass and scroll bars for the paragraph commands and the edit
// commands, on Qt. The boxes are the window's message boxes, which tests answer without a modal loop.
#pragma once

#include <app/para/ParaUi.h>
#include <editor/REDaru.h>
#include <editor/BusyCursor.h>
#include <platform/MessageBoxes.h>

#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace kolm::paraui {

// UTF-8 text with CR LF line breaks (the commands' fixed texts) as a QString for a widget.
QString BoxText(const std::string& utf8);

class TParaUiQt : public para::IParaUi {
public:
    // Boxes open over dialogParent; nullptr: the editor's top-level window.
    TParaUiQt(TREDaru& editor, IMessageBoxes& boxes, QWidget* dialogParent = nullptr);
    ~TParaUiQt() override;
    TParaUiQt(const TParaUiQt&) = delete;
    TParaUiQt& operator=(const TParaUiQt&) = delete;

    // After the beep for characters left out of typed text (the window's status bar).
    std::function<void(std::size_t count)> OnCharactersLeftOut;

    // ---- IParaUi ----
    bool Ask(const std::string& text) override;
    std::optional<std::string> Input(const std::string& caption, const std::string& prompt,
                                     const std::string& defaultText) override;
    void Message(const std::string& text) override;
    void Beep() override;
    void BeginBusy() override;
    void EndBusy() override;
    para::TScrollBars ScrollBars() const override;
    void SetScrollBars(para::TScrollBars bars) override;
    void CharactersLeftOut(std::size_t count) override;

    // An information box with OK (results and not-found notices).
    void Information(const std::string& text);

    // Hourglass levels this object holds; the cursor is normal again at 0.
    int BusyDepth() const { return FBusy.Depth(); }
    QWidget* DialogParent() const;
    IMessageBoxes& Boxes() { return FBoxes; }

private:
    TREDaru& FEditor;
    IMessageBoxes& FBoxes;
    QWidget* FDialogParent;
    TBusyCursorDepth FBusy;
};

} // namespace kolm::paraui
