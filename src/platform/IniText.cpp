// Parsing, lookup, editing and value escapes of settings text.
#include "platform/IniText.h"

#include "cp932/Convert.h"

#include <charconv>

namespace kolm {
namespace {

constexpr std::string_view kMarker = "\\:";
constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
// A named string rather than a literal, because NewLineEnd returns a reference and a temporary
// would be gone by the time the caller used it.
const std::string kLf = "\n";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Returns a view into the caller's characters, so it is valid only as long as they are. CR is not
// a blank here and stays.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only A to Z fold; bytes of non-ASCII characters must match exactly, whatever the locale.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

// Length of the well-formed UTF-8 sequence at s[i], or 0 when there is none.
size_t Utf8SeqLen(std::string_view s, size_t i) {
    // char may be signed, in which case bytes from 0x80 up would be negative and fail the range
    // tests below.
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    size_t len;
    // Four lead bytes narrow this range. E0 80 80, for instance, is refused because 80 is below
    // A0: it would spell a character that has a shorter form.
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF)
        len = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        if (c == 0xE0) lo = 0xA0; // overlong
        if (c == 0xED) hi = 0x9F; // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F; // above U+10FFFF
    } else
        return 0;
    // Must come before the continuation bytes are read, or a lead byte near the end would read
    // past the view.
    if (i + len > s.size()) return 0;
    if (b(i + 1) < lo || b(i + 1) > hi) return 0;
    for (size_t k = 2; k < len; ++k)
        if ((b(i + k) & 0xC0) != 0x80) return 0;
    return len;
}

// Counts bytes, not characters, and stops at the first bad one: "ab" followed by FF gives 2. The
// result is thus a character boundary, where the rest can be cut off.
size_t Utf8ValidPrefix(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const size_t n = Utf8SeqLen(s, i);
        if (n == 0) break;
        i += n;
    }
    return i;
}

// A multi-byte sequence that is complete so far but stops at the end: a file cut off mid-character.
bool IsCutOffSequence(std::string_view tail) {
    // The longest sequence has four bytes, so an unfinished one has at most three. E3 81 at the
    // end qualifies (two of three bytes); E3 81 41 does not, as its length is already complete.
    if (tail.empty() || tail.size() > 3) return false;
    const auto lead = static_cast<unsigned char>(tail[0]);
    const size_t need = lead >= 0xC2 && lead <= 0xDF   ? 2
                        : lead >= 0xE0 && lead <= 0xEF ? 3
                        : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                       : 0;
    if (need == 0 || tail.size() >= need) return false;
    for (size_t k = 1; k < tail.size(); ++k)
        if ((static_cast<unsigned char>(tail[k]) & 0xC0) != 0x80) return false;
    return true;
}

bool NeedsEscape(std::string_view v) {
    // Comes first because front() and back() need at least one character. An empty value is stored
    // as nothing after the '='.
    if (v.empty()) return false;
    // A backslash elsewhere is no reason to escape: C:\temp is stored raw, since UnescapeValue
    // touches only values that start with the marker.
    if (v.starts_with(kMarker) || IsBlank(v.front()) || IsBlank(v.back())) return true;
    // The explicit length keeps the NUL in the search set; built from the bare literal, the view
    // would end before it.
    if (v.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) return true;
    return !TIniText::IsUtf8(v);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// extra is the character that would end the name too early when ParseLine reads the line back: ']'
// for a section, '=' for a key.
bool HasForbidden(std::string_view name, char extra) {
    return name.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos ||
           name.find(extra) != std::string_view::npos;
}

} // namespace

bool TIniText::IsUtf8(std::string_view s) {
    return Utf8ValidPrefix(s) == s.size();
}

// Once one character needs escaping the marker goes in front, and then backslashes must be doubled
// too, or UnescapeValue would take them for escapes. A space followed by a\b becomes \:\sa\\b.
std::string TIniText::EscapeValue(std::string_view v) {
    if (!NeedsEscape(v)) return std::string(v);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out(kMarker);
    out.reserve(v.size() + 8);
    for (size_t i = 0; i < v.size();) {
        const size_t n = Utf8SeqLen(v, i);
        // Only the one bad byte is written as hex, then decoding starts afresh at the next. A lone
        // 8A gives \x8A: the high four bits pick '8', the low four 'A'.
        if (n == 0) {
            const auto b = static_cast<unsigned char>(v[i]);
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 15];
            ++i;
            continue;
        }
        // Copies the whole character at once; taken singly, its continuation bytes would look
        // invalid and turn into hex escapes.
        if (n > 1) {
            out.append(v.substr(i, n));
            i += n;
            continue;
        }
        const char c = v[i];
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\0':
            out += "\\0";
            break;
        case '\t':
            out += "\\t";
            break;
        case ' ':
            // Only the outer spaces would be lost to the Trim in Value, so inner ones stay
            // readable. Tabs are escaped wherever they stand once the marker is used.
            out += (i == 0 || i + 1 == v.size()) ? "\\s" : " ";
            break;
        default:
            out += c;
        }
        ++i;
    }
    return out;
}

std::string TIniText::UnescapeValue(std::string_view stored) {
    if (!stored.starts_with(kMarker)) return std::string(stored);
    std::string out;
    out.reserve(stored.size());
    for (size_t i = kMarker.size(); i < stored.size(); ++i) {
        const char c = stored[i];
        // A backslash as the last character has nothing to escape and is kept; testing this first
        // also keeps the read of stored[i + 1] within the view.
        if (c != '\\' || i + 1 == stored.size()) {
            out += c;
            continue;
        }
        const char e = stored[i + 1];
        char plain = 0;
        switch (e) {
        case '\\':
            plain = '\\';
            break;
        case 'r':
            plain = '\r';
            break;
        case 'n':
            plain = '\n';
            break;
        case '0':
            plain = '\0';
            break;
        case 't':
            plain = '\t';
            break;
        case 's':
            plain = ' ';
            break;
        case 'x':
            // Both digits must be present. For \x41 the byte is 4 * 16 + 1 = 65, 'A'; i moves on
            // by 3 and the loop's own step passes the last digit. Otherwise the backslash stays
            // and the x is read as ordinary text.
            if (i + 3 < stored.size() && HexDigit(stored[i + 2]) >= 0 && HexDigit(stored[i + 3]) >= 0) {
                out += static_cast<char>(HexDigit(stored[i + 2]) * 16 + HexDigit(stored[i + 3]));
                i += 3;
                continue;
            }
            out += c;
            continue;
        default:
            out += c;
            continue; // unknown escape: keep the backslash, read on normally
        }
        out += plain;
        // Passes the escape letter; the loop's step then moves to the character after it.
        ++i;
    }
    return out;
}

// The trimmed size differs from the full size exactly when a blank stands at either end. Such a
// name could not be found again, since ParseLine trims the names it reads.
bool TIniText::ValidSection(std::string_view name) {
    return !name.empty() && Trim(name).size() == name.size() && !HasForbidden(name, ']') && IsUtf8(name);
}

bool TIniText::ValidKey(std::string_view name) {
    // ParseLine tests these first characters before it looks for '=', so a key starting with one
    // would come back as a section or a comment.
    return !name.empty() && Trim(name).size() == name.size() && !HasForbidden(name, '=') &&
           name.front() != '[' && name.front() != ';' && name.front() != '#' && IsUtf8(name);
}

// Classifies one line and leaves its text untouched, so Text can reproduce it. For "  Key = a" the
// name is "Key" and valueAt is 8. valueAt is an offset rather than a view, so it stays right when
// lines are moved within FLines.
TIniText::TLine TIniText::ParseLine(std::string text, std::string eol) {
    TLine line;
    line.text = std::move(text);
    line.eol = std::move(eol);
    // Views line.text, not the parameter, which has been moved from by now.
    const std::string_view t = Trim(line.text);
    if (t.empty()) return line;
    if (t.front() == '[') {
        const size_t close = t.find(']');
        // A line that opens with '[' but has no ']' stays Other, even if it holds an '='. Text
        // after the ']' is kept but is not part of the name.
        if (close != std::string_view::npos) {
            line.kind = TKind::Section;
            line.name = std::string(Trim(t.substr(1, close - 1)));
        }
        return line;
    }
    if (t.front() == ';' || t.front() == '#') return line;
    // The first '=' divides the line, so "a=b=c" is key a with value "b=c".
    const size_t eq = line.text.find('=');
    if (eq == std::string::npos) return line;
    const std::string_view key = Trim(std::string_view(line.text).substr(0, eq));
    if (key.empty()) return line;
    line.kind = TKind::Key;
    line.name = std::string(key);
    size_t v = eq + 1;
    while (v < line.text.size() && IsBlank(line.text[v]))
        ++v;
    // May equal the text's length when the value is empty; substr at that position is still valid
    // and gives an empty view.
    line.valueAt = v;
    return line;
}

// Splits at LF and keeps each line's own ending beside it: "a=1\r\nb" becomes "a=1" with "\r\n"
// and "b" with none. The byte order mark is taken off first, or a '[' after it would not be the
// first character and the first section would be missed.
TIniText::TIniText(std::string_view utf8) {
    if (utf8.starts_with(kBom)) {
        FBom = true;
        utf8.remove_prefix(kBom.size());
    }
    size_t start = 0;
    while (start < utf8.size()) {
        size_t end = utf8.find('\n', start);
        const bool lf = end != std::string_view::npos;
        if (!lf) end = utf8.size();
        size_t textEnd = end;
        // The test against start keeps an empty line from looking at a byte before its own
        // beginning.
        const bool cr = textEnd > start && utf8[textEnd - 1] == '\r';
        if (cr) --textEnd;
        // A CR without LF ends a line only at the file's very end; inside it is part of the text.
        std::string_view eol = utf8.substr(textEnd, (lf ? end + 1 : end) - textEnd);
        FLines.push_back(ParseLine(std::string(utf8.substr(start, textEnd - start)), std::string(eol)));
        // Without an LF, end is the text's size, so this passes it and ends the loop.
        start = end + 1;
    }
}

// The order of tests matters: size and NUL rule a file out before any decoding, and a cut-off last
// character is tried before code page 932, so that one missing byte does not cause the whole text
// to be decoded as another encoding.
TIniText TIniText::FromFileBytes(std::string_view bytes, TLoad* status) {
    const auto result = [&](TLoad s) {
        if (status) *status = s;
    };
    if (bytes.size() > kMaxFileSize) {
        result(TLoad::TooLarge);
        return {};
    }
    if (bytes.find('\0') != std::string_view::npos) {
        result(TLoad::Binary);
        return {};
    }
    result(TLoad::Ok);
    const bool bom = bytes.starts_with(kBom);
    const std::string_view body = bom ? bytes.substr(kBom.size()) : bytes;
    const size_t valid = Utf8ValidPrefix(body);
    // Passes on the bytes with their mark, since the constructor is what removes it and sets FBom.
    if (valid == body.size()) return TIniText(bytes);
    if (IsCutOffSequence(body.substr(valid))) {
        // valid counts from the start of body, so the cut is measured from the end. With a 3-byte
        // mark and a body of 10 bytes, 8 of them valid, 13 - 2 = 11 bytes are kept.
        std::string text(bytes.substr(0, bytes.size() - (body.size() - valid)));
        text += kReplacement;
        return TIniText(text);
    }
    // Decodes body rather than bytes, so the mark is not read as code page characters; FBom stays
    // false for the result.
    return TIniText(cp932::ToUtf8(body));
}

std::string TIniText::Text() const {
    size_t size = FBom ? kBom.size() : 0;
    for (const TLine& l : FLines)
        size += l.text.size() + l.eol.size();
    std::string out;
    out.reserve(size);
    if (FBom) out += kBom;
    for (const TLine& l : FLines) {
        out += l.text;
        out += l.eol;
    }
    return out;
}

// The first line with a real line end sets the style for added lines, so a CRLF file gets CRLF.
// The reference may point into FLines: copy it before adding lines.
const std::string& TIniText::NewLineEnd() const {
    for (const TLine& l : FLines)
        if (l.eol == "\n" || l.eol == "\r\n") return l.eol;
    return kLf;
}

// Before a line is added after it: the file's last line may have no line end, or a lone CR.
void TIniText::CloseLine(size_t i, const std::string& eol) {
    if (FLines[i].eol != "\n" && FLines[i].eol != "\r\n") FLines[i].eol = eol;
}

// Keys above the first section header are not found, since inSection starts out false. Sections of
// the same name are searched on in file order, so a key absent from the first can be found in a
// later one.
size_t TIniText::FindKey(std::string_view section, std::string_view key) const {
    bool inSection = false;
    for (size_t i = 0; i < FLines.size(); ++i) {
        const TLine& l = FLines[i];
        if (l.kind == TKind::Section)
            inSection = SameName(l.name, section);
        else if (inSection && l.kind == TKind::Key && SameName(l.name, key))
            return i;
    }
    return std::string::npos;
}

std::optional<std::string> TIniText::Value(std::string_view section, std::string_view key) const {
    const size_t i = FindKey(section, key);
    if (i == std::string::npos) return std::nullopt;
    const TLine& l = FLines[i];
    // Trimming has to come before unescaping: blanks written as \s or \t are then still escapes
    // and survive.
    return UnescapeValue(Trim(std::string_view(l.text).substr(l.valueAt)));
}

std::string TIniText::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
    std::optional<std::string> v = Value(section, key);
    return v ? std::move(*v) : std::string(def);
}

int TIniText::ReadInteger(std::string_view section, std::string_view key, int def) const {
    const std::optional<std::string> v = Value(section, key);
    if (!v) return def;
    std::string_view t = Trim(*v);
    // std::from_chars takes a minus sign but no plus, so the plus is removed here. The digit test
    // keeps "+-5" from passing as -5.
    if (t.starts_with('+')) {
        t.remove_prefix(1);
        if (t.empty() || t.front() < '0' || t.front() > '9') return def;
    }
    int out = 0;
    const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    // The whole text must be used up: "12x" stops at the x and gives def, as does a number too
    // large for an int.
    if (ec != std::errc() || ptr != t.data() + t.size()) return def;
    return out;
}

bool TIniText::ReadBool(std::string_view section, std::string_view key, bool def) const {
    // The default travels as 1 or 0, so a missing key or a value such as "yes" comes back as def
    // itself.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

std::string TIniText::ReadCp932(std::string_view section, std::string_view key, std::string_view def,
                                size_t* unmappable) const {
    // Set before the lookup, so the count is 0 when the key is missing and def, which is not
    // converted, is returned.
    if (unmappable) *unmappable = 0;
    const std::optional<std::string> v = Value(section, key);
    if (!v) return std::string(def);
    cp932::FromUtf16Result r = cp932::FromUtf8(*v);
    if (unmappable) *unmappable = r.unmappable;
    return std::move(r.bytes);
}

std::vector<std::string> TIniText::ReadSection(std::string_view section) const {
    std::vector<std::string> keys;
    bool inSection = false;
    for (const TLine& l : FLines) {
        if (l.kind == TKind::Section)
            inSection = SameName(l.name, section);
        else if (inSection && l.kind == TKind::Key) {
            // Looks through the keys gathered so far with SameName, so "Key" and "KEY" count as
            // one, also across repeated sections of the same name.
            bool seen = false;
            for (const std::string& k : keys)
                seen = seen || SameName(k, l.name);
            if (!seen) keys.push_back(l.name);
        }
    }
    return keys;
}

bool TIniText::SectionExists(std::string_view section) const {
    for (const TLine& l : FLines)
        if (l.kind == TKind::Section && SameName(l.name, section)) return true;
    return false;
}

bool TIniText::KeyExists(std::string_view section, std::string_view key) const {
    return FindKey(section, key) != std::string::npos;
}

bool TIniText::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    // Checked before anything changes. A name with a line break, for instance, would split into
    // two lines when the file is next read.
    if (!ValidSection(section) || !ValidKey(key)) return false;
    const std::string stored = EscapeValue(value);
    const size_t found = FindKey(section, key);
    if (found != std::string::npos) {
        TLine& l = FLines[found];
        // Only the part from valueAt on is replaced, so "Key = a" set to b becomes "Key = b" with
        // its spacing and line end kept. The name and valueAt stay correct, so the line needs no
        // new parse.
        if (std::string_view(l.text).substr(l.valueAt) != stored) {
            l.text.resize(l.valueAt);
            l.text += stored;
        }
        return true;
    }
    // A copy, because NewLineEnd may refer to a string inside FLines, which the insertions below
    // can move.
    const std::string eol = NewLineEnd();
    std::string keyLine = std::string(key) + "=" + stored;

    size_t header = std::string::npos;
    for (size_t i = 0; i < FLines.size() && header == std::string::npos; ++i)
        if (FLines[i].kind == TKind::Section && SameName(FLines[i].name, section)) header = i;
    if (header == std::string::npos) {
        if (!FLines.empty()) {
            CloseLine(FLines.size() - 1, eol);
            // Sets the new section off with a blank line unless the file already ends in one. A
            // file of just "a=1" with no line end becomes a=1, a blank line, the header and the
            // key, all closed with LF.
            if (!Trim(FLines.back().text).empty()) FLines.push_back(ParseLine("", eol));
        }
        std::string headerLine(1, '[');
        headerLine.append(section).push_back(']');
        FLines.push_back(ParseLine(std::move(headerLine), eol));
        FLines.push_back(ParseLine(std::move(keyLine), eol));
        return true;
    }
    // After the section's last key, so comments and blank lines that lead into the next section stay
    // with it.
    size_t at = header + 1;
    // Stops at the next header. In a section without keys, at stays just below the section's own
    // header.
    for (size_t i = header + 1; i < FLines.size() && FLines[i].kind != TKind::Section; ++i)
        if (FLines[i].kind == TKind::Key) at = i + 1;
    // The line before the insertion point may be the file's last and lack a line end; the new key
    // would then run on in the same line when written out.
    CloseLine(at - 1, eol);
    FLines.insert(FLines.begin() + static_cast<std::ptrdiff_t>(at), ParseLine(std::move(keyLine), eol));
    return true;
}

bool TIniText::WriteInteger(std::string_view section, std::string_view key, int value) {
    return WriteString(section, key, std::to_string(value));
}

bool TIniText::WriteBool(std::string_view section, std::string_view key, bool value) {
    return WriteString(section, key, value ? "1" : "0");
}

bool TIniText::WriteCp932(std::string_view section, std::string_view key, std::string_view bytes,
                          size_t* unmappable) {
    const std::string text = cp932::ToUtf8(bytes);
    if (unmappable) {
        // A byte that is no character decodes to U+FFFD, which no character of the code page does.
        size_t bad = 0;
        for (size_t at = text.find(kReplacement); at != std::string::npos;
             at = text.find(kReplacement, at + kReplacement.size()))
            ++bad;
        *unmappable = bad;
    }
    return WriteString(section, key, text);
}

// The predicate tracks the current section, so it must see the lines once each, in order.
void TIniText::EraseLines(const std::function<bool(const TLine&)>& drop) {
    size_t kept = 0;
    for (size_t i = 0; i < FLines.size(); ++i)
        if (!drop(FLines[i])) {
            // Skips moving a line onto itself, as happens for the lines ahead of the first one
            // dropped.
            if (kept != i) FLines[kept] = std::move(FLines[i]);
            ++kept;
        }
    FLines.resize(kept);
}

// True means the names were valid, not that a line was removed; erasing a missing key succeeds
// too.
bool TIniText::EraseKey(std::string_view section, std::string_view key) {
    if (!ValidSection(section) || !ValidKey(key)) return false;
    bool inSection = false;
    EraseLines([&](const TLine& l) {
        if (l.kind == TKind::Section) inSection = SameName(l.name, section);
        return inSection && l.kind == TKind::Key && SameName(l.name, key);
    });
    return true;
}

// The flag changes on the header line itself, so a matching header goes with its lines and the
// next section's header stays. Comments directly above that next header still belong to the erased
// section and go too.
bool TIniText::EraseSection(std::string_view section) {
    if (!ValidSection(section)) return false;
    bool inSection = false;
    EraseLines([&](const TLine& l) {
        if (l.kind == TKind::Section) inSection = SameName(l.name, section);
        return inSection;
    });
    return true;
}

} // namespace kolm
