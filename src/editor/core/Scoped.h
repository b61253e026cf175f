// Scope guards: a variable set for the length of a scope, and an action run on every way out of one.
#pragma once

#include <utility>

namespace kolm {

template <typename T> class Scoped {
public:
    Scoped(T& ref, T value) : FRef(ref), FSaved(ref) { ref = value; }
    ~Scoped() { FRef = FSaved; }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

private:
    T& FRef;
    T FSaved;
};

// For state that is set through calls rather than held in a variable of our own.
template <typename F> class TOnExit {
public:
    explicit TOnExit(F action) : FAction(std::move(action)) {}
    ~TOnExit() { FAction(); }
    TOnExit(const TOnExit&) = delete;
    TOnExit& operator=(const TOnExit&) = delete;

private:
    F FAction;
};

} // namespace kolm
