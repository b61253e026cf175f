// Text rules of the paragraph commands on one row.
#include "ParaText.h"

#include <cp932/ByteClass.h>
#include <cp932/Convert.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>

namespace kolm::para {

namespace {

constexpr char kCR = '\r';

bool IsFullWidthSpaceAt(std::string_view s, std::size_t i) {
    return i + 1 < s.size() && static_cast<unsigned char>(s[i]) == 0x81 && s[i + 1] == 0x40;
}

// Where the trailing spaces before `end` begin. A 0x81 0x40 pair counts only when its 0x40 really
// is a trail byte: after a lead-range trail byte the 0x40 can be an ASCII "@".
std::size_t TrailingSpacesStart(std::string_view s, std::size_t end) {
    while (end > 0) {
        if (s[end - 1] == ' ') {
            --end;
        } else if (end >= 2 && s[end - 1] == 0x40 && static_cast<unsigned char>(s[end - 2]) == 0x81 &&
                   cp932::IsTrailByte(s, end - 1)) {
            end -= 2;
        } else {
            break;
        }
    }
    return end;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The C locale's conversion, so a process locale with a decimal comma changes nothing.
locale_t CLocale() {
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return loc;
}

} // namespace

std::string TrimLeadingSpaces(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == ' ')
            ++i;
        else if (IsFullWidthSpaceAt(s, i))
            i += 2;
        else
            break;
    }
    return std::string(s.substr(i));
}

std::string TrimTrailingSpaces(std::string_view s) {
    const bool cr = !s.empty() && s.back() == kCR;
    const std::size_t end = TrailingSpacesStart(s, s.size() - (cr ? 1 : 0));
    std::string out(s.substr(0, end));
    if (cr) out.push_back(kCR);
    return out;
}

bool IsBlankParagraph(std::string_view s) {
    return !s.empty() && s.back() == kCR && TrailingSpacesStart(s, s.size() - 1) == 0;
}

std::optional<long long> ParseInt32(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    if (i == s.size()) return std::nullopt;
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (!IsDigit(s[i])) return std::nullopt;
        v = v * 10 + (s[i] - '0');
        if (v > 2147483648LL) return std::nullopt;
    }
    if (negative) v = -v;
    if (v > 2147483647LL) return std::nullopt;
    return v;
}

std::optional<long double> ParseNumber(std::string_view s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && s[b] == ' ')
        ++b;
    while (e > b && s[e - 1] == ' ')
        --e;
    const std::string_view t = s.substr(b, e - b);

    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < t.size() && IsDigit(t[i]))
        ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && IsDigit(t[i]))
            ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < t.size() && IsDigit(t[i]))
            ++i, ++expDigits;
        if (expDigits == 0) return std::nullopt;
    }
    if (i != t.size()) return std::nullopt;

    const std::string text(t);
    errno = 0;
    const long double v = strtold_l(text.c_str(), nullptr, CLocale());
    if (std::isinf(v) || std::isnan(v)) return std::nullopt;
    return v;
}

std::string FormatGeneral(long double v) {
    if (v == 0) return "0";
    // A sum can overflow: the scientific text below would hold no digits.
    if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
    // Scientific with 14 digits after the point: the value rounded to 15 significant digits.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    const std::string_view sci(buf, std::size_t(r.ptr - buf));
    const bool negative = sci.front() == '-';
    const std::size_t ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, ePos))
        if (IsDigit(c)) digits.push_back(c);
    int exp = 0;
    std::from_chars(sci.data() + ePos + (sci[ePos + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exp);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = negative ? "-" : "";
    if (exp >= -5 && exp < 15) {
        if (exp >= 0) {
            const std::size_t intLen = std::size_t(exp) + 1;
            if (digits.size() <= intLen) {
                out += digits;
                out.append(intLen - digits.size(), '0');
            } else {
                out.append(digits, 0, intLen).append(".").append(digits, intLen, std::string::npos);
            }
        } else {
            out.append("0.").append(std::size_t(-exp - 1), '0').append(digits);
        }
    } else {
        out.push_back(digits[0]);
        if (digits.size() > 1) out.append(".").append(digits, 1, std::string::npos);
        out.push_back('E');
        out += std::to_string(exp);
    }
    return out;
}

std::string TypedTextToDocument(std::string_view utf8, std::size_t& leftOut) {
    cp932::FromUtf16Result r = cp932::FromUtf8(utf8);
    leftOut = r.unmappable;
    // Control bytes never stand in the lead or trail of a character, so a byte test is enough;
    // a CR or LF would end the paragraph in the middle of a row.
    std::string& b = r.bytes;
    b.erase(std::remove_if(b.begin(), b.end(),
                           [](char c) {
                               const unsigned char u = static_cast<unsigned char>(c);
                               return u < 0x20 && u != 0x09;
                           }),
            b.end());
    return std::move(b);
}

} // namespace kolm::para
