// The caret, the selection and what the view shows: the state that edits and folds move along
// with the text, and the view they ask to repaint.
#pragma once

#include "SelArea.h"
#include "Types.h"
#include "ViewSink.h"

namespace kolm {

struct TViewState {
    TViewState() = default;
    TViewState(const TViewState&) = delete;
    TViewState& operator=(const TViewState&) = delete;

    TPoint FCaret;
    TSelArea FSel;
    int FTopRow = 0;
    int FLeftCol = 0;
    int FVisibleRowCount = 20;
    int FVisibleColCount = 80;
    bool FKeySelecting = false;
    bool FTrailSnapLeft = true;
    // While set, changes paint nothing (TUpdateLock holds it).
    bool FUpdateLock = false;
    IViewSink FNoView;
    IViewSink* FView = &FNoView;

    void UpdateCaret() { FView->UpdateCaret(); }
    void RepaintDirtyRows() {
        if (!FUpdateLock) FView->RepaintDirtyRows();
    }
    void RepaintAll() {
        if (!FUpdateLock) FView->RepaintAll();
    }
    void UpdateScrollBars() {
        if (!FUpdateLock) FView->UpdateScrollBars();
    }
};

} // namespace kolm
