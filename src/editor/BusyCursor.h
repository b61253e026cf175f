// The hourglass cursor for the length of a scope.
#pragma once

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

} // namespace kolm
