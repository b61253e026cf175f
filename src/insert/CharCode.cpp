// The character-code command's rule.
#include "insert/CharCode.h"

#include <cstdint>

namespace kolm::insert {

// Builds a number digit by digit, giving up at the first character that is no hexadecimal digit,
// then splits it into bytes.
std::string CharCodeBytes(std::string_view answer) {
    if (!answer.empty() && answer.front() == '$') answer.remove_prefix(1);
    if (answer.empty()) return {};
    std::uint64_t value = 0;
    for (const char c : answer) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return {};
        value = value * 16 + std::uint64_t(digit);
        // Checked at each digit, so a long answer cannot overflow the 64 bits.
        if (value > 0x7FFFFFFF) return {};
    }
    std::string bytes;
    // For 82A0, A0 goes in first and 82 then before it; 0 skips the loop.
    for (; value > 0; value >>= 8)
        bytes.insert(bytes.begin(), char(value & 0xFF));
    return bytes;
}

} // namespace kolm::insert
