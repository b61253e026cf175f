// Decoding uses tables filled once from ICU (cheap enough to run per drawn character); encoding
// goes through one ICU converter per thread whose callback counts and skips what cannot be held.
#include "cp932/Convert.h"

#include "cp932/ByteClass.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace cp932 {
namespace {

constexpr const char* kConverterName = "windows-31j";
constexpr char16_t kReplacement = u'\uFFFD';
constexpr size_t kLeadCount = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);

size_t LeadIndex(unsigned char lead) {
    return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + (0x9F - 0x81 + 1);
}

UConverter* OpenConverter() {
    UErrorCode err = U_ZERO_ERROR;
    UConverter* cnv = ucnv_open(kConverterName, &err);
    if (U_FAILURE(err))
        throw std::runtime_error(std::string("cannot open ICU converter windows-31j: ") + u_errorName(err));
    return cnv;
}

// kReplacement marks bytes that are no character; no valid code decodes to U+FFFD itself.
struct DecodeTable {
    std::array<char16_t, 256> single{};
    std::array<char16_t, kLeadCount * 256> pair{};
};

DecodeTable BuildDecodeTable() {
    UConverter* cnv = OpenConverter();
    UErrorCode err = U_ZERO_ERROR;
    ucnv_setToUCallBack(cnv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    auto decode = [cnv](const char* bytes, int32_t len) {
        UChar out[4];
        UErrorCode e = U_ZERO_ERROR;
        const int32_t n = ucnv_toUChars(cnv, out, 4, bytes, len, &e);
        return U_SUCCESS(e) && n == 1 ? out[0] : kReplacement;
    };

    DecodeTable t;
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        t.single[b] = b < 0x80 ? static_cast<char16_t>(b) : IsLeadByte(b) ? kReplacement : decode(&c, 1);
    }
    for (int lead = 0; lead < 256; ++lead) {
        if (!IsLeadByte(lead)) continue;
        for (int trail = 0; trail < 256; ++trail) {
            if (!IsTrailRange(trail)) continue; // never a pair: the lead decodes alone
            const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            t.pair[LeadIndex(lead) * 256 + trail] = decode(bytes, 2);
        }
    }
    ucnv_close(cnv);
    return t;
}

const DecodeTable& Table() {
    static const DecodeTable table = BuildDecodeTable();
    return table;
}

// Private-use code points beyond the user-defined area (0xF040-0xF9FC <-> U+E000-U+E757). ICU
// applies fallbacks from private use even with fallbacks off, which would save U+F86F as №.
bool IsForeignPrivateUse(char16_t c) {
    return c >= 0xE758 && c <= 0xF8FF;
}

void CountAndSkip(const void* context, UConverterFromUnicodeArgs*, const UChar*, int32_t, UChar32,
                  UConverterCallbackReason reason, UErrorCode* err) {
    if (reason > UCNV_IRREGULAR) // reset, close, clone: nothing was left out
        return;
    ++*static_cast<size_t*>(const_cast<void*>(context));
    *err = U_ZERO_ERROR;
}

struct Encoder {
    UConverter* cnv = OpenConverter();
    size_t unmappable = 0;

    Encoder() {
        UErrorCode err = U_ZERO_ERROR;
        ucnv_setFromUCallBack(cnv, CountAndSkip, &unmappable, nullptr, nullptr, &err);
        ucnv_setFallback(cnv, false);
    }
    ~Encoder() { ucnv_close(cnv); }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};

Encoder& ThreadEncoder() {
    thread_local Encoder encoder;
    return encoder;
}

// ICU takes 32-bit lengths; long runs go in pieces, and a surrogate pair split between two pieces
// is kept pending by the converter because only the last piece flushes.
void EncodeRun(Encoder& enc, const char16_t* text, size_t len, std::string& out) {
    constexpr size_t kPiece = size_t{1} << 15;
    while (len > 0) {
        const size_t piece = std::min(len, kPiece);
        const UChar* src = text;
        const UChar* const srcEnd = text + piece;
        UErrorCode err = U_BUFFER_OVERFLOW_ERROR;
        while (err == U_BUFFER_OVERFLOW_ERROR) {
            // At most two bytes per code unit; the slack covers a surrogate held from the last piece.
            const size_t old = out.size();
            out.resize(old + 2 * static_cast<size_t>(srcEnd - src) + 4);
            char* target = out.data() + old;
            err = U_ZERO_ERROR;
            ucnv_fromUnicode(enc.cnv, &target, out.data() + out.size(), &src, srcEnd, nullptr, piece == len,
                             &err);
            out.resize(static_cast<size_t>(target - out.data()));
        }
        if (U_FAILURE(err))
            throw std::runtime_error(std::string("windows-31j encoding failed: ") + u_errorName(err));
        text += piece;
        len -= piece;
    }
}

} // namespace

std::u16string ToUtf16(std::string_view bytes) {
    const DecodeTable& t = Table();
    std::u16string out(bytes.size(), u'\0');
    size_t o = 0;
    for (size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (CharLenAt(bytes, i) == 1) { // a lone lead is in `single` as a replacement
            out[o++] = t.single[b];
            ++i;
        } else {
            const char16_t c = t.pair[LeadIndex(b) * 256 + static_cast<unsigned char>(bytes[i + 1])];
            out[o++] = c;
            if (c == kReplacement) out[o++] = kReplacement; // one per cell
            i += 2;
        }
    }
    out.resize(o);
    return out;
}

std::string ToUtf8(std::string_view bytes) {
    const std::u16string text = ToUtf16(bytes);
    std::string out(3 * text.size(), '\0');
    auto* dst = reinterpret_cast<uint8_t*>(out.data());
    size_t o = 0;
    for (size_t i = 0; i < text.size();) {
        UChar32 c;
        U16_NEXT(text.data(), i, text.size(), c);
        U8_APPEND_UNSAFE(dst, o, c);
    }
    out.resize(o);
    return out;
}

FromUtf16Result FromUtf16(std::u16string_view text) {
    Encoder& enc = ThreadEncoder();
    ucnv_resetFromUnicode(enc.cnv);
    enc.unmappable = 0;

    FromUtf16Result result;
    result.bytes.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] < 0x80) {
            result.bytes.push_back(static_cast<char>(text[i++]));
            continue;
        }
        if (IsForeignPrivateUse(text[i])) {
            ++enc.unmappable;
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < text.size() && text[end] >= 0x80 && !IsForeignPrivateUse(text[end]))
            ++end;
        EncodeRun(enc, text.data() + i, end - i, result.bytes);
        i = end;
    }
    result.unmappable = enc.unmappable;
    return result;
}

namespace {

// Code page 932 code of each BMP character that converts both ways: a byte (0x80 and above), a
// lead and trail pair (lead << 8 | trail), or 0 for none. ASCII is not in it. Only characters that
// some code decodes to can come back as themselves, so only those are tried; each is encoded as
// FromUtf16 encodes it and kept when that code decodes to the same character again. One-way
// mappings (U+301C to the code of U+FF5E, ...) therefore never enter.
using EncodeTable = std::array<std::uint16_t, 0x10000>;

EncodeTable BuildEncodeTable() {
    const DecodeTable& d = Table();
    EncodeTable t{};
    auto tryChar = [&t](char16_t c) {
        if (c == kReplacement || c < 0x80 || t[c] != 0) return;
        const FromUtf16Result r = FromUtf16(std::u16string_view(&c, 1));
        if (r.unmappable != 0 || r.bytes.empty() || ToUtf16(r.bytes) != std::u16string_view(&c, 1)) return;
        const auto b0 = static_cast<unsigned char>(r.bytes[0]);
        t[c] = r.bytes.size() == 1
                   ? b0
                   : static_cast<std::uint16_t>(b0 << 8 | static_cast<unsigned char>(r.bytes[1]));
    };
    for (int b = 0x80; b < 256; ++b)
        tryChar(d.single[b]);
    for (char16_t c : d.pair)
        tryChar(c);
    return t;
}

const EncodeTable& Encoding() {
    static const EncodeTable table = BuildEncodeTable();
    return table;
}

bool IsContinuation(uint8_t b) {
    return (b & 0xC0) == 0x80;
}

// Walks UTF-8 text character by character: putAscii(bytes, n) for each run of ASCII, put(code)
// for each other character the table holds, and leftOut(offset, c) for each one it does not hold (c negative
// for an ill-formed sequence); the walk stops when that says false. The two- and three-byte forms of the BMP
// are decoded here; ICU's macro takes the rest.
template <class PutAscii, class Put, class LeftOut>
void WalkUtf8(std::string_view text, PutAscii&& putAscii, Put&& put, LeftOut&& leftOut) {
    const EncodeTable& t = Encoding();
    const auto* src = reinterpret_cast<const uint8_t*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const uint8_t b = src[i];
        if (b < 0x80) {
            // A run of ASCII, eight bytes at a time where it is long.
            size_t j = i + 1;
            while (n - j >= 8) {
                std::uint64_t word;
                std::memcpy(&word, src + j, 8);
                if (word & 0x8080808080808080ull) break;
                j += 8;
            }
            while (j < n && src[j] < 0x80)
                ++j;
            putAscii(src + i, j - i);
            i = j;
            continue;
        }
        const size_t at = i;
        UChar32 c;
        if (b >= 0xE1 && b <= 0xEF && b != 0xED && i + 2 < n && IsContinuation(src[i + 1]) &&
            IsContinuation(src[i + 2])) {
            c = (b & 0x0F) << 12 | (src[i + 1] & 0x3F) << 6 | (src[i + 2] & 0x3F);
            i += 3;
        } else if (b >= 0xC2 && b <= 0xDF && i + 1 < n && IsContinuation(src[i + 1])) {
            c = (b & 0x1F) << 6 | (src[i + 1] & 0x3F);
            i += 2;
        } else {
            U8_NEXT(src, i, n, c); // negative for an ill-formed sequence, which i steps over
        }
        const std::uint16_t code = c >= 0 && c <= 0xFFFF ? t[static_cast<size_t>(c)] : 0;
        if (code != 0)
            put(code);
        else if (!leftOut(at, c))
            return;
    }
}

} // namespace

FromUtf8FileResult FromUtf8File(std::string_view text) {
    FromUtf8FileResult result;
    // No character gives more code page bytes than its UTF-8 has.
    result.bytes.resize(text.size());
    auto* const start = reinterpret_cast<uint8_t*>(result.bytes.data());
    uint8_t* o = start;
    size_t unmappable = 0, illFormed = 0;
    bool multiByte = false;
    WalkUtf8(
        text,
        [&o](const uint8_t* ascii, size_t len) {
            std::memcpy(o, ascii, len);
            o += len;
        },
        [&o, &multiByte](std::uint16_t code) {
            uint8_t* w = o; // a local the stores below cannot alias
            multiByte = true;
            if (code > 0xFF) *w++ = static_cast<uint8_t>(code >> 8);
            *w++ = static_cast<uint8_t>(code & 0xFF);
            o = w;
        },
        [&](size_t, UChar32 c) {
            ++unmappable;
            if (c < 0) ++illFormed;
            multiByte = true;
            return true;
        });
    result.bytes.resize(static_cast<size_t>(o - start));
    result.unmappable = unmappable;
    result.illFormed = illFormed;
    result.multiByte = multiByte;
    return result;
}

FromUtf16Result FromUtf8(std::string_view text) {
    FromUtf8FileResult r = FromUtf8File(text);
    return FromUtf16Result{std::move(r.bytes), r.unmappable};
}

size_t FirstUnmappableUtf8(std::string_view text) {
    size_t first = std::string_view::npos;
    WalkUtf8(
        text, [](const uint8_t*, size_t) {}, [](std::uint16_t) {},
        [&first](size_t at, UChar32) {
            first = at;
            return false;
        });
    return first;
}

namespace {

// The UTF-8 of every code: its bytes from the lowest up, and their count in the top byte (0 for
// bytes that are no character). Filled once from the decoding table.
struct Utf8Table {
    std::array<std::uint32_t, 256> single{};
    std::array<std::uint32_t, kLeadCount * 256> pair{};
};

std::uint32_t Utf8Code(char16_t c) {
    if (c == kReplacement) return 0;
    uint8_t u8[3];
    size_t n = 0;
    U8_APPEND_UNSAFE(u8, n, c);
    std::uint32_t v = static_cast<std::uint32_t>(n) << 24;
    for (size_t k = 0; k < n; ++k)
        v |= static_cast<std::uint32_t>(u8[k]) << (8 * k);
    return v;
}

const Utf8Table& Utf8Codes() {
    static const Utf8Table table = [] {
        const DecodeTable& d = Table();
        Utf8Table t;
        for (size_t i = 0; i < t.single.size(); ++i)
            t.single[i] = Utf8Code(d.single[i]);
        for (size_t i = 0; i < t.pair.size(); ++i)
            t.pair[i] = Utf8Code(d.pair[i]);
        return t;
    }();
    return table;
}

} // namespace

ToUtf8Result ToUtf8Strict(std::string_view bytes) {
    const Utf8Table& t = Utf8Codes();
    ToUtf8Result result;
    std::string& out = result.text;
    out.reserve(bytes.size() + bytes.size() / 2);
    // In pieces with room for three bytes per input byte (a half-width kana byte takes three).
    constexpr size_t kPiece = size_t{1} << 16;
    for (size_t i = 0; i < bytes.size();) {
        const size_t pieceEnd = std::min(bytes.size(), i + kPiece);
        const size_t old = out.size();
        out.resize(old + 3 * (pieceEnd - i) + 3);
        auto* const start = reinterpret_cast<uint8_t*>(out.data());
        size_t o = old;
        while (i < pieceEnd) { // a pair may end one byte past the piece: the slack holds it
            const auto b = static_cast<unsigned char>(bytes[i]);
            if (b < 0x80) {
                // A run of ASCII, eight bytes at a time where it is long.
                size_t j = i + 1;
                while (pieceEnd - j >= 8) {
                    std::uint64_t word;
                    std::memcpy(&word, bytes.data() + j, 8);
                    if (word & 0x8080808080808080ull) break;
                    j += 8;
                }
                while (j < pieceEnd && static_cast<unsigned char>(bytes[j]) < 0x80)
                    ++j;
                std::memcpy(start + o, bytes.data() + i, j - i);
                o += j - i;
                i = j;
                continue;
            }
            const size_t len = CharLenAt(bytes, i);
            const std::uint32_t v =
                len == 1 ? t.single[b] : t.pair[LeadIndex(b) * 256 + static_cast<unsigned char>(bytes[i + 1])];
            i += len;
            const size_t n = v >> 24;
            result.undecodable += n == 0;
            // Three bytes always go; only n of them count (the room holds three per input byte).
            start[o] = static_cast<uint8_t>(v);
            start[o + 1] = static_cast<uint8_t>(v >> 8);
            start[o + 2] = static_cast<uint8_t>(v >> 16);
            o += n;
        }
        out.resize(o);
    }
    return result;
}

} // namespace cp932
