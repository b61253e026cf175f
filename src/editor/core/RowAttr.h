// Per-row attribute record, per-byte colour list and the list of row records.
#pragma once

#include "GapVector.h"
#include "Types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace kolm {

// Colour of one byte of a row; Active bytes are drawn with this entry and form a highlighted run.
struct TColAttr {
    TColor Color = 0;
    TFontStyles Style = 0;
    std::uint8_t Active = 0;
    friend bool operator==(const TColAttr&, const TColAttr&) = default;
};

// One entry per byte of a row, created zeroed; asking for an entry past the end grows the list.
class TColAttrList {
public:
    explicit TColAttrList(std::size_t count = 0) : FItems(count) {}
    std::size_t Count() const { return FItems.size(); }
    TColAttr& operator[](std::size_t i) {
        if (i >= FItems.size())
            FItems.resize(i + 1);
        return FItems[i];
    }
    // Read access that does not grow: a missing entry reads as zero.
    TColAttr Get(std::size_t i) const { return i < FItems.size() ? FItems[i] : TColAttr{}; }
    void InsertZeroed(std::size_t pos, std::size_t k);
    void Remove(std::size_t pos, std::size_t k);
    void ClearActive();
    std::vector<TColAttr>& Items() { return FItems; }

private:
    std::vector<TColAttr> FItems;
};

// The 20-byte record of a row. Copies never share the per-byte list: a copy has ColAttr none,
// which is what every copy the control makes (new rows, undo records, the row clipboard) wants.
struct TRowAttr {
    static constexpr std::size_t FileSize = 20;

    TColor Color = 0;
    TColor BkColor = 0;
    std::int16_t Indent = 0;
    std::int16_t WrapPos = 0;
    TFontStyles Style = 0;
    std::uint8_t Dirty = 0;
    std::unique_ptr<TColAttrList> ColAttr;

    TRowAttr() = default;
    TRowAttr(const TRowAttr& o) { CopyFields(o); }
    TRowAttr& operator=(const TRowAttr& o) {
        if (this != &o) {
            CopyFields(o);
            ColAttr.reset();
        }
        return *this;
    }
    TRowAttr(TRowAttr&&) noexcept = default;
    TRowAttr& operator=(TRowAttr&&) noexcept = default;

    // Field equality, ignoring Dirty and the per-byte list.
    bool SameLook(const TRowAttr& o) const {
        return Color == o.Color && BkColor == o.BkColor && Indent == o.Indent && WrapPos == o.WrapPos &&
               Style == o.Style;
    }

    // Fixed little-endian file layout; the list field is written as 0 and ignored on reading.
    std::array<std::uint8_t, FileSize> ToBytes() const;
    static TRowAttr FromBytes(const std::uint8_t* p);

private:
    void CopyFields(const TRowAttr& o) {
        Color = o.Color;
        BkColor = o.BkColor;
        Indent = o.Indent;
        WrapPos = o.WrapPos;
        Style = o.Style;
        Dirty = o.Dirty;
    }
};

// A record is plain values and the address of its per-byte list, which refers to nothing inside
// the record: its bytes copied elsewhere are the same record. So the list of millions of records
// grows and moves its gap as bytes.
static_assert(std::is_trivially_copyable_v<TColor> && std::is_trivially_copyable_v<TFontStyles>);
static_assert(sizeof(std::unique_ptr<TColAttrList>) == sizeof(TColAttrList*));
template <> inline constexpr bool RelocatableByBytes<TRowAttr> = true;

// Records of all rows, at the rows' indexes. Asking for a record past the end grows the list with
// zeroed records (they carry no meaning until a row takes them).
class TAttrList {
public:
    std::size_t Count() const { return FItems.size(); }
    TRowAttr& operator[](std::size_t i) {
        if (i >= FItems.size()) GrowTo(i + 1);
        return FItems[i];
    }
    const TRowAttr& At(std::size_t i) const { return FItems[i]; }
    void Insert(std::size_t i, TRowAttr attr) {
        while (i > FItems.size())
            FItems.push_back(TRowAttr());
        FItems.insert(i, std::move(attr));
    }
    void Remove(std::size_t i) {
        if (i < FItems.size())
            FItems.erase(i);
    }
    void Reserve(std::size_t n) { FItems.reserve(n); }

private:
    void GrowTo(std::size_t n);
    GapVector<TRowAttr> FItems;
};

} // namespace kolm
