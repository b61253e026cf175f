// A copy of the document for its recovery file, taken a few rows at a time between the events of
// the window: the bytes a plain save writes, and the caret as a paragraph and a byte in it. The
// core is not to be touched by another thread, so the copy is made here, in slices; whoever drives
// it starts it again when the document changes before it is complete.
#pragma once

#include "RecoveryFile.h"

#include <editor/core/REDaruCore.h>

#include <cstdint>

namespace kolm::recovery {

class TRecoverySnapshot {
public:
    // A new copy from the first row; the caret is taken now.
    void Start(const TREDaruCore& ed);
    // Copies rows for about budgetNs nanoseconds (at least a few rows); true once the copy is complete.
    bool Step(const TREDaruCore& ed, std::int64_t budgetNs);
    bool Running() const { return FRunning; }
    void Cancel();
    // The copy (Text, CaretParagraph, CaretByte); the other fields are the caller's.
    TRecoveryRecord Take();

private:
    bool FRunning = false;
    int FNext = 0;
    TPoint FCaret{};               // row and byte in the row
    std::int64_t FParagraph = 0;   // paragraphs ended before FNext
    std::int64_t FInParagraph = 0; // bytes of FNext's paragraph before it
    TRecoveryRecord FRecord;
};

// The caret position (display column, row) of a paragraph and a byte in it, clamped to the document.
TPoint CaretOfParagraphByte(const TREDaruCore& ed, std::int64_t paragraph, std::int64_t byte);

} // namespace kolm::recovery
