// Writing and checking the recovery file's header.
#include "RecoveryFile.h"

#include <charconv>
#include <map>

namespace kolm::recovery {

namespace {

// Turns a recovery record into a text header followed by the raw document bytes, and back. Writing
// puts the keys in a fixed order; reading checks the first line, collects the others in a map and
// then validates the values, so their order does not matter there. The path is percent-encoded,
// which keeps a line break in a file name from ending its header line. The size ties header and
// text together: it must match the remaining bytes exactly.
constexpr std::string_view kMagic = "KolmEditor recovery 1";

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A decimal number of digits only (no sign, no spaces) within [0, max].
std::optional<std::int64_t> Number(std::string_view s, std::int64_t max) {
    if (s.empty() || s.size() > 19) return std::nullopt;
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The end must be the last byte: from "12x" from_chars reads 12 and stops at the x, which is
    // refused.
    if (ec != std::errc() || end != s.data() + s.size() || v < 0 || v > max) return std::nullopt;
    return v;
}

} // namespace

std::string EncodePath(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : bytes) {
        // Unsigned, so that a byte from 0x80 up gives a valid index after the shift: 0x83 gives 8
        // and 3, written as %83.
        const auto c = static_cast<unsigned char>(ch);
        if (Unreserved(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

std::optional<std::string> DecodePath(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // Both digits must lie inside the text. For "%4" i + 2 is 2, not below the size 2, so
            // it is refused; "%41" has size 3 and gives 4 * 16 + 1 = 65, an A.
            if (i + 2 >= text.size()) return std::nullopt;
            const int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out.push_back(char(hi * 16 + lo));
            i += 2;
        } else if (Unreserved(static_cast<unsigned char>(c))) {
            out.push_back(c);
        } else {
            return std::nullopt;
        }
    }
    return out;
}

std::string EncodingName(const TFileEncoding& e) {
    if (e.Encoding == TEncoding::Cp932) return "cp932";
    std::string name = e.Bom ? "utf-8-bom" : "utf-8";
    if (e.Unconverted) name += "-unconverted";
    return name;
}

std::optional<TFileEncoding> EncodingOfName(std::string_view name) {
    // Searches by running EncodingName over the candidates, so both directions share one spelling.
    // An encoding missing from this list can be written but not read back.
    for (const TFileEncoding e : {TFileEncoding{}, TFileEncoding{TEncoding::Utf8, false, false},
                                  TFileEncoding{TEncoding::Utf8, true, false}, TFileEncoding{TEncoding::Utf8, false, true},
                                  TFileEncoding{TEncoding::Utf8, true, true}})
        if (EncodingName(e) == name) return e;
    return std::nullopt;
}

std::string RecoveryHeader(const TRecoveryRecord& r) {
    std::string h(kMagic);
    h += "\nencoding " + r.Encoding;
    h += "\nfile " + EncodePath(r.FileName);
    h += "\ncaret " + std::to_string(r.CaretParagraph) + " " + std::to_string(r.CaretByte);
    h += "\nfoldmode " + std::to_string(r.FoldMode);
    h += "\ntime " + std::to_string(r.Time);
    h += "\nsize " + std::to_string(r.Text.size());
    h += "\n\n";
    return h;
}

std::string RecoveryImage(const TRecoveryRecord& r) {
    return RecoveryHeader(r) + r.Text;
}

std::optional<TRecoveryRecord> ParseRecovery(std::string_view image, std::string& why) {
    const auto refuse = [&why](const char* reason) {
        why = reason;
        return std::nullopt;
    };
    const std::size_t end = image.substr(0, kMaxHeader).find("\n\n");
    if (end == std::string_view::npos) return refuse("復元ファイルの見出しが壊れています。");
    // Keeps the line feed of the last header line, so each line ends in one and the find in the
    // loop succeeds.
    std::string_view header = image.substr(0, end + 1);
    std::map<std::string, std::string, std::less<>> fields;
    bool first = true;
    while (!header.empty()) {
        const std::size_t nl = header.find('\n');
        const std::string_view line = header.substr(0, nl);
        header.remove_prefix(nl + 1);
        if (first) {
            if (line != kMagic) return refuse("復元ファイルではないか、この版では読めない形式です。");
            first = false;
            continue;
        }
        const std::size_t space = line.find(' ');
        // The key needs at least one character, but the value may be empty: "file " with nothing
        // after the space is a new document.
        if (space == std::string_view::npos || space == 0)
            return refuse("復元ファイルの見出しが壊れています。");
        // A key twice could make two readers see two different documents: refused.
        if (!fields.emplace(std::string(line.substr(0, space)), std::string(line.substr(space + 1))).second)
            return refuse("復元ファイルの見出しが壊れています。");
    }
    // Keys other than these six are accepted and ignored.
    for (const char* key : {"encoding", "file", "caret", "foldmode", "time", "size"})
        if (fields.find(key) == fields.end()) return refuse("復元ファイルの見出しが足りません。");

    TRecoveryRecord r;
    r.Encoding = fields["encoding"];
    if (!EncodingOfName(r.Encoding)) return refuse("復元ファイルの文字コードが不明です。");
    std::optional<std::string> file = DecodePath(fields["file"]);
    // %00 decodes to a zero byte, which would cut the path short wherever it is passed as a C
    // string.
    if (!file || file->find('\0') != std::string::npos)
        return refuse("復元ファイルのファイル名が壊れています。");
    r.FileName = std::move(*file);
    const std::string& caret = fields["caret"];
    const std::size_t sp = caret.find(' ');
    // Without a space sp is npos: substr then takes the whole value as the paragraph, and byte
    // stays unset, which the check below refuses.
    const auto para = Number(std::string_view(caret).substr(0, sp), INT32_MAX);
    const auto byte =
        sp == std::string::npos ? std::nullopt : Number(std::string_view(caret).substr(sp + 1), INT64_MAX);
    const auto fold = Number(fields["foldmode"], 2);
    const auto time = Number(fields["time"], INT64_MAX);
    const auto size = Number(fields["size"], INT64_MAX);
    if (!para || !byte || !fold || !time || !size) return refuse("復元ファイルの見出しの値が壊れています。");
    const std::string_view text = image.substr(end + 2);
    // A header size of 10 with 7 bytes left means the file was cut short; with 12 left, it has
    // bytes too many.
    if (std::uint64_t(*size) != text.size())
        return refuse(std::uint64_t(*size) > text.size() ? "復元ファイルが途中で切れています。"
                                                         : "復元ファイルの長さが合いません。");
    r.CaretParagraph = *para;
    r.CaretByte = *byte;
    r.FoldMode = int(*fold);
    r.Time = *time;
    r.Text.assign(text);
    return r;
}

} // namespace kolm::recovery
