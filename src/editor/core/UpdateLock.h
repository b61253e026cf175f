// The update lock for the length of a scope.
#pragma once

#include "REDaruCore.h"

namespace kolm {

// While a lock is held, changes paint nothing. Only the outermost lock unlocks: by default it then
// updates the scroll bars and repaints the whole view (EndUpdate); a quiet lock leaves the
// repainting to its edit, which repaints what it changed.
class TUpdateLock {
public:
    enum TRelease { Repaint, Quiet };

    explicit TUpdateLock(TREDaruCore& ed, TRelease release = Repaint)
        : FEd(&ed), FWasLocked(ed.UpdateLocked()), FRelease(release) {
        ed.BeginUpdate();
    }
    ~TUpdateLock() { Unlock(); }
    TUpdateLock(const TUpdateLock&) = delete;
    TUpdateLock& operator=(const TUpdateLock&) = delete;

    // Ends the lock before the end of the scope.
    void Unlock() {
        TREDaruCore* ed = FEd;
        FEd = nullptr;
        if (!ed || FWasLocked) return;
        if (FRelease == Repaint)
            ed->EndUpdate();
        else
            ed->SetUpdateLock(false);
    }

private:
    TREDaruCore* FEd;
    bool FWasLocked;
    TRelease FRelease;
};

} // namespace kolm
