// The lookups. All comparisons are on bytes; searches inside a line are character-aware, so a trail
// byte 0x5B or 0x5D (ー, 深 ...) is never taken for a bracket and a key never matches half a
// character.
#include "dictionary/core/Lookup.h"

#include <cp932/ByteClass.h>
#include <cp932/Convert.h>
#include <cp932/Search.h>
#include <dictionary/core/Abbreviations.h>

#include <iterator>

namespace kolm::dictionary {

namespace {

// Kept as a std::string so that entries can append it; each result line ends with it whatever line
// end the file uses.
const std::string CrLf = "\r\n";

std::string NoMatchBytes() {
    return cp932::FromUtf8(NoMatchText).bytes;
}

bool IsSmallLetter(unsigned char b) {
    return b >= 'a' && b <= 'z';
}

// The key occurs in the lowered headword as a whole word: the characters around it are not small
// ASCII letters. Every occurrence is tried.
bool HasWordMatch(std::string_view head, std::string_view key) {
    if (key.empty()) return false;
    for (std::size_t p = cp932::Find(head, key); p != cp932::npos; p = cp932::Find(head, key, p + 1)) {
        const std::string_view before = cp932::CharBefore(head, p);
        const std::string_view after = cp932::CharAt(head, p + key.size());
        // With the key "cat", "wild cat" and "cat-like" match, while in "concatenate" the "n"
        // before and the "e" after rule the place out. The size test comes first because an empty
        // view has no byte 0 to read.
        const bool openBefore = before.size() == 1 && IsSmallLetter(static_cast<unsigned char>(before[0]));
        const bool openAfter = after.size() == 1 && IsSmallLetter(static_cast<unsigned char>(after[0]));
        if (!openBefore && !openAfter) return true;
    }
    return false;
}

// The bytes between the first "[" and the first "]" after it, or nullopt-like false.
bool ReadingOf(std::string_view line, std::string_view& reading) {
    const std::size_t open = cp932::Find(line, "[");
    if (open == cp932::npos) return false;
    // The search starts behind the "[", so an earlier "]" does not count: "犬 [いぬ]" gives "いぬ", and
    // "[]" gives an empty reading.
    const std::size_t close = cp932::Find(line, "]", open + 1);
    if (close == cp932::npos) return false;
    reading = line.substr(open + 1, close - open - 1);
    return true;
}

} // namespace

// The views point into `bytes`, which must outlive them. Blank lines stay as empty views, since
// dropping one would shift the headword and translation pairs of LookUpEngToJap.
std::vector<std::string_view> SplitLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') continue;
        lines.push_back(bytes.substr(start, i - start));
        // Steps over the LF of a CR LF, which would otherwise end a second, empty line.
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}

std::string LookUpEngToJap(std::string_view dic, std::string_view selected) {
    const std::string key = cp932::ToLowerAnsi(std::string(selected));
    const std::vector<std::string_view> lines = SplitLines(dic);
    // The division rounds down: 5 lines make 2 pairs, and a last headword without a translation is
    // left out. This keeps 2 * k + 1 inside the list.
    const std::size_t pairs = lines.size() / 2;
    std::vector<std::string> lowered(pairs);
    for (std::size_t k = 0; k < pairs; ++k)
        lowered[k] = cp932::ToLowerAnsi(std::string(lines[2 * k]));

    std::string result;
    for (std::size_t k = 0; k < pairs; ++k) {
        if (lowered[k] != key) continue;
        // Exact entries are set apart by a blank line; the word matches below are not. The file's
        // own line is copied, so the headword keeps its capitals.
        result.append(lines[2 * k]).append(CrLf).append(lines[2 * k + 1]).append(CrLf).append(CrLf);
    }
    for (std::size_t k = 0; k < pairs; ++k) {
        // Headwords the first pass has listed are passed over, so no pair appears twice.
        if (lowered[k] == key || !HasWordMatch(lowered[k], key)) continue;
        result.append(lines[2 * k]).append(CrLf).append(lines[2 * k + 1]).append(CrLf);
    }
    return result.empty() ? NoMatchBytes() : result;
}

std::string LookUpJapToEng(std::string_view dic, std::string_view selected) {
    const std::string key = cp932::ToLowerAnsi(std::string(selected));
    const std::vector<std::string_view> lines = SplitLines(dic);
    std::string result;
    for (const std::string_view line : lines) {
        // A plain byte search is enough, as 0x20 cannot be a trail byte in code page 932.
        const std::size_t blank = line.find(' ');
        const std::string_view head =
            blank == std::string_view::npos ? std::string_view() : line.substr(0, blank);
        if (head == key) result.append(line).append(CrLf).append(CrLf);
    }
    for (const std::string_view line : lines) {
        std::string_view reading;
        if (ReadingOf(line, reading) && reading == key) result.append(line).append(CrLf).append(CrLf);
    }
    return result.empty() ? NoMatchBytes() : result;
}

const std::string& AbbreviationText() {
    // Built on the first call and kept, so the returned reference stays valid. The text is UTF-8,
    // unlike the lookup results.
    static const std::string text = [] {
        std::string t = "ABBREVIATION （略号の意味）\r\n\r\n";
        for (std::size_t i = 0; i < std::size(Abbreviations); ++i) {
            if (i > 0) t += "\r\n";
            t.append(Abbreviations[i].Abbr).append("\t").append(Abbreviations[i].Meaning);
        }
        return t;
    }();
    return text;
}

} // namespace kolm::dictionary
