// What the paragraph commands and the fold-mode switches ask of the main window: its question,
// input and message boxes, the beep, the hourglass and the editor's scroll bars. Texts cross this
// interface as UTF-8 (line breaks in the fixed texts are CR LF); the window converts them for its
// widgets, and the paragraph commands convert typed text to the document's code page.
#pragma once

#include <app/port/WindowUi.h>

#include <cstddef>
#include <optional>
#include <string>

namespace kolm::para {

enum class TScrollBars { None, Horizontal, Vertical, Both };

class IParaUi : public app::IWindowUi {
public:
    // A Yes/No confirmation; true for Yes.
    virtual bool Ask(const std::string& text) = 0;
    // A one-line input box; nullopt when cancelled.
    virtual std::optional<std::string> Input(const std::string& caption, const std::string& prompt,
                                             const std::string& defaultText) = 0;
    // A warning box with OK (rejected input).
    virtual void Message(const std::string& text) = 0;

    // The editor's scroll bars, switched off while the whole document is joined or re-folded.
    virtual TScrollBars ScrollBars() const { return TScrollBars::Both; }
    virtual void SetScrollBars(TScrollBars) {}

    // Characters of an input that code page 932 cannot hold were left out of the document
    // (the window beeps and says how many in the status bar).
    virtual void CharactersLeftOut(std::size_t) {}
};

// Scroll bars off for one scope, then back as they were.
class TNoScrollBars {
public:
    explicit TNoScrollBars(IParaUi& ui) : FUi(ui), FSaved(ui.ScrollBars()) {
        ui.SetScrollBars(TScrollBars::None);
    }
    ~TNoScrollBars() { FUi.SetScrollBars(FSaved); }
    TNoScrollBars(const TNoScrollBars&) = delete;
    TNoScrollBars& operator=(const TNoScrollBars&) = delete;

private:
    IParaUi& FUi;
    TScrollBars FSaved;
};

} // namespace kolm::para
