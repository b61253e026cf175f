// The clipboard history's rules and labels.
#include "insert/ClipHistory.h"

#include "insert/MenuItems.h"

#include <cp932/Convert.h>

#include <algorithm>

namespace kolm::insert {

bool EqualIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    const auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && fold(a[i]) != fold(b[i])) return false;
    return true;
}

void TClipHistory::SetMax(int n) {
    FMax = std::clamp(n, 1, 36);
    while (int(FEntries.size()) > FMax)
        FEntries.pop_back();
}

void TClipHistory::Record(std::u16string text) {
    if (text.empty()) return;
    const auto same = std::find_if(FEntries.begin(), FEntries.end(),
                                   [&](const TClipEntry& e) { return EqualIgnoringAsciiCase(*e, text); });
    if (same != FEntries.end())
        FEntries.erase(same);
    else
        while (int(FEntries.size()) >= FMax)
            FEntries.pop_back();
    FEntries.push_front(std::make_shared<const std::u16string>(std::move(text)));
}

void TClipHistory::MoveToTop(const TClipEntry& entry) {
    auto it = std::find(FEntries.begin(), FEntries.end(), entry);
    if (it == FEntries.end()) return;
    TClipEntry e = *it;
    FEntries.erase(it);
    FEntries.push_front(std::move(e));
}

std::string ClipLabelOf(std::u16string_view text) {
    // Each character gives at most two bytes; one left out gives none, so the prefix grows until
    // it gives more bytes than a label shows whole, or is the whole text.
    std::size_t units = kLabelBytes;
    for (;;) {
        std::size_t n = std::min(units, text.size());
        if (n < text.size() && n > 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) ++n;
        const std::string bytes = cp932::FromUtf16(text.substr(0, n)).bytes;
        if (n == text.size() || bytes.size() > 60) return ClipLabel(bytes);
        units *= 2;
    }
}

} // namespace kolm::insert
