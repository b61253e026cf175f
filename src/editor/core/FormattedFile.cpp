// Reading and writing the header and blocks of the control's own formatted file.
#include "FormattedFile.h"

#include "Types.h"

#include <cstring>

namespace kolm {

namespace {

// Builds the value from its highest byte down, so the bytes 0C 01 00 00 give 268 whatever the
// machine's byte order. The caller must make sure that four bytes exist at `at`.
std::int32_t Get32(std::string_view s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(s[at + std::size_t(i)]);
    return std::int32_t(v);
}

void Put32(std::string& s, std::size_t at, std::int32_t value) {
    const auto v = std::uint32_t(value);
    for (int i = 0; i < 4; ++i)
        s[at + std::size_t(i)] = char(v >> (8 * i));
}

} // namespace

void ReadFormatted(std::string_view image, const std::function<void(std::string_view, TRowAttr)>& addRow) {
    const std::size_t size = image.size();
    if (size < FormattedHeaderSize) return;
    const std::int64_t total = Get32(image, 0);
    // The sign is tested first because the cast would turn a negative size into a huge positive
    // one.
    if (total < 0 || std::uint64_t(total) != size) return;
    const std::int64_t attrOffset = Get32(image, 4);
    const std::int64_t count = Get32(image, 8);
    if (count <= 0) return;
    const bool attrsValid =
        attrOffset >= std::int64_t(FormattedHeaderSize) && std::uint64_t(attrOffset) <= size;
    // Without a usable record offset the text may run to the image's end, and every row keeps a
    // default record.
    const std::size_t textEnd = attrsValid ? std::size_t(attrOffset) : size;

    // An empty row is held back until the next row shows it was not the last.
    bool heldEmpty = false;
    TRowAttr heldAttr;
    auto put = [&](std::string_view text, const TRowAttr& attr) {
        // Only the latest empty row is held, and a later row with text drops it: "a", "", "b"
        // comes out as "a", "b", while "a", "" keeps both.
        if (text.empty()) {
            heldEmpty = true;
            heldAttr = attr;
            return;
        }
        heldEmpty = false;
        addRow(text, attr);
    };

    std::size_t pos = FormattedHeaderSize;
    for (std::int64_t i = 0; i < count && pos < textEnd; ++i) {
        const char* base = image.data() + pos;
        const void* lf = std::memchr(base, LF, textEnd - pos);
        const std::size_t len = lf ? std::size_t(static_cast<const char*>(lf) - base) : textEnd - pos;
        std::string_view text(base, len);
        // Steps over the LF as well. A last row without one leaves pos at textEnd + 1, which ends
        // the loop.
        pos += len + 1;

        TRowAttr attr;
        const std::uint64_t at = std::uint64_t(attrOffset) + std::uint64_t(i) * TRowAttr::FileSize;
        // The whole record must fit: with records from 300, row 2 starts at 340 and needs an image
        // of at least 360 bytes.
        if (attrsValid && at + TRowAttr::FileSize <= size)
            attr = TRowAttr::FromBytes(reinterpret_cast<const std::uint8_t*>(image.data() + at));

        // Only the last byte of a row may be a CR: split a damaged row after each CR.
        for (std::size_t cr; (cr = text.find(CR)) != std::string_view::npos && cr + 1 < text.size();) {
            put(text.substr(0, cr + 1), attr);
            text.remove_prefix(cr + 1);
        }
        put(text, attr);
    }
    if (heldEmpty) addRow(std::string_view(), heldAttr);
}

void PutFormattedHeader(std::string& image, const TFormattedHeader& h) {
    std::memset(image.data(), 0, FormattedHeaderSize);
    Put32(image, 0, h.Size);
    Put32(image, 4, h.AttrOffset);
    Put32(image, 8, h.RowCount);
}

} // namespace kolm
