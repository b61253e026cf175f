// The manuscript-page count of the Tools menu without a window: the counted text laid out on pages
// of 20 rows of 20 full-width cells by the fold engine, and the message text (UTF-8).
#pragma once

#include <editor/core/REDaruCore.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace kolm::app {

// A row holds 20 full-width characters: 40 display columns, a half-width character taking one.
constexpr int ManuscriptColumns = 40;
constexpr int ManuscriptRowsPerPage = 20;

struct TManuscriptCount {
    std::int64_t Rows = 0;

    std::int64_t Pages() const { return (Rows + ManuscriptRowsPerPage - 1) / ManuscriptRowsPerPage; }
    // The rows on the last page: 20 when the last page is full, 0 when there is no page.
    std::int64_t LastPageRows() const {
        return Rows - (Pages() > 0 ? Pages() - 1 : 0) * ManuscriptRowsPerPage;
    }
};

// Counts manuscript rows over pieces of one text: CR LF, a lone CR and a lone LF each end a
// paragraph, a CR LF pair split between two pieces included, and every paragraph starts a row; a
// blank paragraph is one row, and a text that ends with a paragraph end has no row after it.
// Paragraphs are folded by an editor core of the counter's own, with the fold engine's default
// line-breaking rules (no closing bracket, full stop or small kana at a row start, no opening
// bracket at a row end, the default budgets for hanging and pulling back), the core's default tab
// stops and no word wrap, so the count does not depend on how the window folds. They are folded a batch at a
// time, so the memory stays small however long the text is.
class TManuscriptCounter {
public:
    TManuscriptCounter();
    void Add(std::string_view piece);
    // Folds what is left; call once, after the last piece.
    TManuscriptCount Result();

private:
    void EndParagraph();
    void FoldBatch();

    TREDaruCore FFold;
    std::string FBatch; // whole paragraphs, each ending with CR, then the current one's text
    std::int64_t FRows = 0;
    bool FAfterCR = false; // the last byte ended a paragraph with CR: an LF right after it is its pair
};

// The count over the character or row selection when there is one, else over the whole text.
TManuscriptCount CountManuscript(const TREDaruCore& ed);

std::string ManuscriptCountText(const TManuscriptCount& c);
extern const char* const ManuscriptCountCaption;

} // namespace kolm::app
