// Character boundaries in code page 932 strings, found by scanning back over lead-range runs.
#include "cp932/ByteClass.h"

namespace cp932 {

ByteType ByteTypeAt(std::string_view s, size_t i) {
    if (IsTrailByte(s, i)) return ByteType::Trail;
    return CharLenAt(s, i) == 2 ? ByteType::Lead : ByteType::Single;
}

size_t CharStartAt(std::string_view s, size_t i) {
    if (i >= s.size()) return i;
    return IsTrailByte(s, i) ? i - 1 : i;
}

std::string_view CharAt(std::string_view s, size_t i) {
    if (i >= s.size()) return {};
    const size_t start = CharStartAt(s, i);
    return s.substr(start, CharLenAt(s, start));
}

std::string_view CharBefore(std::string_view s, size_t i) {
    if (i == 0 || s.empty()) return {};
    return CharAt(s, (i > s.size() ? s.size() : i) - 1);
}

} // namespace cp932
