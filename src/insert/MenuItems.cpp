// Captions and labels of the insertion menus.
#include "insert/MenuItems.h"

#include <cp932/ByteClass.h>
#include <cp932/Convert.h>

namespace kolm::insert {

namespace {

// "： " in code page 932: the full-width colon and one blank.
constexpr std::string_view kColon = "\x81\x46 ";

// Turns table entries, registered texts and clipboard entries into menu captions and labels,
// working on code page 932 bytes throughout. Texts are walked by whole characters with CharLenAt,
// so a cut does not split a double-byte character. Captions double each "&" of the text after any
// shortening, so the doubling does not count towards the length limits. ClipLabel leaves "&" as it
// is.
std::string DoubleAmpersands(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = cp932::CharLenAt(text, i);
        if (n == 1 && text[i] == '&') out += '&';
        out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

} // namespace

std::string MenuCaption(std::size_t index, std::string_view text) {
    std::string out;
    // Index 0 gets "&a", 26 gets "&0", and from 36 on the caption starts with the colon.
    if (index < kAccelerators.size()) {
        out += '&';
        out += kAccelerators[index];
    }
    out += kColon;
    out += DoubleAmpersands(text);
    return out;
}

std::vector<TMenuItem> CategoryMenu(const std::vector<TCategory>& table) {
    std::vector<TMenuItem> menu;
    menu.reserve(table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        TMenuItem cat{MenuCaption(i, table[i].Name), {}, {}};
        const std::vector<std::string>& entries = table[i].Entries;
        cat.Items.reserve(entries.size());
        // Letters start again at a in each submenu. The hint keeps the entry's own bytes, without
        // the doubling done for the caption.
        for (std::size_t j = 0; j < entries.size(); ++j)
            cat.Items.push_back({MenuCaption(j, entries[j]), entries[j], {}});
        menu.push_back(std::move(cat));
    }
    return menu;
}

std::string_view CutAt(std::string_view text, std::size_t limit) {
    std::size_t i = 0;
    // With limit 3 and double-byte characters, i goes 0, 2, 4 and the result has 4 bytes. It is a
    // view into text, which must outlive it.
    while (i < limit && i < text.size())
        i += cp932::CharLenAt(text, i);
    return text.substr(0, i);
}

const std::string& NotRegisteredText() {
    static const std::string t = cp932::FromUtf8("未登録").bytes;
    return t;
}

std::string RegTxtCaption(int n, std::string_view text, std::size_t showWhole, std::size_t cut) {
    if (text.empty()) return NotRegisteredText();
    std::string shown = text.size() < showWhole ? std::string(text) : std::string(CutAt(text, cut)) + "...";
    std::string out = "&";
    // Only the last digit is shown, so entry 10 gets "&0".
    out += char('0' + n % 10);
    out += ": ";
    out += DoubleAmpersands(shown);
    return out;
}

std::string RegTxtMainCaption(int n, std::string_view text) {
    return RegTxtCaption(n, text, 21, 18);
}
std::string RegTxtPopupCaption(int n, std::string_view text) {
    return RegTxtCaption(n, text, 31, 28);
}

std::string ClipLabel(std::string_view bytes) {
    const std::string_view shown = bytes.size() <= 60 ? bytes : CutAt(bytes, 58);
    std::string out;
    out.reserve(shown.size() + 3);
    for (std::size_t i = 0; i < shown.size();) {
        const std::size_t n = cp932::CharLenAt(shown, i);
        const unsigned char b = static_cast<unsigned char>(shown[i]);
        // The test for n == 1 keeps the bytes of double-byte characters out of the control range
        // check.
        if (n == 1 && (b < 0x20 || b == 0x7F)) {
            // CR LF is one line break.
            if (b == '\r' && i + 1 < shown.size() && shown[i + 1] == '\n') ++i;
            out += ' ';
        } else {
            out.append(shown.substr(i, n));
        }
        // For CR LF, i already stands on the LF, so this step passes both: "a\r\nb" becomes "a b".
        i += n;
    }
    if (shown.size() < bytes.size()) out += "...";
    return out;
}

} // namespace kolm::insert
