// The clipboard: copy and cut of the selection, the private clipboard of whole rows with their
// records, text paste and the quoted paste of new paragraphs.
#include "REDaruCore.h"
#include "Scoped.h"
#include "UndoGroup.h"
#include "UpdateLock.h"

namespace kolm {

namespace {

// Lines at CR LF, CR or LF; a final line break does not make an empty last line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char ch = text[i];
        if (ch == CR || ch == LF) {
            lines.emplace_back(text, start, i - start);
            i += (ch == CR && i + 1 < text.size() && text[i + 1] == LF) ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size()) lines.emplace_back(text, start, std::string::npos);
    return lines;
}

bool EndsWithLineBreak(const std::string& text) {
    return !text.empty() && (text.back() == CR || text.back() == LF);
}

} // namespace

void TREDaruCore::InsertRowQuiet(int index, std::string s, TRowAttr attr) {
    attr.Dirty = 1;
    attr.ColAttr.reset();
    if (FRecording) Record(TUndoKind::RowInserted, index, {}, nullptr, &attr);
    RaiseMaxRowLength(s.size());
    RawInsert(index, std::move(s), std::move(attr));
    FBlkAttr.RowInserted(index);
}

void TREDaruCore::CopyToClipboard() {
    if (!FSel.HasSel() && !FSel.HasRowSel()) return;
    FRowClip.Clear();
    const bool exact = FClipboard->Put([this](const TTextWriter& write) { WriteSelText(write); });
    if (!FSel.HasSel() && exact) {
        const int first = std::max(FSel.FirstRow(), 0);
        const int last = std::min(FSel.LastRow(), RowCount() - 1);
        for (int r = first; r <= last; ++r)
            if (!FRowClip.Add(FRows[std::size_t(r)], FAttrs.At(std::size_t(r)))) break;
        FRowClip.SetSerial(FClipboard->Serial());
    }
}

void TREDaruCore::ClipboardChanged() {
    if (FClipboard->Serial() != FRowClip.Serial()) FRowClip.Clear();
}

void TREDaruCore::CutToClipboard() {
    if (FReadOnly) return;
    const TUndoGroup group(*this);
    CopyToClipboard();
    DeleteSelection();
    FSel.Selected = FSel.HasSel() || FSel.HasRowSel();
    if (OnDisSelect) OnDisSelect();
}

void TREDaruCore::Paste() {
    const std::string text = FClipboard->GetText();
    if (text.empty()) return;
    // The deletion of the selection and every insertion below are one group.
    const TUndoGroup group(*this);
    FView->CaretShown(false);
    if (FSel.HasSel() || FSel.HasRowSel()) {
        const TUpdateLock lock(*this, TUpdateLock::Quiet);
        DeleteSelection();
    }
    {
        const TUpdateLock lock(*this, TUpdateLock::Quiet);
        Scoped<bool> insert(FInsertMode, true);
        if (FRowClip.Serial() == FClipboard->Serial() && FRowClip.Fits(text)) {
            // Whole rows go back before the caret row as they were copied, records and all: the
            // clipboard still holds the text the row copy put there, whatever became of its
            // line breaks.
            const int at = std::clamp(FCaret.Y, 0, RowCount() - 1);
            int row = at;
            TRowClip::TReader rows(FRowClip, text);
            std::string s;
            TRowAttr attr;
            const std::size_t n = FRowClip.Count();
            for (std::size_t i = 0; i + 1 < n; ++i) {
                rows.Next(s, attr);
                InsertRowQuiet(row++, s, attr);
            }
            rows.Next(s, attr);
            if (!s.empty()) InsertRow(row++, s, attr);
            FCaret.Y = row;
            MarkDirtyFrom(at);
            FireUndoChange(FUndo.CanUndo(), false);
        } else {
            const auto lines = SplitLines(text);
            const bool closed = EndsWithLineBreak(text);
            for (std::size_t i = 0; i < lines.size(); ++i) {
                InsertText(i + 1 < lines.size() || closed ? lines[i] + CR : lines[i]);
            }
            FireUndoChange(FUndo.CanUndo(), false);
        }
    }
    ShowPasted();
    FView->CaretShown(true);
    UpdateCaret();
}

void TREDaruCore::PasteQuoted(const std::string& text, const std::string& prefix) {
    if (text.empty()) return;
    {
        const TUpdateLock lock(*this, TUpdateLock::Quiet);
        auto lines = SplitLines(text);
        const int at = std::clamp(FCaret.Y, 0, RowCount() - 1);
        const int oldCount = RowCount();
        // New rows take the records that stood at their indexes; past the old end there is none,
        // and a record of width 0 would make folding endless, so those take the caret row's.
        TRowAttr caretRec = FAttrs[std::size_t(at)];
        if (caretRec.WrapPos <= 0)
            caretRec.WrapPos = std::int16_t(FFold.DefWrapPos > 0 ? FFold.DefWrapPos : 60);
        std::vector<TRowAttr> recs;
        recs.reserve(lines.size());
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const int q = at + int(k);
            const TRowAttr& a = q < oldCount ? FAttrs.At(std::size_t(q)) : caretRec;
            recs.push_back(a.WrapPos > 0 ? a : caretRec);
        }
        const TUndoGroup group(*this);
        for (std::size_t k = 0; k < lines.size(); ++k) {
            std::string& line = lines[k];
            line.erase(std::remove_if(line.begin(), line.end(),
                                      [](char ch) {
                                          const unsigned char b = static_cast<unsigned char>(ch);
                                          return b < 0x20 && b != 0x09;
                                      }),
                       line.end());
            InsertRowQuiet(at + int(k), prefix + line + CR, std::move(recs[k]));
        }
        FCaret.Y = at + int(lines.size());
        FireUndoChange(FUndo.CanUndo(), false);
    }
    ShowPasted();
    UpdateCaret();
}

void TREDaruCore::ShowPasted() {
    UpdateScrollBars();
    if (FCaret.Y + 2 > FTopRow + FVisibleRowCount) {
        SetTopRow(FCaret.Y - FVisibleRowCount + 2);
        RepaintAll();
    } else {
        RepaintDirtyRows();
    }
}

} // namespace kolm
