// Per-byte colour list maintenance and the row record's file layout.
#include "RowAttr.h"

#include <algorithm>
#include <cstring>

namespace kolm {

void TColAttrList::InsertZeroed(std::size_t pos, std::size_t k) {
    // A position past the end is first padded with zeroed entries, so that the insertion point
    // exists: with 3 entries, pos 5 and k 2 give 7.
    if (pos > FItems.size())
        FItems.resize(pos);
    FItems.insert(FItems.begin() + pos, k, TColAttr{});
}

void TColAttrList::Remove(std::size_t pos, std::size_t k) {
    if (pos >= FItems.size())
        return;
    // The range is cut at the list's end, since the list may be shorter than its row; entries that
    // were never created need no removal.
    std::size_t end = std::min(FItems.size(), pos + k);
    FItems.erase(FItems.begin() + pos, FItems.begin() + end);
}

void TColAttrList::ClearActive() {
    for (auto& e : FItems)
        e.Active = 0;
}

namespace {
void Put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}
void Put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
std::uint32_t Get32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t Get16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
} // namespace

// The buffer starts zeroed, so bytes 10, 11 and 16 to 19, which no field fills, are written as 0.
// An Indent of 300 (0x012C) becomes 2C 01 at bytes 8 and 9.
std::array<std::uint8_t, TRowAttr::FileSize> TRowAttr::ToBytes() const {
    std::array<std::uint8_t, FileSize> b{};
    Put32(&b[0], std::uint32_t(Color));
    Put32(&b[4], std::uint32_t(BkColor));
    Put16(&b[8], std::uint16_t(Indent));
    Put16(&b[12], std::uint16_t(WrapPos));
    b[14] = Style;
    b[15] = Dirty;
    return b;
}

// Indent and WrapPos pass through std::int16_t so that negative values survive: FE FF reads back
// as -2.
TRowAttr TRowAttr::FromBytes(const std::uint8_t* p) {
    TRowAttr a;
    a.Color = TColor(Get32(p));
    a.BkColor = TColor(Get32(p + 4));
    a.Indent = std::int16_t(Get16(p + 8));
    a.WrapPos = std::int16_t(Get16(p + 12));
    a.Style = p[14];
    a.Dirty = p[15];
    return a;
}

void TAttrList::GrowTo(std::size_t n) {
    while (FItems.size() < n)
        FItems.push_back(TRowAttr());
}

} // namespace kolm
