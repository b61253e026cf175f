// Rows, their records and the four row primitives through which every change passes; coordinates
// and the whole-text view of the rows.
#include "REDaruCore.h"

#include "FoldInternal.h"
#include "Scoped.h"
#include "TabExpand.h"
#include "UndoGroup.h"

#include <cp932/ByteClass.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace kolm {

const std::string& DefaultBanHead() {
    static const std::string s =
        "\x81\x41\x81\x42\x81\x43\x81\x44\x81\x48\x81\x49\x81\x4A\x81\x4B\x81\x63\x81\x64\x81\x66\x81\x68\x81\x6A\x81\x6C\x81\x6E\x81\x70\x81\x72\x81\x74\x81\x76\x81\x78\x81\x7A\x81\xE2\x82\x9F\x82\xA1\x82\xA3\x82\xA5\x82\xA7\x82\xC1\x82\xE1\x82\xE3\x82\xE5\x83\x40\x83\x42\x83\x44\x83\x46\x83\x48\x83\x62\x83\x83\x83\x85\x83\x87\x29\x5D\x7D\x2C\x2E\x3B\x3A";
    return s;
}

const std::string& DefaultBanEnd() {
    static const std::string s = "\x81\x69\x81\x6D\x81\x6F\x81\x75\x81\x6B\x81\x73\x81\x77\x81\x79\x81\x71\x81\xE1\x81\x65\x81\x67\x28\x7B\x5B";
    return s;
}

TREDaruCore::TREDaruCore() : FBanHead(DefaultBanHead()), FBanEnd(DefaultBanEnd()) {
    SetKeywords({});
    FUndo.Clear();
    AddRow(std::string(), MakeRowAttr(false, 0, FDefWrapPos));
    ClearUndo();
}

void TREDaruCore::Loaded() {
    ClearUndo();
    FireUndoChange(FUndo.CanUndo(), false);
    if (FRows.empty())
        AddRow(std::string(), MakeRowAttr(false, 0, FDefWrapPos));
    ClearUndo();
    FCaret = {0, 0};
    UpdateCaret();
}

void TREDaruCore::ClearUndo() {
    FUndo.Clear();
}

// ---- Rows and records ----

TRowAttr& TREDaruCore::RowAttr(int index) {
    if (index < 0)
        throw ERowIndexError(index);
    return FAttrs[std::size_t(index)];
}

TColAttrList& TREDaruCore::ColAttr(int index) {
    CheckIndex(index);
    TRowAttr& a = FAttrs[std::size_t(index)];
    if (!a.ColAttr)
        a.ColAttr = std::make_unique<TColAttrList>(FRows[std::size_t(index)].size());
    return *a.ColAttr;
}

void TREDaruCore::ClearColAttr(int index) {
    CheckIndex(index);
    FAttrs[std::size_t(index)].ColAttr.reset();
}

TRowAttr TREDaruCore::MakeRowAttr(bool dirty, int indent, int wrapPos) const {
    TRowAttr a;
    a.Color = FFontColor;
    a.BkColor = FColor;
    a.Indent = std::int16_t(indent);
    a.WrapPos = std::int16_t(wrapPos);
    a.Style = 0;
    a.Dirty = dirty ? 1 : 0;
    return a;
}

void TREDaruCore::SetRow(int index, std::string_view s) {
    CheckIndex(index);
    const TUndoGroup group(*this);
    PutRow(index, std::string(s), false);
}

void TREDaruCore::AppendRow(const std::string& s) {
    const TUndoGroup group(*this);
    if (FRows.empty()) {
        AddRow(s, MakeRowAttr(true, 0, FDefWrapPos));
    } else {
        TRowAttr a = FAttrs[FRows.size() - 1];
        AddRow(s, std::move(a));
        FAttrs[FRows.size() - 1].Dirty = 1;
    }
    UpdateScrollBars();
}

void TREDaruCore::DeleteRow(int index) {
    CheckIndex(index);
    const TUndoGroup group(*this);
    RemoveRow(index);
}

// ---- Primitives ----

void TREDaruCore::Record(TUndoKind kind, int row, std::string_view text, const TRowAttr* oldAttr,
                         const TRowAttr* newAttr) {
    FUndo.Record(FUndoGroup, row, FCaret, kind, text, oldAttr, newAttr);
}

void TREDaruCore::RawInsert(int index, std::string_view s, TRowAttr attr) {
    attr.ColAttr.reset();
    FRows.insert(std::size_t(index), s);
    FAttrs.Insert(std::size_t(index), std::move(attr));
}

void TREDaruCore::RawRemove(int index) {
    FRows.erase(std::size_t(index));
    FAttrs.Remove(std::size_t(index));
}

void TREDaruCore::AddRow(std::string s, TRowAttr attr) {
    const int index = RowCount();
    if (OnLineInsert)
        OnLineInsert(index, s);
    attr.Dirty = 1;
    if (FRecording) Record(TUndoKind::RowInserted, index, {}, nullptr, &attr);
    RaiseMaxRowLength(s.size());
    RawInsert(index, s, std::move(attr));
    FireUndoChange(FUndo.CanUndo(), false);
}

void TREDaruCore::InsertRow(int index, std::string_view s, TRowAttr attr) {
    if (index < 0 || index > RowCount())
        throw ERowIndexError(index);
    std::string own;
    if (OnLineInsert) {
        own.assign(s);
        OnLineInsert(index, own);
        s = own;
    }
    attr.Dirty = 1;
    if (FRecording) Record(TUndoKind::RowInserted, index, {}, nullptr, &attr);
    RaiseMaxRowLength(s.size());
    RawInsert(index, s, std::move(attr));
    FBlkAttr.RowInserted(index);
    UpdateScrollBars();
    FireUndoChange(FUndo.CanUndo(), false);
}

// The record of a rewrite of row index to s, made before the text changes; marks the row dirty.
void TREDaruCore::RecordRowChange(int index, std::string_view s) {
    const std::size_t i = std::size_t(index);
    TRowAttr& cur = FAttrs[i];
    // A rewrite that changes nothing (re-folding a stable row) leaves no record behind.
    if (FRecording && s != FRows[i]) {
        TRowAttr newAttr = cur;
        newAttr.Dirty = 1;
        Record(TUndoKind::RowChanged, index, FRows[i], &cur, &newAttr);
    }
    RaiseMaxRowLength(s.size());
    cur.Dirty = 1;
}

void TREDaruCore::PutRow(int index, std::string s, bool newGroup) {
    CheckIndex(index);
    if (!OnBeforeChange && !OnChange) {
        const TUndoGroup group(*this, newGroup);
        RecordRowChange(index, s);
        FRows.replace(std::size_t(index), s);
        FireUndoChange(FUndo.CanUndo(), false);
        return;
    }
    PutRowThroughHandlers(index, s, newGroup);
}

void TREDaruCore::PutRowText(int index, std::string_view s) {
    CheckIndex(index);
    if (!OnBeforeChange && !OnChange) {
        RecordRowChange(index, s);
        FRows.replace(std::size_t(index), s);
        FireUndoChange(FUndo.CanUndo(), false);
        return;
    }
    // The handler may change the text it is given: it gets a copy, in a buffer that is reused.
    std::string own;
    std::string& text = FPutDepth == 0 ? FPutText : own;
    text.assign(s);
    PutRowThroughHandlers(index, text, false);
}

void TREDaruCore::PutRowThroughHandlers(int index, std::string& s, bool newGroup) {
    const Scoped<int> depth(FPutDepth, FPutDepth + 1);
    bool canModify = true;
    if (OnBeforeChange)
        OnBeforeChange(index, s, canModify);
    if (!canModify)
        return;
    const std::size_t i = std::size_t(index);
    const TUndoGroup group(*this, newGroup);
    RecordRowChange(index, s);
    FRows.replace(i, s);
    if (OnChange) {
        OnChange();
        // The handler may have rewritten the row (s is the text it was given, which no handler
        // reaches): record that as part of the same edit.
        if (FRecording && index < RowCount() && FRows[i] != s) {
            TRowAttr before = FAttrs[i];
            before.Dirty = 1;
            Record(TUndoKind::RowChanged, index, s, &before, &FAttrs[i]);
        }
    }
    FireUndoChange(FUndo.CanUndo(), false);
}

void TREDaruCore::RemoveRow(int index) {
    CheckIndex(index);
    if (OnLineDelete)
        OnLineDelete(index);
    const std::size_t i = std::size_t(index);
    if (FRecording) Record(TUndoKind::RowDeleted, index, FRows[i], &FAttrs[i], nullptr);
    RawRemove(index);
    FBlkAttr.RowRemoved(index, [this](int r) { MarkDirty(r); });
    if (FCaret.Y > index)
        --FCaret.Y;
    UpdateScrollBars();
    FireUndoChange(FUndo.CanUndo(), false);
}

void TREDaruCore::RecordAttrChange(int index, const TRowAttr& oldAttr) {
    CheckIndex(index);
    const std::size_t i = std::size_t(index);
    if (FRecording) Record(TUndoKind::RowRestyled, index, {}, &oldAttr, &FAttrs[i]);
    FireUndoChange(FUndo.CanUndo(), false);
}

// ---- Properties ----

void TREDaruCore::SetDefWrapPos(int v) {
    const int old = FDefWrapPos;
    FDefWrapPos = v;
    for (int r = 0; r < RowCount(); ++r) {
        TRowAttr& a = FAttrs[std::size_t(r)];
        if (a.WrapPos == old)
            a.WrapPos = std::int16_t(v);
    }
}

void TREDaruCore::SetColor(TColor c) {
    const TColor old = FColor;
    FColor = c;
    for (int r = 0; r < RowCount(); ++r) {
        TRowAttr& a = FAttrs[std::size_t(r)];
        if (a.BkColor == old) {
            a.BkColor = c;
            a.Dirty = 1;
        }
    }
    RepaintAll();
}

void TREDaruCore::SetFontColor(TColor c) {
    const TColor old = FFontColor;
    FFontColor = c;
    for (int r = 0; r < RowCount(); ++r) {
        TRowAttr& a = FAttrs[std::size_t(r)];
        if (a.Color == old) {
            a.Color = c;
            a.Dirty = 1;
        }
    }
}

void TREDaruCore::SetKeywords(std::vector<std::string> list) {
    std::sort(list.begin(), list.end());
    FKeywords = std::move(list);
    FWordChars.fill(false);
    for (int c = 'A'; c <= 'Z'; ++c)
        FWordChars[std::size_t(c)] = FWordChars[std::size_t(c + 32)] = true;
    for (const auto& k : FKeywords)
        for (unsigned char b : k)
            FWordChars[b] = true;
}

void TREDaruCore::EndUpdate() {
    FUpdateLock = false;
    FView->UpdateScrollBars();
    FView->RepaintAll();
}

// ---- Coordinates ----

std::string TREDaruCore::ExpandTab(std::string_view s, bool toSpace) const {
    return Expanded(s, FTabSize, toSpace ? TTabForm::Spaces : TTabForm::Display);
}

void TREDaruCore::DisplayText(int row, std::string& out) const {
    CheckIndex(row);
    bool hasTabs = false;
    fold::BuildDisplay(out, FAttrs.At(std::size_t(row)).Indent, FRows[std::size_t(row)], FTabSize, SIZE_MAX,
                       hasTabs);
}

std::string TREDaruCore::DisplayText(int row) const {
    std::string d;
    DisplayText(row, d);
    return d;
}

int TREDaruCore::ColumnToOffset(std::string_view d, int c, int indent) {
    if (d.empty())
        return 0;
    std::size_t len;
    if (c < 0)
        c = 0;
    if (std::size_t(c) >= d.size()) {
        len = d.size();
    } else {
        while (std::size_t(c) < d.size() && d[std::size_t(c)] == TabFill)
            ++c;
        len = std::size_t(c);
    }
    const auto fill = std::count(d.begin(), d.begin() + std::ptrdiff_t(len), TabFill);
    return int(len) - int(fill) - indent;
}

TPoint TREDaruCore::TextPosToCaretPos(TPoint p) const {
    const std::string_view r = Rows(p.Y);
    const std::size_t n = std::min<std::size_t>(std::size_t(std::max(p.X, 0)), r.size());
    const int indent = FAttrs.At(std::size_t(p.Y)).Indent;
    return {indent + int(ExpandTab(r.substr(0, n), true).size()), p.Y};
}

int TREDaruCore::CaretPosToTextPos(TPoint p) const {
    std::string d;
    DisplayText(p.Y, d);
    return ColumnToOffset(d, p.X, FAttrs.At(std::size_t(p.Y)).Indent);
}

std::string TREDaruCore::Text() const {
    std::string out;
    out.reserve(FRows.bytes() + FRows.size());
    for (std::size_t i = 0; i < FRows.size(); ++i) {
        const std::string_view r = FRows[i];
        out += r;
        if (!r.empty() && r.back() == CR)
            out.push_back(LF);
    }
    return out;
}

void TREDaruCore::SetText(const std::string& value) { LoadFromBytes(value, 0); }

// ---- Checks ----

void TREDaruCore::CheckInvariants() const {
    auto fail = [](const std::string& what, int row) {
        throw std::logic_error(what + " (row " + std::to_string(row) + ")");
    };
    if (FRows.empty())
        fail("the document has no row", 0);
    const int n = RowCount();
    for (int r = 0; r < n; ++r) {
        const std::string_view s = FRows[std::size_t(r)];
        const auto cr = s.find(CR);
        if (cr != std::string::npos && cr + 1 != s.size())
            fail("a CR stands inside a row", r);
        if (r + 1 < n && s.empty())
            fail("an empty row that is not the last", r);
    }
    if (EndsWithCR(n - 1))
        fail("the last row ends with CR", n - 1);
    if (FAttrs.Count() < std::size_t(n))
        fail("a row has no record", int(FAttrs.Count()));
}

} // namespace kolm
