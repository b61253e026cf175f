// The sum of numbers over display rows.
#include "Sum.h"

#include <app/para/ParaText.h>

#include <algorithm>
#include <string_view>

namespace kolm::app {

// Adds up one number per display row and reports either the sum or the reason a row was refused.
// SumRows first narrows the selection to a range of rows, then checks and parses them from the
// top. The first refused row ends the work, and Sum then holds only the rows before it, so callers
// must look at Status first.
const char* const SumCaption = "数値の和";
const char* const TooManyDecimalsText = "小数点以下の桁数が多すぎます。小数点以下 10 桁未満にしてください。";
const char* const NotANumberText = "数値以外の文字が含まれています。";

TSumResult SumRows(const TREDaruCore& ed) {
    const TSelArea& sel = ed.SelArea();
    const int lastRow = ed.RowCount() - 1;
    int first = 0;
    int last = lastRow;
    if (sel.HasSel()) {
        first = sel.SelStart().Y;
        last = sel.SelEnd().Y;
        if (sel.SelEnd().X == 0) --last;
    } else if (sel.HasRowSel()) {
        first = sel.FirstRow();
        last = sel.LastRow();
    }
    first = std::clamp(first, 0, lastRow);
    // Not raised to `first`: when `last` falls below it, the loop does not run and the sum is 0.
    last = std::min(last, lastRow);
    if (last > 0 && last >= first && ed.Rows(last).empty()) --last;

    TSumResult result;
    for (int r = first; r <= last; ++r) {
        std::string_view text = ed.Rows(r);
        if (!text.empty() && text.back() == CR) text.remove_suffix(1);
        const std::size_t point = text.find('.');
        // Checked before parsing and after the CR is removed, which would otherwise count as a
        // decimal: "1.123456789" has 9 and passes, one more digit is refused.
        if (point != std::string_view::npos && text.size() - point - 1 >= 10) {
            result.Status = TSumStatus::TooManyDecimals;
            return result;
        }
        if (text.empty()) continue;
        const auto v = para::ParseNumber(text);
        if (!v) {
            result.Status = TSumStatus::NotANumber;
            return result;
        }
        result.Sum += *v;
    }
    return result;
}

std::string SumText(long double sum) {
    return para::FormatGeneral(sum);
}

} // namespace kolm::app
