/*
 * Keeps a copy of rows as byte counts and runs of records, and later cuts the same rows out of a
 * clipboard text. Add fills both vectors row by row. A text must pass Fits before a TReader walks
 * it, because Next checks no bounds and may be called at most Count() times.
 */
#include "RowClip.h"

#include "Types.h"

namespace kolm {

void TRowClip::Clear() {
    // Fresh vectors: clearing would keep the memory of a large copy.
    FBytes = std::vector<std::uint64_t>();
    FLooks = std::vector<std::pair<std::size_t, TRowAttr>>();
}

bool TRowClip::Add(std::string_view row, const TRowAttr& attr) {
    const bool endsCR = EndsWithCR(row);
    const std::string_view body = endsCR ? row.substr(0, row.size() - 1) : row;
    if (body.find_first_of("\r\n") != std::string_view::npos) {
        Clear();
        return false;
    }
    // A row of "ab" and a final CR is stored as 5, plain "ab" as 4.
    FBytes.push_back(std::uint64_t(body.size()) * 2 + (endsCR ? 1 : 0));
    if (!FLooks.empty() && FLooks.back().second.SameLook(attr))
        ++FLooks.back().first;
    else
        FLooks.emplace_back(1, attr);
    return true;
}

bool TRowClip::Fits(std::string_view text) const {
    std::uint64_t want = 0;
    for (const std::uint64_t b : FBytes)
        want += b / 2;
    std::uint64_t have = 0;
    for (const char c : text)
        have += c != CR && c != LF;
    return !FBytes.empty() && have == want;
}

void TRowClip::TReader::Next(std::string& row, TRowAttr& attr) {
    const std::uint64_t b = FClip.FBytes[FRow++];
    row.clear();
    // Breaks in the text are skipped wherever they stand; the row's own CR comes back from the low
    // bit of its count.
    for (std::uint64_t n = b / 2; n > 0; ++FAt) {
        const char c = FText[FAt];
        if (c == CR || c == LF) continue;
        row.push_back(c);
        --n;
    }
    if (b % 2) row.push_back(CR);
    // FRun is advanced as a run is entered, so the current run is FRun - 1.
    if (FLeft == 0) FLeft = FClip.FLooks[FRun++].first;
    --FLeft;
    attr = FClip.FLooks[FRun - 1].second;
}

} // namespace kolm
