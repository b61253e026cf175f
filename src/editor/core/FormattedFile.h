// The control's own file: a 268-byte header (total size, offset of the record block, row count, 256
// reserved bytes; little-endian), each row's text followed by LF, then one 20-byte record per row.
#pragma once

#include "RowAttr.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kolm {

constexpr std::size_t FormattedHeaderSize = 268;

struct TFormattedHeader {
    std::int32_t Size = 0;
    std::int32_t AttrOffset = 0;
    std::int32_t RowCount = 0;
};

// Reads the rows of a formatted image, in order, as addRow(text, record). A header whose size field
// differs from the image size gives no row. Damaged images never read past their end: rows stop where
// the text block does, records that lie outside the image stay zero, and rows come out in the store's
// shape (a CR inside a row splits it, an empty row is passed on only as the last one).
void ReadFormatted(std::string_view image, const std::function<void(std::string_view, TRowAttr)>& addRow);

// Writes the header into the first FormattedHeaderSize bytes of image (which must hold them).
void PutFormattedHeader(std::string& image, const TFormattedHeader& h);

} // namespace kolm
