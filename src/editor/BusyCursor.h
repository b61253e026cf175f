// The hourglass cursor for the length of a scope, and for calls that begin and end it in turn.
#pragma once

#include <optional>

namespace kolm {

// Restored on every path; guards nest. `showNow` lets the window system see the cursor before a long
// operation starts (the request would otherwise wait for the event loop).
class TBusyCursor {
public:
    explicit TBusyCursor(bool showNow = false);
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

// The hourglass of a command port whose callers say Begin and End: the cursor is normal again after
// the outermost End, and when the object goes, whatever a command left begun.
class TBusyCursorDepth {
public:
    void Begin() {
        if (FDepth++ == 0) FCursor.emplace();
    }
    void End() {
        if (FDepth > 0 && --FDepth == 0) FCursor.reset();
    }
    int Depth() const { return FDepth; }

private:
    int FDepth = 0;
    std::optional<TBusyCursor> FCursor;
};

} // namespace kolm
