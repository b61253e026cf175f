// Paragraph commands that reorder or remove whole paragraphs: text and number sorts, reversing,
// and deleting duplicate and blank paragraphs.
#include "JapaneseOrder.h"
#include "ParaCommands.h"
#include "ParaFrame.h"
#include "ParaText.h"
#include "ParaTexts.h"
#include "WholeParagraphs.h"

#include <editor/core/UndoGroup.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>
#include <string_view>
#include <vector>

namespace kolm::para {

namespace {

// The document's empty last row is never sorted; false when fewer than two rows remain.
bool SortableRange(const TREDaruCore& ed, TParaRange& r) {
    if (r.Last > 0 && ed.Rows(r.Last).empty()) --r.Last;
    return r.Count() >= 2;
}

// The same on paragraphs: only the empty last row makes an empty paragraph.
bool SortableParagraphs(const TREDaruCore& ed, const TParagraphRows& paras, TParaRange& r) {
    if (r.Last > 0 && paras.RowCount(r.Last) == 1 && ed.Rows(paras.FirstRow(r.Last)).empty()) --r.Last;
    return r.Count() >= 2;
}

// Indexes of the texts that equal a text before them, in ascending order. An open-addressing table
// of hashes and indexes: a large document has a million paragraphs, and a node-based set spends
// most of its time on cache misses and divisions.
std::vector<int> RepeatedTexts(const std::vector<std::string_view>& texts) {
    struct TSlot {
        std::uint64_t Hash = 0;
        std::uint32_t Index = 0; // index + 1; 0 for a free slot
    };
    std::size_t size = 16;
    while (size < texts.size() * 2)
        size *= 2;
    const std::size_t mask = size - 1;
    std::vector<TSlot> slots(size);
    std::vector<int> repeats;
    const std::hash<std::string_view> hash;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const std::uint64_t h = hash(texts[k]);
        for (std::size_t i = std::size_t(h ^ (h >> 29)) & mask;; i = (i + 1) & mask) {
            TSlot& slot = slots[i];
            if (slot.Index == 0) {
                slot = {h, std::uint32_t(k + 1)};
                break;
            }
            if (slot.Hash == h && texts[slot.Index - 1] == texts[k]) {
                repeats.push_back(int(k));
                break;
            }
        }
    }
    return repeats;
}

enum class TOrder { Ascend, Descend, Reverse };

// Writes the paragraphs of the range in their new order over the range's rows, row by row, each
// row its own undo step. A paragraph keeps its rows; the record of a row (its indent and colours)
// stays with the place, as the paragraph's text would take on the record of the joined row it is
// written into. Each row's text is copied into the row's own buffer, so the rows stay in memory in
// the order they are read (re-folding reads every row next).
void WriteInOrder(TREDaruCore& ed, const TParagraphRows& paras, const TParaRange& r,
                  const std::vector<std::size_t>& order, TOrder how) {
    const int first = paras.FirstRow(r.First);
    const int end = paras.EndRow(r.Last);
    // The old texts in one buffer, as rows are overwritten while later ones still need them.
    std::size_t size = 0;
    for (int row = first; row < end; ++row)
        size += ed.Rows(row).size();
    std::string bytes;
    bytes.reserve(size + 1);
    std::vector<std::size_t> starts;
    starts.reserve(std::size_t(end - first) + 1);
    for (int row = first; row < end; ++row) {
        starts.push_back(bytes.size());
        bytes += ed.Rows(row);
    }
    // The final paragraph without a line end gets one, as it may not stay last.
    if (bytes.empty() || bytes.back() != CR) bytes.push_back(CR);
    starts.push_back(bytes.size());
    std::vector<TRowAttr> looks;
    looks.reserve(std::size_t(r.Count()));
    for (int p = r.First; p <= r.Last; ++p)
        looks.push_back(ed.RowAttr(paras.FirstRow(p)));

    const std::size_t n = order.size();
    int row = first;
    for (std::size_t k = 0; k < n; ++k) {
        const int p = r.First + int(how == TOrder::Ascend ? order[k] : order[n - 1 - k]);
        for (int j = paras.FirstRow(p); j < paras.EndRow(p); ++j, ++row) {
            const std::size_t at = starts[std::size_t(j - first)];
            const TUndoGroup group(ed);
            ed.PutRowText(row, std::string_view(bytes).substr(at, starts[std::size_t(j - first) + 1] - at));
            TRowAttr look = looks[k];
            TRowAttr& now = ed.RowAttr(row);
            look.WrapPos = now.WrapPos; // re-folding gives every row the window's width
            if (!now.SameLook(look)) {
                const TRowAttr old = now;
                look.Dirty = 1;
                now = look;
                ed.RecordAttrChange(row, old);
            }
        }
    }
}

void ReorderStrings(TREDaruCore& ed, IParaUi& ui, int foldMode, const char* question, TOrder how) {
    if (!ui.Ask(question)) return;
    RunWholeParagraphCommand(ed, ui, foldMode, [&](TParaRange& r, const TParagraphRows& paras) {
        if (!SortableParagraphs(ed, paras, r)) return;
        std::vector<std::size_t> order(std::size_t(r.Count()));
        if (how == TOrder::Reverse) {
            std::iota(order.begin(), order.end(), std::size_t(0));
        } else {
            std::string joined;
            order = TJapaneseOrder().SortedOrder(ParagraphTexts(ed, paras, r, joined));
        }
        WriteInOrder(ed, paras, r, order, how);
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
    RunWholeParagraphCommand(ed, ui, foldMode, [&](TParaRange& r, const TParagraphRows& paras) {
        if (r.Count() < 2) return;
        // A paragraph goes exactly when an equal one stands above it in the range, so one pass
        // with a set of the texts seen finds them; they are then deleted from the bottom up, one
        // undo step each, as comparing every paragraph with all above it would.
        std::string joined;
        const std::vector<std::string_view> texts = ParagraphTexts(ed, paras, r, joined);
        const std::vector<int> repeats = RepeatedTexts(texts);
        for (auto it = repeats.rbegin(); it != repeats.rend(); ++it)
            DeleteParagraph(ed, paras, r.First + *it);
    });
}

void ToolDeleteBlank(TREDaruCore& ed, IParaUi& ui, int foldMode) {
    if (!ui.Ask(texts::DeleteBlankAsk)) return;
    RunWholeParagraphCommand(ed, ui, foldMode, [&](TParaRange& r, const TParagraphRows& paras) {
        if (r.Count() < 2) return;
        // The texts are views of the rows: all are read before the first deletion.
        std::vector<int> blank;
        {
            std::string joined;
            const std::vector<std::string_view> texts = ParagraphTexts(ed, paras, r, joined);
            for (int p = r.Last; p >= r.First; --p)
                if (IsBlankParagraph(texts[std::size_t(p - r.First)])) blank.push_back(p);
        }
        for (const int p : blank)
            DeleteParagraph(ed, paras, p);
    });
}

} // namespace kolm::para
