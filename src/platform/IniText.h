// The text of a settings (INI) file held in memory: profile lookups and edits that leave every line
// they do not touch exactly as it was. No file access here; TSettingsFile does that.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kolm {

// Lines are "[Section]", "Key=Value", comments (first non-blank ';' or '#') and anything else, which
// is kept but means nothing. Section and key names compare ASCII case-insensitively; the first
// matching section and the first matching key in it win, as with the profile functions.
//
// Values are one line. A value is stored raw unless it holds CR, LF or NUL, bytes that are not UTF-8,
// starts or ends with a space or tab (the reader trims those), or itself starts with the marker "\:".
// Then it is stored as "\:" followed by the value with backslash-escapes:
//   \\ backslash, \r CR, \n LF, \0 NUL, \t tab, \s space (only at either end), \xHH a byte that is
//   not part of valid UTF-8.
// Reading undoes this only after the marker; an unknown or cut-off escape is kept as it stands. So any
// byte string reads back as written, the file stays UTF-8, and no value can start a line of its own.
//
// The held text is always valid UTF-8: a file that is not is decoded as code page 932 on load.
class TIniText {
public:
    enum class TLoad { Ok, Binary, TooLarge };

    TIniText() = default;
    // `utf8` must be valid UTF-8 (see FromFileBytes for bytes of unknown kind).
    explicit TIniText(std::string_view utf8);

    // Decodes file bytes: UTF-8 (an optional byte order mark is kept, a sequence cut off at the very
    // end becomes U+FFFD), else code page 932. A file holding NUL bytes or larger than kMaxFileSize
    // is not a settings file: it yields an empty text and a status other than Ok.
    static TIniText FromFileBytes(std::string_view bytes, TLoad* status = nullptr);
    static constexpr size_t kMaxFileSize = 16u << 20;

    // The file's bytes; untouched lines come out exactly as they went in.
    std::string Text() const;

    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    // Signed decimal that fits in an int, blanks around it allowed; anything else gives `def`.
    int ReadInteger(std::string_view section, std::string_view key, int def) const;
    // True for any non-zero integer.
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;
    // The value as code page 932 bytes; characters the code page cannot hold are left out and counted.
    std::string ReadCp932(std::string_view section, std::string_view key, std::string_view def,
                          size_t* unmappable = nullptr) const;
    // Keys of the section in file order, each once, as first spelled in the file.
    std::vector<std::string> ReadSection(std::string_view section) const;
    bool SectionExists(std::string_view section) const;
    bool KeyExists(std::string_view section, std::string_view key) const;

    // False, changing nothing, for a name that cannot be stored (see ValidSection / ValidKey).
    // A new section or key is spelt as given; an existing one keeps the file's spelling.
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);
    bool WriteInteger(std::string_view section, std::string_view key, int value);
    bool WriteBool(std::string_view section, std::string_view key, bool value);
    // `bytes` are code page 932; stored as UTF-8. Bytes that are no character of the code page are
    // stored as U+FFFD and counted in `unmappable`.
    bool WriteCp932(std::string_view section, std::string_view key, std::string_view bytes,
                    size_t* unmappable = nullptr);
    // Removes every occurrence of the key in every section of that name.
    bool EraseKey(std::string_view section, std::string_view key);
    // Removes every section of that name with all its lines.
    bool EraseSection(std::string_view section);

    // A section name: not empty, UTF-8, no CR, LF, NUL or ']', no blank at either end.
    static bool ValidSection(std::string_view name);
    // A key: not empty, UTF-8, no CR, LF, NUL or '=', no blank at either end, not starting with
    // '[', ';' or '#' (those lines mean something else).
    static bool ValidKey(std::string_view name);

    static std::string EscapeValue(std::string_view value);
    static std::string UnescapeValue(std::string_view stored);
    static bool IsUtf8(std::string_view s);

private:
    enum class TKind { Other, Section, Key };
    struct TLine {
        std::string text; // without its line end
        std::string eol;  // "\n", "\r\n"; "" or "\r" only on the last line
        TKind kind = TKind::Other;
        std::string name;   // section or key name, trimmed
        size_t valueAt = 0; // Key: where the stored value starts in `text`
    };

    static TLine ParseLine(std::string text, std::string eol);
    const std::string& NewLineEnd() const;
    void CloseLine(size_t i, const std::string& eol);
    // Index of the line holding the key, or npos.
    size_t FindKey(std::string_view section, std::string_view key) const;
    void EraseLines(const std::function<bool(const TLine&)>& drop);

    std::vector<TLine> FLines;
    bool FBom = false;
};

} // namespace kolm
