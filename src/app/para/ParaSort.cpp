// Paragraph commands that reorder or remove whole paragraphs: text and number sorts, reversing,
// and deleting duplicate and blank paragraphs.
#include "JapaneseOrder.h"
#include "ParaCommands.h"
#include "ParaFrame.h"
#include "ParaText.h"
#include "ParaTexts.h"

#include <algorithm>
#include <numeric>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace kolm::para {

namespace {

// The document's empty last row is never sorted; false when fewer than two rows remain.
bool SortableRange(const TREDaruCore& ed, TParaRange& r) {
    if (r.Last > 0 && ed.Rows(r.Last).empty()) --r.Last;
    return r.Count() >= 2;
}

enum class TOrder { Ascend, Descend, Reverse };

void ReorderStrings(TREDaruCore& ed, IParaUi& ui, int foldMode, const char* question, TOrder how) {
    if (!ui.Ask(question)) return;
    RunParagraphCommand(ed, ui, foldMode, [&](TParaRange& r) {
        if (!SortableRange(ed, r)) return;
        const std::size_t n = std::size_t(r.Count());
        std::vector<std::string> items;
        items.reserve(n);
        for (int row = r.First; row <= r.Last; ++row)
            items.push_back(ed.Rows(row));
        // The final paragraph without a line end gets one, as it may not stay last.
        if (!ed.EndsWithCR(r.Last)) items.back().push_back(CR);

        std::vector<std::size_t> order(n);
        if (how == TOrder::Reverse) {
            std::iota(order.begin(), order.end(), std::size_t(0));
        } else {
            std::vector<std::string_view> views(items.begin(), items.end());
            order = TJapaneseOrder().SortedOrder(views);
        }
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t from = how == TOrder::Ascend ? order[k] : order[n - 1 - k];
            ed.SetRow(r.First + int(k), items[from]);
        }
        EnsureOpenLastRow(ed);
    });
}

void SortNumbers(TREDaruCore& ed, IParaUi& ui, int foldMode, const char* question, bool ascending) {
    if (!ui.Ask(question)) return;
    RunParagraphCommand(ed, ui, foldMode, [&](TParaRange& r) {
        if (!SortableRange(ed, r)) return;
        // Every row is read before any is written, so a rejected row leaves the document as it was.
        std::vector<long double> values;
        values.reserve(std::size_t(r.Count()));
        for (int row = r.First; row <= r.Last; ++row) {
            std::string_view t = ed.Rows(row);
            if (t.find(CR) != std::string_view::npos) t.remove_suffix(1);
            const std::size_t dot = t.find('.');
            if (dot != std::string_view::npos && t.size() - dot - 1 >= 10) {
                ui.Message(texts::TooManyDecimals);
                return;
            }
            const std::optional<long double> v = ParseNumber(t);
            if (!v) {
                ui.Beep();
                ui.Message(texts::NotANumber);
                return;
            }
            values.push_back(*v);
        }
        std::stable_sort(values.begin(), values.end());
        const std::size_t n = values.size();
        for (std::size_t k = 0; k < n; ++k) {
            const long double v = ascending ? values[k] : values[n - 1 - k];
            ed.SetRow(r.First + int(k), FormatGeneral(v) + CR);
        }
        EnsureOpenLastRow(ed);
    });
}

} // namespace

void StrAscend(TREDaruCore& ed, IParaUi& ui, int foldMode) {
    ReorderStrings(ed, ui, foldMode, texts::StrAscendAsk, TOrder::Ascend);
}

void StrDescend(TREDaruCore& ed, IParaUi& ui, int foldMode) {
    ReorderStrings(ed, ui, foldMode, texts::StrDescendAsk, TOrder::Descend);
}

void UpsideDown(TREDaruCore& ed, IParaUi& ui, int foldMode) {
    ReorderStrings(ed, ui, foldMode, texts::UpsideDownAsk, TOrder::Reverse);
}

void NumAscend(TREDaruCore& ed, IParaUi& ui, int foldMode) {
    SortNumbers(ed, ui, foldMode, texts::NumAscendAsk, true);
}

void NumDescend(TREDaruCore& ed, IParaUi& ui, int foldMode) {
    SortNumbers(ed, ui, foldMode, texts::NumDescendAsk, false);
}

void ToolDeleteDuplicate(TREDaruCore& ed, IParaUi& ui, int foldMode) {
    if (!ui.Ask(texts::DeleteDuplicateAsk)) return;
    RunParagraphCommand(ed, ui, foldMode, [&](TParaRange& r) {
        if (r.Count() < 2) return;
        // A row goes exactly when an equal row stands above it in the range, so one pass with a
        // set of the texts seen finds them; they are then deleted from the bottom up, one undo
        // step each, as comparing every row with all rows above it would.
        std::unordered_set<std::string_view> seen;
        seen.reserve(std::size_t(r.Count()));
        std::vector<int> repeats;
        for (int row = r.First; row <= r.Last; ++row)
            if (!seen.insert(std::string_view(ed.Rows(row))).second) repeats.push_back(row);
        seen.clear();
        for (auto it = repeats.rbegin(); it != repeats.rend(); ++it)
            ed.DeleteRow(*it);
    });
}

void ToolDeleteBlank(TREDaruCore& ed, IParaUi& ui, int foldMode) {
    if (!ui.Ask(texts::DeleteBlankAsk)) return;
    RunParagraphCommand(ed, ui, foldMode, [&](TParaRange& r) {
        if (r.Count() < 2) return;
        for (int row = r.Last; row >= r.First; --row)
            if (IsBlankParagraph(ed.Rows(row))) ed.DeleteRow(row);
    });
}

} // namespace kolm::para
