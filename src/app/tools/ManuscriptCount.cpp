// The manuscript-page count: paragraphs folded at 40 columns by a core of the counter's own.
#include "ManuscriptCount.h"

#include "Count.h"

#include <cstring>

namespace kolm::app {

const char* const ManuscriptCountCaption = "原稿用紙換算";

namespace {

// Paragraphs are folded once this many bytes of them are waiting.
constexpr std::size_t BatchBytes = std::size_t(1) << 18;

} // namespace

TManuscriptCounter::TManuscriptCounter() {
    FFold.SetOptions(aoAutoFormat | aoJpnBanBreak);
    FFold.SetDefWrapPos(ManuscriptColumns);
}

void TManuscriptCounter::Add(std::string_view piece) {
    if (piece.empty()) return;
    const char* p = piece.data();
    const char* const e = p + piece.size();
    if (FAfterCR && *p == LF) ++p;
    FAfterCR = false;
    while (p < e) {
        const char* q = p;
        while (q < e && *q != CR && *q != LF)
            ++q;
        FBatch.append(p, std::size_t(q - p));
        if (q == e) break;
        EndParagraph();
        p = q + 1;
        if (*q == CR) {
            if (p == e)
                FAfterCR = true;
            else if (*p == LF)
                ++p;
        }
    }
}

void TManuscriptCounter::EndParagraph() {
    FBatch.push_back(CR);
    if (FBatch.size() >= BatchBytes) FoldBatch();
}

void TManuscriptCounter::FoldBatch() {
    if (FBatch.empty()) return;
    // Every paragraph of the batch ends with CR, and the text has no other line end: the load
    // makes one paragraph of each, and the fold leaves the document's empty last row after them.
    FFold.LoadFromBytes(FBatch, lfFold);
    FRows += FFold.RowCount() - 1;
    FBatch.clear();
}

TManuscriptCount TManuscriptCounter::Result() {
    // A last paragraph without a line end is a paragraph too.
    if (!FBatch.empty() && FBatch.back() != CR) FBatch.push_back(CR);
    FoldBatch();
    return TManuscriptCount{FRows};
}

TManuscriptCount CountManuscript(const TREDaruCore& ed) {
    TManuscriptCounter c;
    ForEachCountedPiece(ed, [&](std::string_view p) { c.Add(p); });
    return c.Result();
}

std::string ManuscriptCountText(const TManuscriptCount& c) {
    std::string out = "原稿用紙： ";
    out.append(FormatThousands(c.Pages())).append(" 枚\r\n合計行数： ").append(FormatThousands(c.Rows));
    out.append(" 行\r\n最終枚の行数： ").append(FormatThousands(c.LastPageRows()));
    out.append(" 行\r\n\r\n（400 字詰め：20 字 × 20 行）");
    return out;
}

} // namespace kolm::app
