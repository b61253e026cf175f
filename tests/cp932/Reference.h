// Slow, obviously correct references for the cp932 tests, and random byte strings that are rich
// in lead-range runs, trail bytes that look like ASCII, and bytes that are no character.
#pragma once

#include "cp932/ByteClass.h"

#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace cp932::test {

// Byte types by scanning from the start, the way the byte classes are defined: a lead byte pairs
// with the byte after it when that byte is in the trail range, else stands alone.
inline std::vector<ByteType> ForwardTypes(std::string_view s) {
    auto lead = [](unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); };
    auto trail = [](unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); };
    std::vector<ByteType> types(s.size(), ByteType::Single);
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        if (lead(static_cast<unsigned char>(s[i])) && trail(static_cast<unsigned char>(s[i + 1]))) {
            types[i] = ByteType::Lead;
            types[++i] = ByteType::Trail;
        }
    }
    return types;
}

// Besides letters that trail bytes can look like, the edges of the trail range and the control
// bytes that a stray lead must not swallow.
inline std::string RandomBytes(std::mt19937& rng, size_t len) {
    static constexpr unsigned char kInteresting[] = {'A',  'a',  'J',  'j',  '\\', 0x40, 0x81, 0x83,
                                                     0x95, 0x9F, 0xE0, 0xFC, 0xA1, 0xDF, 0x80, 0xFD,
                                                     0x7E, 0x7F, 0x3F, '\r', '\t', 0x0B};
    std::string s(len, '\0');
    for (char& c : s)
        c = static_cast<char>(rng() % 2 ? kInteresting[rng() % sizeof kInteresting] : rng() % 256);
    return s;
}

inline std::string Hex(std::string_view s) {
    std::string out;
    char buf[4];
    for (unsigned char c : s) {
        std::snprintf(buf, sizeof buf, "%02X", c);
        out += buf;
    }
    return out;
}

} // namespace cp932::test
