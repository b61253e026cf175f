// Paragraph commands that add or remove text at paragraph starts and ends, and the line-end removal.
#include "ParaCommands.h"
#include "ParaFrame.h"
#include "ParaText.h"
#include "ParaTexts.h"

#include <algorithm>

namespace kolm::para {

namespace {

// The text typed into a command's input box, as document bytes; nothing when the command stops
// there (cancelled, empty, or nothing the code page can hold).
std::optional<std::string> AskText(IParaUi& ui, const char* caption, const char* prompt) {
    const std::optional<std::string> typed = ui.Input(caption, prompt, std::string());
    if (!typed || typed->empty()) return std::nullopt;
    std::size_t leftOut = 0;
    std::string text = TypedTextToDocument(*typed, leftOut);
    if (leftOut > 0) ui.CharactersLeftOut(leftOut);
    if (text.empty()) return std::nullopt;
    return text;
}

// Puts prefix() before every row of the range up to the first empty row, which can only be the
// document's last row and holds no paragraph.
template <typename Prefix> void PrefixRows(TREDaruCore& ed, const TParaRange& r, Prefix prefix) {
    for (int row = r.First; row <= r.Last; ++row) {
        const std::string_view s = ed.Rows(row);
        if (s.empty()) break;
        ed.SetRow(row, prefix().append(s));
    }
}

template <typename Rewrite> void RewriteRows(TREDaruCore& ed, const TParaRange& r, Rewrite rewrite) {
    for (int row = r.First; row <= r.Last; ++row)
        ed.SetRow(row, rewrite(ed.Rows(row)));
}

} // namespace

void LineTop(TREDaruCore& ed, IParaUi& ui, int foldMode) {
    const auto text = AskText(ui, texts::LineTopCaption, texts::LineTopPrompt);
    if (!text) return;
    RunParagraphCommand(ed, ui, foldMode, [&](TParaRange& r) { PrefixRows(ed, r, [&] { return *text; }); });
}

void LineTopTab(TREDaruCore& ed, IParaUi& ui, int foldMode) {
    if (!ui.Ask(texts::LineTopTabAsk)) return;
    RunParagraphCommand(ed, ui, foldMode,
                        [&](TParaRange& r) { PrefixRows(ed, r, [] { return std::string(1, TAB); }); });
}

void LineNum(TREDaruCore& ed, IParaUi& ui, int foldMode) {
    const std::optional<std::string> typed =
        ui.Input(texts::LineNumCaption, texts::LineNumPrompt, std::string());
    if (!typed || typed->empty()) return;
    const std::optional<long long> start = ParseInt32(*typed);
    if (!start) {
        ui.Message(texts::LineNumInvalid);
        return;
    }
    RunParagraphCommand(ed, ui, foldMode, [&](TParaRange& r) {
        // The first number as it was typed (007 stays 007), then counted on. The count goes on
        // past the 32-bit range instead of wrapping to negative numbers.
        std::string number = *typed;
        long long next = *start;
        PrefixRows(ed, r, [&] {
            std::string n = std::move(number);
            number = std::to_string(++next);
            return n;
        });
    });
}

void LineTrimLeft(TREDaruCore& ed, IParaUi& ui, int foldMode) {
    if (!ui.Ask(texts::LineTrimLeftAsk)) return;
    RunParagraphCommand(ed, ui, foldMode, [&](TParaRange& r) {
        RewriteRows(ed, r, [](std::string_view s) { return TrimLeadingSpaces(s); });
    });
}

void LineBottom(TREDaruCore& ed, IParaUi& ui, int foldMode) {
    const auto text = AskText(ui, texts::LineBottomCaption, texts::LineBottomPrompt);
    if (!text) return;
    RunParagraphCommand(ed, ui, foldMode, [&](TParaRange& r) {
        for (int row = r.First; row <= r.Last; ++row) {
            const std::string_view s = ed.Rows(row);
            const std::size_t cr = s.find(CR);
            if (cr != std::string::npos) {
                std::string put;
                put.reserve(s.size() + text->size());
                put.append(s, 0, cr).append(*text).append(s, cr, std::string::npos);
                ed.SetRow(row, put);
            } else if (!s.empty()) {
                ed.SetRow(row, std::string(s) + *text);
            }
        }
    });
}

void LineTrimRight(TREDaruCore& ed, IParaUi& ui, int foldMode) {
    if (!ui.Ask(texts::LineTrimRightAsk)) return;
    RunParagraphCommand(ed, ui, foldMode, [&](TParaRange& r) {
        RewriteRows(ed, r, [](std::string_view s) { return TrimTrailingSpaces(s); });
    });
}

void LineCrLfDel(TREDaruCore& ed, IParaUi& ui) {
    app::TBusyGuard busy(ui);
    TUpdateLock lock(ed);
    const TSelArea& sel = ed.SelArea();
    if (!sel.HasSel() && !sel.HasRowSel()) ed.SelectAll();
    std::string text = ed.SelText();
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == CR || c == LF; }),
               text.end());
    ed.InsertText(std::move(text));
}

} // namespace kolm::para
