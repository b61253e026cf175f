#include "FoldLine.h"

#include <cmath>

namespace kolm::print {

std::string ClassifyBytes(std::string_view s) {
    std::string out(s.size(), '1');
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t len = cp932::CharLenAt(s, i);
        if (len == 2) {
            out[i] = '4';
            out[i + 1] = '5';
        } else if (static_cast<unsigned char>(s[i]) <= 32) {
            out[i] = '2';
        }
        i += len;
    }
    return out;
}

namespace {

// The row being built from the start of the remaining text: its characters' lengths and the width
// of each prefix, so that growing and shrinking never measure a byte twice.
struct TRowBuild {
    std::vector<std::uint8_t> lens;
    std::vector<double> widths; // widths[k]: width of the first k characters
    std::size_t bytes = 0;

    void Reset() {
        lens.clear();
        widths.assign(1, 0.0);
        bytes = 0;
    }
    double Width() const { return widths.back(); }
    void Add(std::uint8_t len, double advance) {
        lens.push_back(len);
        widths.push_back(widths.back() + advance);
        bytes += len;
    }
    void Drop() {
        bytes -= lens.back();
        lens.pop_back();
        widths.pop_back();
    }
};

} // namespace

void FoldLine(std::string_view line, ITextMeasure& measure, double d, std::vector<TRowSpan>& rows) {
    rows.clear();
    const double whole = TextWidth(measure, line);
    if (whole <= d || line.size() <= 1) {
        rows.push_back({0, std::uint32_t(line.size())});
        return;
    }
    // The estimate of a row's length, once per line; at least one character.
    const double parts = d > 0 ? std::ceil(whole / d) : double(line.size());
    const std::size_t estimate = parts >= double(line.size()) ? 1 : std::size_t(double(line.size()) / parts);

    static thread_local TRowBuild row;
    std::size_t start = 0;
    while (start < line.size()) {
        const std::string_view rest = line.substr(start);
        row.Reset();
        auto addNext = [&] {
            std::size_t len = 0;
            const unsigned code = CharCodeAt(rest, row.bytes, len);
            row.Add(std::uint8_t(len), measure.Advance(code));
        };
        // Whole characters up to the estimate (a double-byte character across it stays out).
        const std::size_t target = std::min(estimate, rest.size());
        while (row.bytes < rest.size() && row.bytes + cp932::CharLenAt(rest, row.bytes) <= target)
            addNext();
        if (row.lens.empty()) addNext();
        while (row.bytes < rest.size() && row.Width() < d)
            addNext();
        while (row.lens.size() > 1 && row.Width() > d)
            row.Drop();
        std::size_t take = row.bytes;
        // Word wrap: end just after the last blank of the row, when it has one.
        if (take < rest.size() && static_cast<unsigned char>(rest[take - 1]) > 32) {
            std::size_t end = take;
            for (std::size_t k = row.lens.size(); k-- > 0;) {
                const std::size_t charStart = end - row.lens[k];
                if (row.lens[k] == 1 && static_cast<unsigned char>(rest[charStart]) <= 32) break;
                end = charStart;
            }
            if (end > 0) take = end;
        }
        rows.push_back({std::uint32_t(start), std::uint32_t(take)});
        start += take;
    }
}

} // namespace kolm::print
