// Copying the document in slices, and finding the caret of a recovered one.
#include "RecoverySnapshot.h"

#include <algorithm>
#include <chrono>

namespace kolm::recovery {

namespace {
// Rows between two looks at the clock.
constexpr int kRowsPerCheck = 512;
} // namespace

// Drops what an earlier run had copied. The caret is kept as a row and a byte in it, clamped to
// the document, because Step needs a row to stop counting at.
void TRecoverySnapshot::Start(const TREDaruCore& ed) {
    FRunning = true;
    FNext = 0;
    FParagraph = 0;
    FInParagraph = 0;
    const TPoint c = ed.CaretPos();
    const int row = std::clamp(c.Y, 0, ed.RowCount() - 1);
    FCaret = {std::clamp(ed.CaretPosToTextPos({c.X, row}), 0, int(ed.Rows(row).size())), row};
    FRecord = TRecoveryRecord();
}

void TRecoverySnapshot::Cancel() {
    FRunning = false;
}

bool TRecoverySnapshot::Step(const TREDaruCore& ed, std::int64_t budgetNs) {
    if (!FRunning) return false;
    const auto start = std::chrono::steady_clock::now();
    const int rows = ed.RowCount();
    if (FNext == 0) FRecord.Text.reserve(ed.TextBytes() + std::size_t(rows));
    while (FNext < rows) {
        const int end = std::min(rows, FNext + kRowsPerCheck);
        // Counts only up to the caret's row; both counters carry over between slices. With rows
        // "abc", "de"+CR, "fgh" and the caret at byte 1 of the last, row 0 adds 3, row 1 starts
        // paragraph 1 at byte 0, and the caret is saved as paragraph 1, byte 1.
        for (int r = FNext; r < end && r <= FCaret.Y; ++r) {
            if (r == FCaret.Y) {
                FRecord.CaretParagraph = FParagraph;
                FRecord.CaretByte = FInParagraph + FCaret.X;
            } else if (ed.EndsWithCR(r)) {
                ++FParagraph;
                FInParagraph = 0;
            } else {
                FInParagraph += std::int64_t(ed.Rows(r).size());
            }
        }
        ed.SavePlainRows(FNext, end, FRecord.Text);
        FNext = end;
        // Checked after the rows are copied, so even a budget of 0 moves on by up to 512 rows.
        if (std::chrono::steady_clock::now() - start >= std::chrono::nanoseconds(budgetNs)) break;
    }
    return FNext >= rows;
}

TRecoveryRecord TRecoverySnapshot::Take() {
    FRunning = false;
    return std::move(FRecord);
}

TPoint CaretOfParagraphByte(const TREDaruCore& ed, std::int64_t paragraph, std::int64_t byte) {
    const int rows = ed.RowCount();
    int r = 0;
    for (std::int64_t p = 0; p < paragraph && r + 1 < rows; ++r)
        if (ed.EndsWithCR(r)) ++p;
    // Through the paragraph's rows to the one that holds the byte; the caret never stands on a CR
    // beyond the row's text.
    while (r + 1 < rows && !ed.EndsWithCR(r) && byte >= std::int64_t(ed.Rows(r).size())) {
        byte -= std::int64_t(ed.Rows(r).size());
        ++r;
    }
    const std::string_view row = ed.Rows(r);
    const std::int64_t limit = std::int64_t(row.size()) - (ed.EndsWithCR(r) ? 1 : 0);
    const int x = int(std::clamp<std::int64_t>(byte, 0, std::max<std::int64_t>(limit, 0)));
    return ed.TextPosToCaretPos({x, r});
}

} // namespace kolm::recovery
