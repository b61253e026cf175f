// The editing keys: Delete, BackSpace, un-indent, Tab, Enter with its auto-indent, Escape and the
// insert mode.
#include "REDaruCore.h"
#include "Scoped.h"
#include "TabExpand.h"
#include "UndoGroup.h"

#include <cp932/ByteClass.h>

namespace kolm {

// With a selection: it goes (to the clipboard first when cutting). Without: the character at the
// caret, both bytes of a double-byte one; a paragraph end joins the next paragraph.
bool TREDaruCore::DeleteKey(bool cut) {
    if (FReadOnly) return false;
    if (!FSel.HasSel() && !FSel.HasRowSel() && FCaret.Y >= RowCount()) return false;
    if (FSel.HasSel() || FSel.HasRowSel()) {
        const TUndoGroup group(*this);
        if (cut) CopyToClipboard();
        DeleteSelection();
    } else {
        const TPoint caret = FCaret;
        const std::string d = DisplayText(caret.Y);
        if (caret.X >= 0 && caret.X < int(d.size())) {
            const TUndoGroup group(*this);
            const std::string_view text = Rows(caret.Y);
            const int t = std::max(0, CaretPosToTextPos(caret));
            if (t < int(text.size())) {
                const bool wide = caret.X >= RowAttr(caret.Y).Indent &&
                                  cp932::ByteTypeAt(d, std::size_t(caret.X)) == cp932::ByteType::Lead;
                const int n = std::min<int>(wide ? 2 : 1, int(text.size()) - t);
                std::string s(text);
                s.erase(std::size_t(t), std::size_t(n));
                SetRow(caret.Y, s);
                if (Rows(caret.Y) == s) {
                    if (RowAttr(caret.Y).ColAttr) ColAttr(caret.Y).Remove(std::size_t(t), std::size_t(n));
                    FBlkAttr.BytesDeleted(caret.Y, t, n);
                }
                MarkDirty(caret.Y);
                FoldRow(caret.Y);
            }
        }
    }
    UpdateCaret();
    RepaintDirtyRows();
    return true;
}

// Ctrl+BackSpace at the start of a row's text: the indent one tab stop to the left.
bool TREDaruCore::Unindent() {
    if (FReadOnly) return false;
    const TPoint caret = FCaret;
    if (!HasOption(aoAutoFormat) || caret == TPoint{0, 0} || caret.Y >= RowCount() ||
        CaretPosToTextPos(caret) > 0)
        return true;
    const TUndoGroup group(*this);
    const TRowAttr old = RowAttr(caret.Y);
    TRowAttr& a = RowAttr(caret.Y);
    a.Indent = std::int16_t(std::max(0, a.Indent - FFold.TabSize));
    a.Dirty = 1;
    RecordAttrChange(caret.Y, old);
    PutCaret({a.Indent, caret.Y});
    RepaintDirtyRows();
    ScrollToCaret();
    return true;
}

void TREDaruCore::BackSpace(const std::function<void(TKeyCommand)>& press) {
    if (FSel.HasSel() || FSel.HasRowSel()) {
        const TUndoGroup group(*this);
        press(TKeyCommand::Delete);
        return;
    }
    // The document starts at the first row's indent: there is nothing before it to delete.
    if (FCaret == TPoint{0, 0} || (FCaret.Y == 0 && FCaret.X <= FAttrs.At(0).Indent)) return;
    const TUndoGroup group(*this);
    press(TKeyCommand::CaretLeft);
    // From the start of a folded row the caret lands after the last character of the row above,
    // where there is nothing to delete: the character before it is the one to go.
    const TPoint c = FCaret;
    if (!FReadOnly && c.Y < RowCount() && !EndsWithCR(c.Y) && c.Y + 1 < RowCount() && c.X > 0 &&
        c.X >= int(DisplayText(c.Y).size()))
        press(TKeyCommand::CaretLeft);
    press(TKeyCommand::Delete);
}

void TREDaruCore::TypeTab() {
    const TUndoGroup group(*this);
    if (FReadOnly) return;
    if (HasOption(aoTabToSp))
        InsertText(std::string(std::size_t(TabSpan(FCaret.X, FFold.TabSize)), ' '));
    else
        InsertText("\t");
}

void TREDaruCore::TypeEnter() {
    std::string indent;
    const TPoint caret = FCaret;
    const bool jpn = HasOption(aoAutoJpnIndent);
    if ((HasOption(aoAutoIndent) || jpn) && caret.Y >= 0 && caret.Y < RowCount()) {
        const std::string_view text = Rows(caret.Y);
        const std::size_t upTo = std::size_t(std::clamp(CaretPosToTextPos(caret), 0, int(text.size())));
        std::size_t i = 0;
        while (i < upTo) {
            if (text[i] == ' ' || text[i] == TAB) {
                ++i;
            } else if (jpn && i + 1 < upTo && text.compare(i, 2, "\x81\x40") == 0) {
                i += 2;
            } else {
                break;
            }
        }
        indent = text.substr(0, i);
    }
    if (FReadOnly) return;
    // Enter always inserts, and pads nothing.
    const Scoped<bool> insertMode(FInsertMode, true);
    const Scoped<TREDaruOptions> options(FFold.Options, FFold.Options & ~aoFreeCaret);
    InsertText("\r" + indent);
}

void TREDaruCore::DropSelections() {
    FSel.Collapse();
    FSel.ClearRowSel();
    RepaintAll();
}

void TREDaruCore::InsertKey(TKeyCommand command) {
    if (command == TKeyCommand::Paste) {
        const TUndoGroup group(*this);
        Paste();
    } else if (command == TKeyCommand::Copy) {
        CopyToClipboard();
    } else {
        SetInsertMode(!FInsertMode);
    }
    UpdateCaret();
    if (OnStatusChange) OnStatusChange();
}

} // namespace kolm
