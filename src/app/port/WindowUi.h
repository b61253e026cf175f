// What every command family of the window's logic asks of the main window: the beep and the
// hourglass. The find and replace port and the paragraph commands' port each add their own boxes.
#pragma once

namespace kolm::app {

class IWindowUi {
public:
    virtual ~IWindowUi() = default;
    virtual void Beep() {}
    // The hourglass cursor. Calls nest: the cursor is normal again after the outermost EndBusy.
    virtual void BeginBusy() {}
    virtual void EndBusy() {}
};

// The hourglass for one scope, restored on every path.
class TBusyGuard {
public:
    explicit TBusyGuard(IWindowUi& ui) : FUi(ui) { ui.BeginBusy(); }
    ~TBusyGuard() { FUi.EndBusy(); }
    TBusyGuard(const TBusyGuard&) = delete;
    TBusyGuard& operator=(const TBusyGuard&) = delete;

private:
    IWindowUi& FUi;
};

} // namespace kolm::app
