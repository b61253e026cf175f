// The recorded pages of one print or preview run: each page a list of draw items in printer pixels
// relative to the printable area. Row texts stay in the caller's line list and are referenced by
// line, offset and length, so a page costs a few dozen bytes a row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kolm::print {

enum THeaderAlign { haNone, haLeft, haCenter, haRight };

struct TDrawItem {
    enum TKind : std::uint8_t {
        Row,  // Value: the line's index; Offset and Length: the bytes of the row; Number: its line
              // number (0: none), printed with ":" right-aligned in the strip left of the row
        Band, // Value: index into TPage::Texts (UTF-8), placed by Align
    };
    TKind Kind = Row;
    std::uint8_t Align = haLeft;
    std::int32_t X = 0, Y = 0, W = 0, H = 0;
    std::uint32_t Value = 0;
    std::uint32_t Offset = 0, Length = 0;
    std::uint32_t Number = 0;
};

struct TPage {
    std::vector<TDrawItem> Items;
    std::vector<std::string> Texts;
};

class TMetaFileList {
public:
    // The lines the rows refer to; they must outlive the list.
    explicit TMetaFileList(const std::vector<std::string>* lines = nullptr) : FLines(lines) {}

    TPage& AddPage() { return FPages.emplace_back(); }
    const TPage& Pages(int index) const { return FPages[std::size_t(index)]; }
    int Count() const { return int(FPages.size()); }
    void Clear() { FPages.clear(); }
    const std::vector<std::string>* Lines() const { return FLines; }
    // The width of the line-number strip left of every numbered row.
    int StripWidth() const { return FStripWidth; }
    void SetStripWidth(int w) { FStripWidth = w; }
    void SetLines(const std::vector<std::string>* lines) { FLines = lines; }
    // Bytes held by the pages (their items and texts), for the memory benchmark.
    std::size_t MemoryUse() const;

private:
    const std::vector<std::string>* FLines;
    std::vector<TPage> FPages;
    int FStripWidth = 0;
};

} // namespace kolm::print
