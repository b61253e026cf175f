// What the core asks of the view that shows it: repainting, scroll bars and the caret. The widget
// implements it; without a view every call does nothing.
#pragma once

namespace kolm {

class IViewSink {
public:
    virtual ~IViewSink() = default;
    virtual void RepaintAll() {}
    virtual void RepaintDirtyRows() {}
    virtual void UpdateScrollBars() {}
    virtual void UpdateCaret() {}
    virtual void CaretShown(bool) {}
};

} // namespace kolm
