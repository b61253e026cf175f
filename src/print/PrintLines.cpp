#include "PrintLines.h"

#include <algorithm>

namespace kolm::print {

std::vector<std::string> BuildLineList(const TREDaruCore& editor) {
    std::vector<std::string> lines;
    std::string paragraph;
    const int count = editor.RowCount();
    for (int i = 0; i < count; ++i) {
        paragraph += editor.Rows(i);
        const bool ends = !paragraph.empty() && paragraph.back() == '\r';
        if (!ends && i + 1 < count) continue;
        if (ends) paragraph.pop_back();
        if (paragraph.find('\t') != std::string::npos) paragraph = editor.ExpandTab(paragraph, true);
        paragraph += ' ';
        lines.push_back(std::move(paragraph));
        paragraph.clear();
    }
    return lines;
}

bool NothingToPrint(const TREDaruCore& editor) {
    for (int i = 0; i < editor.RowCount(); ++i) {
        const std::string_view r = editor.Rows(i);
        if (std::any_of(r.begin(), r.end(), [](char c) { return static_cast<unsigned char>(c) > 32; }))
            return false;
    }
    return true;
}

} // namespace kolm::print
