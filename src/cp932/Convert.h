// Conversion between code page 932 bytes and Unicode, built on ICU's "windows-31j" tables.
//
// Bytes 0x00-0x7F are plain ASCII both ways (ICU's table rotates 0x1A, 0x1C and 0x7F the IBM way,
// which Windows files do not do). Unicode characters with only a one-way "fallback" into the code
// page (U+301C, U+00A5, ...) count as unmappable, so nothing is saved as a different character.
//
// Some characters have two codes; encoding picks one, so bytes -> text -> bytes rewrites exactly
// these non-preferred codes, each to a code that decodes to the same character:
//   0x8790-0x8792, 0x8795-0x8797, 0x879A-0x879C  NEC symbols repeating row 2  -> 0x81xx
//   0xED40-0xEEFC                                NEC-selected IBM extensions  -> 0xFA40-0xFC4B, 0x81CA
//   0xFA4A-0xFA54                                IBM Ⅰ-Ⅹ and ￢                -> 0x8754-0x875D, 0x81CA
//   0xFA58-0xFA5B                                IBM ㈱ № ℡ ∵                 -> 0x878A 0x8782 0x8784 0x81E6
// Text -> bytes -> text is the identity for every character the code page holds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cp932 {

// Accepts any bytes. Characters are split as ByteClass.h splits them; a byte that is not (part of) a valid
// character becomes one U+FFFD: a lone lead gives one and the byte after it decodes on its own, a
// lead and trail pair that the code page does not assign gives two. A double-byte character takes
// two cells on screen, and two half-width replacement marks fill the same two cells, which keeps
// column positions the same whether or not a character is valid.
std::u16string ToUtf16(std::string_view bytes);

// For messages on standard error.
std::string ToUtf8(std::string_view bytes);

struct FromUtf16Result {
    std::string bytes;
    size_t unmappable = 0; // characters left out: not in the code page, or unpaired surrogates
};

// Throws std::runtime_error only when ICU itself is unusable (no converter data), as ToUtf16 does.
FromUtf16Result FromUtf16(std::u16string_view text);

// Table-driven: a character converts only when the code page gives it back as itself, which holds
// for every character FromUtf16 converts. Ill-formed UTF-8 sequences count as unmappable, one per
// maximal bad subsequence. Linear and without ICU calls, so whole files go through it.
FromUtf16Result FromUtf8(std::string_view text);

struct FromUtf8FileResult : FromUtf16Result {
    size_t illFormed = 0;   // of the unmappable, the ill-formed sequences
    bool multiByte = false; // a character other than ASCII (or an ill-formed sequence) was met
};

// FromUtf8 that also tells whether the text is well-formed UTF-8 with anything but ASCII in it, so
// that a file is checked and converted in one pass.
FromUtf8FileResult FromUtf8File(std::string_view text);

// The byte offset of the first character FromUtf8 leaves out (an ill-formed sequence included), or
// npos when there is none.
size_t FirstUnmappableUtf8(std::string_view text);

struct ToUtf8Result {
    std::string text;
    size_t undecodable = 0; // characters left out: a lone lead, a pair or byte the code page does not assign
};

// For files written as UTF-8: as ToUtf8, but bytes that are no character are left out and counted
// instead of written as U+FFFD. Bytes that came from FromUtf8 come back as the UTF-8 they came from.
ToUtf8Result ToUtf8Strict(std::string_view bytes);

} // namespace cp932
