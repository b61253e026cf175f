// Paragraph commands that only reorder or remove whole paragraphs run on the rows where they stand:
// in a folding window, joining a paragraph and splitting it again afterwards changes nothing for a
// paragraph the command keeps as it is, and on a large document that join and split (both recorded
// for undo) costs far more than the command itself.
#pragma once

#include "ParaFrame.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kolm::para {

// The document's paragraphs as runs of rows, where GetUnfolded would join them: a paragraph ends
// with a row ending in CR or LF, or with the last row. Without folding every row is a paragraph.
class TParagraphRows {
public:
    TParagraphRows(const TREDaruCore& ed, bool folded);

    int Count() const { return int(FStart.size()) - 1; }
    int FirstRow(int p) const { return FStart[std::size_t(p)]; }
    // One past the paragraph's last row.
    int EndRow(int p) const { return FStart[std::size_t(p) + 1]; }
    int RowCount(int p) const { return EndRow(p) - FirstRow(p); }
    // The paragraph that row r belongs to.
    int ParagraphOfRow(int r) const;

private:
    std::vector<int> FStart; // first row of each paragraph, then the row count
};

// The texts of paragraphs r.First to r.Last as GetUnfolded would leave their rows. A paragraph of
// one row is a view of that row; longer ones are joined into `joined`. Valid while the rows and
// `joined` are unchanged.
std::vector<std::string_view> ParagraphTexts(const TREDaruCore& ed, const TParagraphRows& paras,
                                             const TParaRange& r, std::string& joined);

// Deletes paragraph p's rows, as one undo step.
void DeleteParagraph(TREDaruCore& ed, const TParagraphRows& paras, int p);

// Like RunParagraphCommand, but the work gets its range in paragraphs of `paras` and changes the
// rows in place; in fold modes 1 and 2 the document is re-folded afterwards (GetFolded), which
// folds whatever the work changed and leaves paragraphs already folded to the width as they are.
void RunWholeParagraphCommand(TREDaruCore& ed, IParaUi& ui, int foldMode,
                              const std::function<void(TParaRange&, const TParagraphRows&)>& work);

} // namespace kolm::para
