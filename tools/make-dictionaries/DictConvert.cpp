// The three conversions. The dictd index gives each entry's place in the data as base-64 numbers;
// an entry is its headword line and body lines in the data.
#include "DictConvert.h"

#include <cp932/Convert.h>
#include <dictionary/core/Abbreviations.h>

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <vector>

namespace kolm::dicttool {

namespace {

// ---- Characters ----

char16_t JisPlace(char16_t c) {
    // Works on single UTF-16 units and leaves all but these seven unchanged. U+301C, for example,
    // becomes U+FF5E, which is the character that stands at 0x8160 in the code page.
    switch (c) {
    case 0x301C:
        return 0xFF5E; // decoded by the code page from 0x8160
    case 0x2016:
        return 0x2225; // 0x8161
    case 0x2212:
        return 0xFF0D; // 0x817C
    case 0x00A2:
        return 0xFFE0; // 0x8191
    case 0x00A3:
        return 0xFFE1; // 0x8192
    case 0x00AC:
        return 0xFFE2; // 0x81CA
    case 0x2014:
        return 0x2015; // 0x815C
    default:
        return c;
    }
}

// The ranges also hold characters with nothing to strip, such as the multiplication sign U+00D7.
// They have no decomposition, so Prepared keeps them as they are.
bool IsLatinWithMarks(UChar32 c) {
    return (c >= 0x00C0 && c <= 0x024F) || (c >= 0x1E00 && c <= 0x1EFF);
}

// The text with the seven characters moved and the Latin letters' diacritics dropped.
icu::UnicodeString Prepared(std::string_view utf8) {
    const icu::UnicodeString in =
        icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), int32_t(utf8.size())));
    UErrorCode err = U_ZERO_ERROR;
    // ICU returns null here on failure. The nfd test in the loop then lets accented letters
    // through unchanged instead of dereferencing it.
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(err);
    icu::UnicodeString out;
    for (int32_t i = 0; i < in.length();) {
        const UChar32 c = in.char32At(i);
        // Steps by code point: a surrogate pair advances i by 2, so it is never cut in half.
        i += U16_LENGTH(c);
        if (IsLatinWithMarks(c) && nfd) {
            icu::UnicodeString d;
            // U+00E9 decomposes to "e" and U+0301, and just the "e" is kept. U+01FD decomposes to
            // U+00E6 and an accent; its base is not ASCII, so the letter falls through and stays
            // whole.
            if (nfd->getDecomposition(c, d) && d.length() > 0 && d.charAt(0) < 0x80) {
                // The base letter; the combining marks after it go.
                out.append(d.charAt(0));
                continue;
            }
        }
        if (c < 0x10000)
            out.append(char16_t(JisPlace(char16_t(c))));
        else
            out.append(c);
    }
    return out;
}

// A nonzero unmappable means that the bytes do not stand for the whole text, so callers must test
// it before they use the result.
std::string Encode(const icu::UnicodeString& s, std::size_t& unmappable) {
    const cp932::FromUtf16Result r = cp932::FromUtf16(
        std::u16string_view(reinterpret_cast<const char16_t*>(s.getBuffer()), std::size_t(s.length())));
    unmappable = r.unmappable;
    return r.bytes;
}

// ---- Text helpers ----

std::vector<std::string_view> SplitLf(std::string_view s) {
    // Blank lines inside the text are kept as empty views, but a final LF adds no extra line:
    // "a\n\nb\n" gives "a", "" and "b", and empty text gives no lines. The views point into the
    // caller's buffer, which must outlive them.
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start <= s.size()) {
        const std::size_t e = s.find('\n', start);
        if (e == std::string_view::npos) {
            if (start < s.size()) out.push_back(s.substr(start));
            break;
        }
        out.push_back(s.substr(start, e - start));
        start = e + 1;
    }
    return out;
}

// Dropping CR as well lets lines that SplitLf cut from CR LF text come out clean.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Reads a number with its most significant digit first, not base-64 encoded bytes: "BA" is 1 * 64
// + 0 = 64. An empty field gives 0, and a character outside the alphabet throws.
std::size_t Base64(std::string_view s) {
    static const std::string_view digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::size_t n = 0;
    for (const char c : s) {
        const std::size_t d = digits.find(c);
        if (d == std::string_view::npos) throw std::runtime_error("bad number in dictd index");
        n = n * 64 + d;
    }
    return n;
}

// Head is a view into TDictd::Index, so the dictionary must outlive the reference. Offset and Size
// count bytes in TDictd::Data.
struct TEntryRef {
    std::string_view Head;
    std::size_t Offset;
    std::size_t Size;
};

// The index's entries in index order, the database's own entries left out.
std::vector<TEntryRef> IndexEntries(const TDictd& d) {
    std::vector<TEntryRef> out;
    for (const std::string_view line : SplitLf(d.Index)) {
        const std::size_t t1 = line.find('\t');
        const std::size_t t2 = t1 == std::string_view::npos ? t1 : line.find('\t', t1 + 1);
        // A line needs two tabs, for headword, offset and size. Others, blank lines included, are
        // skipped without an error.
        if (t2 == std::string_view::npos) continue;
        const std::string_view head = line.substr(0, t1);
        if (head.starts_with("00database") || head.starts_with("00-database")) continue;
        const std::size_t off = Base64(line.substr(t1 + 1, t2 - t1 - 1));
        const std::size_t size = Base64(line.substr(t2 + 1));
        // Without this check substr would silently shorten an entry that runs past the end of the
        // data. A size of 0 passes; it yields no lines later, and the converters count the entry
        // as lost.
        if (off + size > d.Data.size()) throw std::runtime_error("dictd index points past the data");
        out.push_back({head, off, size});
    }
    return out;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A .dict.dz file is ordinary gzip with an index for random access in its header, so reading it
// from front to back gives the whole data.
std::string Gunzip(const std::string& path) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) throw std::runtime_error("cannot read " + path);
    std::string out;
    char buf[1 << 16];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0)
        out.append(buf, std::size_t(n));
    // gzread gives 0 at the end and a negative number on an error. The outcome is kept so that the
    // file is closed before the throw.
    const bool bad = n < 0;
    gzclose(f);
    if (bad) throw std::runtime_error("bad compressed data in " + path);
    return out;
}

// Fixed ranges keep the result independent of the locale, unlike isalpha.
bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

std::string ToCp932(std::string_view utf8, bool strict, bool* ok) {
    const icu::UnicodeString s = Prepared(utf8);
    std::size_t bad = 0;
    std::string bytes = Encode(s, bad);
    // Reported in both modes: without strict, false means that the returned text holds at least
    // one geta mark.
    if (ok) *ok = bad == 0;
    if (bad == 0) return bytes;
    if (strict) return {};
    // Character by character, a geta mark for each one the code page lacks.
    bytes.clear();
    // This slower pass runs just when the whole text did not encode. It goes by code point, so a
    // character outside the BMP gives one mark, not two.
    for (int32_t i = 0; i < s.length();) {
        const UChar32 c = s.char32At(i);
        const int32_t len = U16_LENGTH(c);
        std::size_t b = 0;
        const std::string one = Encode(s.tempSubString(i, len), b);
        bytes += b ? std::string("\x81\xAC") : one;
        i += len;
    }
    return bytes;
}

std::string MakeEnglishDic(std::string_view words, TStats* stats) {
    // The set merges duplicates and puts the output in byte order.
    std::set<std::string> all;
    TStats st;
    for (const std::string_view line : SplitLf(words)) {
        ++st.Entries;
        bool ok = false;
        const std::string b = ToCp932(Trim(line), true, &ok);
        if (!ok) {
            ++st.LeftOut;
            continue;
        }
        // Split as the checker splits text: at every byte that is not an ASCII letter.
        std::string word;
        // The loop runs one step past the last byte so that a word ending the line is stored too.
        // "John's" gives "john" and "s": the apostrophe ends the first, the extra step the second.
        for (std::size_t i = 0; i <= b.size(); ++i) {
            if (i < b.size() && IsAsciiLetter(b[i])) {
                word += char(b[i] >= 'A' && b[i] <= 'Z' ? b[i] + 32 : b[i]);
            } else if (!word.empty()) {
                all.insert(word);
                word.clear();
            }
        }
    }
    std::string out;
    for (const std::string& w : all)
        out.append(w).append("\r\n");
    // Counts distinct words, so it need not equal the lines read less those left out: one line can
    // give several words, and a repeated word counts once.
    st.Written = all.size();
    if (stats) *stats = st;
    return out;
}

TDictd ReadDictd(const std::string& base) {
    TDictd d;
    d.Index = ReadFile(base + ".index");
    std::ifstream plain(base + ".dict", std::ios::binary);
    // The uncompressed file wins when both exist. The stream above just tests whether it can be
    // opened. With neither file, Gunzip throws.
    d.Data = plain ? ReadFile(base + ".dict") : Gunzip(base + ".dict.dz");
    return d;
}

std::string MakeEToJ(const TDictd& dict, TStats* stats) {
    TStats st;
    std::string out;
    // Each entry becomes two CR LF lines, the headword and its translation. The lines "dog /x/
    // <n>", "A" and "B" give "dog" and "<n> A / B".
    for (const TEntryRef& e : IndexEntries(dict)) {
        ++st.Entries;
        const std::vector<std::string_view> lines =
            SplitLf(std::string_view(dict.Data).substr(e.Offset, e.Size));
        if (lines.empty()) {
            ++st.Lost;
            continue;
        }
        std::string_view first = Trim(lines[0]);
        std::string pos;
        // The "<n>" part comes off first because it stands after the pronunciation; cutting at "
        // /" before this would lose it.
        if (first.ends_with(">")) {
            const std::size_t lt = first.rfind(" <");
            if (lt != std::string_view::npos) {
                pos = std::string(first.substr(lt + 1));
                first = Trim(first.substr(0, lt));
            }
        }
        const std::size_t slash = first.find(" /");
        const std::string_view head = Trim(slash == std::string_view::npos ? first : first.substr(0, slash));
        bool ok = false;
        // The headword must encode completely or the pair is dropped, while the translation below
        // may carry geta marks.
        const std::string headBytes = ToCp932(head, true, &ok);
        if (!ok || headBytes.empty()) {
            ++st.LeftOut;
            continue;
        }
        std::string translation = pos.empty() ? std::string() : pos + " ";
        bool any = false;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::string_view body = Trim(lines[i]);
            if (body.empty()) continue;
            // The separator goes between body lines only, so the part of speech is followed by a
            // plain space.
            if (any) translation += " / ";
            translation += body;
            any = true;
        }
        out.append(headBytes).append("\r\n").append(ToCp932(translation, false)).append("\r\n");
        ++st.Written;
    }
    if (stats) *stats = st;
    return out;
}

namespace {

// ---- Japanese-English entries ----

bool IsKanaOnly(const icu::UnicodeString& s) {
    // Accepts the hiragana and katakana blocks, U+3040 to U+30FF, which include the long vowel
    // mark U+30FC. One character outside them, or empty text, gives false.
    bool kana = false;
    for (int32_t i = 0; i < s.length(); ++i) {
        const char16_t c = s.charAt(i);
        if (c < 0x3040 || c > 0x30FF) return false;
        kana = kana || c != 0x30FB; // a middle dot alone is a written form
    }
    return kana;
}

// ParseForm stores every leading note in Only, descriptive ones too. RestrictedAway sorts out
// which of them name a form.
struct TForm {
    std::string Text;              // UTF-8
    bool Restricted = false;       // a "(…)" before it named the forms it belongs to
    std::vector<std::string> Only; // those forms ("()" names none)
};

// One form of the first line: "[tag]" tags and "(note)" notes before it, "/ipa/" after it.
TForm ParseForm(std::string_view f) {
    TForm form;
    std::vector<std::string> notes;
    f = Trim(f);
    // Tags and notes may come in any order and number. "[t] (A) B /x/" leaves the text "B" and the
    // note "A". A bracket that is never closed ends the loop and stays in the text.
    for (;;) {
        if (f.starts_with("[")) {
            const std::size_t e = f.find(']');
            if (e == std::string_view::npos) break;
            f = Trim(f.substr(e + 1));
        } else if (f.starts_with("(")) {
            // Notes nest: "(gikun (meaning as reading) or ...)".
            std::size_t e = 0;
            // Depth returns to 0 at the bracket that matches the first one: in "(a (b) c) d" the
            // note is "a (b) c", where a plain search for ")" would stop after "b".
            for (int depth = 0; e < f.size(); ++e) {
                depth += f[e] == '(' ? 1 : f[e] == ')' ? -1 : 0;
                if (depth == 0) break;
            }
            if (e >= f.size()) break;
            notes.emplace_back(f.substr(1, e - 1));
            f = Trim(f.substr(e + 1));
        } else {
            break;
        }
    }
    const std::size_t ipa = f.find(" /");
    form.Text = std::string(Trim(ipa == std::string_view::npos ? f : f.substr(0, ipa)));
    if (!notes.empty()) {
        form.Restricted = true;
        form.Only = notes;
    }
    return form;
}

// Splits the first line at the commas between forms (not inside "/ipa/", "(…)" or "[…]").
std::vector<std::string_view> SplitForms(std::string_view line) {
    std::vector<std::string_view> out;
    int depth = 0;
    bool inIpa = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '/')
            inIpa = !inIpa;
        else if (!inIpa && (c == '(' || c == '['))
            ++depth;
        else if (!inIpa && (c == ')' || c == ']'))
            depth = std::max(0, depth - 1);
        else if (c == ',' && depth == 0 && !inIpa) {
            out.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    // The last piece is added even when empty, so an empty line gives one empty form, which
    // MakeJToE drops.
    out.push_back(line.substr(start));
    return out;
}

// Notes before a reading restrict it when they are empty ("()": to no form) or name written forms
// of the entry (one each); other notes ("irregular kana usage") describe it.
bool RestrictedAway(const TForm& reading, const std::vector<TForm>& forms, std::size_t written,
                    const std::string& form) {
    // With the written forms A and B, a reading noted "(A)" is kept for A and refused for B. An
    // empty note restricts but matches no form, as forms have text, so that reading is refused for
    // both.
    bool restricted = false;
    bool named = false;
    for (const std::string& note : reading.Only) {
        const std::string_view n = Trim(note);
        bool isForm = n.empty();
        for (std::size_t k = 0; k < written && !isForm; ++k)
            isForm = forms[k].Text == n;
        if (!isForm) continue;
        restricted = true;
        named = named || n == form;
    }
    return restricted && !named;
}

// The dictionary writes the particle of "a-no" in romaji: `no' where the help's table has "の".
bool MeansThe(std::string_view description, std::string_view meaning) {
    // Tries the exact wording first, then the meaning with its first quoted "の" turned into `no'.
    if (description == meaning) return true;
    const std::string_view kana = "\"の\"";
    const std::size_t p = meaning.find(kana);
    if (p == std::string_view::npos) return false;
    std::string romaji(meaning.substr(0, p));
    romaji.append("`no'").append(meaning.substr(p + kana.size()));
    return description == romaji;
}

std::string Parenthesised(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out.push_back('(');
    out.append(s);
    out.push_back(')');
    return out;
}

std::string Abbreviated(std::string_view item) {
    using dictionary::Abbreviations;
    // A bracketed item must match a meaning completely, but after "Note: " a meaning need only
    // begin the text. If M has the abbreviation A, "(M)" becomes "(A)" and "Note: M more" becomes
    // "(A) more". The first match in table order wins, and an item without one is returned
    // unchanged.
    if (item.size() > 2 && item.front() == '(' && item.back() == ')') {
        const std::string_view inner = item.substr(1, item.size() - 2);
        for (const auto& a : Abbreviations)
            if (MeansThe(inner, a.Meaning)) return Parenthesised(a.Abbr);
    }
    if (item.starts_with("Note: ")) {
        const std::string_view rest = item.substr(6);
        for (const auto& a : Abbreviations)
            if (rest.starts_with(a.Meaning))
                return Parenthesised(a.Abbr).append(" ").append(
                    Trim(rest.substr(std::string_view(a.Meaning).size())));
    }
    return std::string(item);
}

std::string Glosses(const std::vector<std::string_view>& lines) {
    std::vector<std::string> senses;
    std::string current;
    bool numbered = false;
    auto flush = [&] {
        if (!current.empty()) senses.push_back(current);
        current.clear();
    };
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::string_view l = Trim(lines[i]);
        if (l.empty()) continue;
        std::size_t d = 0;
        while (d < l.size() && l[d] >= '0' && l[d] <= '9')
            ++d;
        // The period must be followed by a space or the line's end, so a gloss that begins "1.5 m"
        // is not taken for a sense number.
        if (d > 0 && d < l.size() && l[d] == '.' && (d + 1 == l.size() || l[d + 1] == ' ')) {
            flush();
            numbered = true;
            current = Parenthesised(l.substr(0, d));
            l = Trim(l.substr(d + 1));
            if (l.empty()) continue;
        }
        if (!current.empty()) current += ' ';
        current += Abbreviated(l);
    }
    flush();
    (void)numbered;
    std::string out = "/";
    for (const std::string& s : senses)
        out.append(s).append("/");
    return out;
}

} // namespace

std::string MakeJToE(const TDictd& dict, TStats* stats) {
    TStats st;
    std::string out;
    std::set<std::size_t> done;
    for (const TEntryRef& e : IndexEntries(dict)) {
        // Several index lines can point to one entry. Its offset identifies it, and it is
        // converted and counted just the first time.
        if (!done.insert(e.Offset).second) continue;
        ++st.Entries;
        const std::vector<std::string_view> lines =
            SplitLf(std::string_view(dict.Data).substr(e.Offset, e.Size));
        if (lines.empty()) {
            ++st.Lost;
            continue;
        }
        std::vector<TForm> forms;
        for (const std::string_view f : SplitForms(lines[0])) {
            TForm form = ParseForm(f);
            if (!form.Text.empty()) forms.push_back(std::move(form));
        }
        // The readings are the trailing run of kana-only forms; the others are written forms. In a
        // kana-only entry every form is a reading and stands alone.
        std::size_t firstReading = forms.size();
        // The forms 犬, いぬ, イヌ give firstReading 1. A kana form that stands before a kanji form is
        // outside the trailing run and counts as written.
        while (firstReading > 0 && IsKanaOnly(icu::UnicodeString::fromUTF8(forms[firstReading - 1].Text)))
            --firstReading;
        const std::string gloss = ToCp932(Glosses(lines), false);
        std::size_t written = 0;
        // Writes one line such as "犬 [いぬ] /dog/", or "いぬ /dog/" when kana is null. If either part
        // does not encode, the whole line is left out. ok2 starts true so that a missing reading
        // is no failure.
        auto emit = [&](const std::string& kanji, const std::string* kana) {
            bool ok1 = false, ok2 = true;
            const std::string k = ToCp932(kanji, true, &ok1);
            std::string r;
            if (kana) r = ToCp932(*kana, true, &ok2);
            if (!ok1 || !ok2 || k.empty()) {
                ++st.LeftOut;
                return;
            }
            out.append(k);
            if (kana) out.append(" [").append(r).append("]");
            out.append(" ").append(gloss).append("\r\n");
            ++written;
        };
        std::vector<bool> used(forms.size(), false);
        for (std::size_t k = 0; k < firstReading; ++k) {
            bool any = false;
            for (std::size_t r = firstReading; r < forms.size(); ++r) {
                const TForm& rf = forms[r];
                if (RestrictedAway(rf, forms, firstReading, forms[k].Text)) continue;
                // Set before emit, so a reading whose pairs are all left out by the code page is
                // not written alone further down.
                used[r] = true;
                any = true;
                emit(forms[k].Text, &rf.Text);
            }
            // Without any readings the written forms stand alone; a form that none of the
            // entry's readings belongs to gives no line.
            if (!any && firstReading == forms.size()) emit(forms[k].Text, nullptr);
        }
        // Picks up the readings that no written form took: those noted "()", and all forms of a
        // kana-only entry, where firstReading is 0 and the loop above does not run.
        for (std::size_t r = firstReading; r < forms.size(); ++r)
            if (!used[r]) emit(forms[r].Text, nullptr);
        st.Written += written;
        // Such an entry can also have raised LeftOut, once for each line that failed to encode.
        if (written == 0) ++st.Lost;
    }
    if (stats) *stats = st;
    return out;
}

} // namespace kolm::dicttool
