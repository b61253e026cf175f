// An undo group for the length of a scope.
#pragma once

#include "REDaruCore.h"

namespace kolm {

// What the editor records while a group is open is undone as one step. A group opened while another
// is open joins it, so an edit made of other edits stays one step. Recording outside any group goes
// into the last group opened.
class TUndoGroup {
public:
    // open false makes a guard that does nothing, for edits that start a group only when asked.
    explicit TUndoGroup(TREDaruCore& ed, bool open = true) : FEd(open ? &ed : nullptr) {
        if (FEd && FEd->FUndoGroupDepth++ == 0) ++FEd->FUndoGroup;
    }
    ~TUndoGroup() {
        if (FEd) --FEd->FUndoGroupDepth;
    }
    TUndoGroup(const TUndoGroup&) = delete;
    TUndoGroup& operator=(const TUndoGroup&) = delete;

private:
    TREDaruCore* FEd;
};

} // namespace kolm
