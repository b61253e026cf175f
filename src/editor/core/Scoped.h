// Sets a variable for the length of a scope and restores it on every way out.
#pragma once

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

} // namespace kolm
