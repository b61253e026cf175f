// An undo group for the length of a scope.
#pragma once

#include "RowStore.h"

namespace kolm {

// What the editor records while a group is open is undone as one step. A group opened while another
// is open joins it, so an edit made of other edits stays one step. Recording outside any group goes
// into the last group opened.
class TUndoGroup {
public:
    // open false makes a guard that does nothing, for edits that start a group only when asked.
    explicit TUndoGroup(TRowStore& rows, bool open = true) : FRows(open ? &rows : nullptr) {
        if (FRows) FRows->OpenUndoGroup();
    }
    // The last group opened again, as if it had stayed open (a sliced unfold's later slices).
    enum TRejoin { Rejoin };
    TUndoGroup(TRowStore& rows, TRejoin) : FRows(&rows) { FRows->RejoinUndoGroup(); }
    ~TUndoGroup() {
        if (FRows) FRows->CloseUndoGroup();
    }
    TUndoGroup(const TUndoGroup&) = delete;
    TUndoGroup& operator=(const TUndoGroup&) = delete;

private:
    TRowStore* FRows;
};

} // namespace kolm
