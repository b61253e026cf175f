// Paragraphs as runs of folded rows, and the frame of the commands that work on them in place.
#include "WholeParagraphs.h"

#include <editor/core/UndoGroup.h>

#include <algorithm>

namespace kolm::para {

// Records where each paragraph starts, then the row count as a closing entry, so that EndRow works
// for the last paragraph too. The scan stops before the last row because that row ends a paragraph
// whether or not it has a line end. Folded rows "ab", "c\r", "d" give 0, 2, 3: paragraph 0 is rows
// 0 and 1, paragraph 1 is row 2.
TParagraphRows::TParagraphRows(const TREDaruCore& ed, bool folded) {
    const int rows = ed.RowCount();
    FStart.reserve(std::size_t(rows) + 1);
    FStart.push_back(0);
    for (int i = 0; i + 1 < rows; ++i) {
        const std::string_view s = ed.Rows(i);
        if (!folded || (!s.empty() && (s.back() == CR || s.back() == LF))) FStart.push_back(i + 1);
    }
    FStart.push_back(rows);
}

// Finds the last start that is not above r. The closing row count is left out of the search, so a
// row past the end still yields the last paragraph, and max turns a negative row into paragraph 0.
// With starts 0, 2 and closing entry 3, row 1 gives 0 and row 2 gives 1.
int TParagraphRows::ParagraphOfRow(int r) const {
    const auto it = std::upper_bound(FStart.begin(), FStart.end() - 1, r);
    return std::max(0, int(it - FStart.begin()) - 1);
}

std::vector<std::string_view> ParagraphTexts(const TREDaruCore& ed, const TParagraphRows& paras,
                                             const TParaRange& r, std::string& joined) {
    // The joined texts are written first and viewed afterwards, as the buffer may move while it grows.
    std::size_t size = 0;
    for (int p = r.First; p <= r.Last; ++p)
        if (paras.RowCount(p) > 1)
            for (int row = paras.FirstRow(p); row < paras.EndRow(p); ++row)
                size += ed.Rows(row).size();
    joined.clear();
    joined.reserve(size);
    std::vector<std::size_t> offsets;
    for (int p = r.First; p <= r.Last; ++p) {
        if (paras.RowCount(p) <= 1) continue;
        offsets.push_back(joined.size());
        for (int row = paras.FirstRow(p); row < paras.EndRow(p); ++row)
            joined += ed.Rows(row);
    }
    // Closing offset: it gives the last joined paragraph an end, as each length is the difference
    // of two neighbours.
    offsets.push_back(joined.size());

    std::vector<std::string_view> texts;
    texts.reserve(std::size_t(r.Count()));
    std::size_t k = 0;
    for (int p = r.First; p <= r.Last; ++p) {
        if (paras.RowCount(p) <= 1) {
            texts.emplace_back(ed.Rows(paras.FirstRow(p)));
        } else {
            // k counts only the paragraphs of several rows, since single rows have no entry in
            // offsets.
            texts.emplace_back(joined.data() + offsets[k], offsets[k + 1] - offsets[k]);
            ++k;
        }
    }
    return texts;
}

void DeleteParagraph(TREDaruCore& ed, const TParagraphRows& paras, int p) {
    const TUndoGroup group(ed);
    // Runs from the bottom up, because removing a row shifts the ones below it. paras is not
    // updated, so a caller deleting several paragraphs with the same paras must also go from last
    // to first.
    for (int row = paras.EndRow(p) - 1; row >= paras.FirstRow(p); --row)
        ed.RemoveRow(row);
}

void RunWholeParagraphCommand(TREDaruCore& ed, IParaUi& ui, int foldMode,
                              const std::function<void(TParaRange&, const TParagraphRows&)>& work) {
    RunCommandFrame(ed, ui, foldMode, [&] {
        const TParaRange rows = RangeOfSelection(ed);
        // A snapshot of the rows before the work: its row numbers do not follow what the work
        // inserts or removes.
        const TParagraphRows paras(ed, foldMode > 0);
        TParaRange r{paras.ParagraphOfRow(rows.First), paras.ParagraphOfRow(rows.Last)};
        work(r, paras);
    });
}

} // namespace kolm::para
