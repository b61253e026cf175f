// Loading the whole content from bytes, a stream or a file, and saving it as plain text (with the
// options that write tabs as spaces, indents and every display row as a line) or as the control's
// own formatted file. A plain load notes the file's line end, and a plain save writes it back.
#include "AtomicFile.h"
#include "FormattedFile.h"
#include "LineReader.h"
#include "REDaruCore.h"
#include "Scoped.h"
#include "UpdateLock.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <istream>
#include <memory>
#include <ostream>
#include <system_error>

namespace kolm {

namespace {

constexpr std::size_t ReadBlock = 65536;
constexpr std::size_t OutputBlock = std::size_t(1) << 20;

// The parts of the core a load fills; the member functions that own them hand them over.
struct TLoadTarget {
    TREDaruCore& Ed;
    TRowTexts& Rows;
    TAttrList& Attrs;
    int& MaxRowLength;
    TLineEnd& LineEnd;

    void Push(std::string_view row, TRowAttr attr) {
        Rows.push_back(row);
        Attrs.Insert(Rows.size() - 1, std::move(attr));
    }
    void RaiseMax(std::size_t len) {
        const std::size_t v = std::min<std::size_t>(len + 2, INT_MAX);
        if (int(v) > MaxRowLength) MaxRowLength = int(v);
    }
};

// Rows to reserve for a file of `total` bytes, from the line ends in its first block. Reserving by a
// fixed bytes-per-row guess overshoots on prose.
std::size_t EstimateRows(std::string_view sample, std::size_t total) {
    if (sample.empty() || total == 0) return 0;
    std::size_t ends = 0;
    for (std::size_t i = 0; i < sample.size(); ++i) {
        const char c = sample[i];
        if (c == CR || (c == LF && (i == 0 || sample[i - 1] != CR))) ++ends;
    }
    const double perByte = double(ends + 1) / double(sample.size());
    const double rows = perByte * double(total) * 1.05 + 16;
    return std::size_t(std::min(rows, double(total) + 2));
}

void Reserve(TLoadTarget& t, std::size_t rows, std::size_t bytes) {
    t.Rows.reserve(rows, bytes);
    t.Attrs.Reserve(rows);
}

// Turns the lines of a plain load into rows with their records.
class TPlainRows {
public:
    TPlainRows(TLoadTarget& t, std::uint8_t flags)
        : FT(t), FFlags(flags), FDefault(t.Ed.MakeRowAttr(true, 0, t.Ed.DefWrapPos())) {}

    void operator()(std::string&& line) {
        FT.RaiseMax(line.size());
        if ((FFlags & lfTabToSpace) && line.find(TAB) != std::string::npos)
            line = FT.Ed.ExpandTab(line, true);
        TRowAttr attr = FDefault;
        if (FFlags & lfTabIndent) {
            // Leading tabs become the indent, as long as a byte of the row remains after them.
            std::size_t t = 0;
            while (t + 1 < line.size() && line[t] == TAB)
                ++t;
            // Capped at the width less 8; a width that leaves no room keeps the tabs in the text.
            const long long indent = std::min<long long>((long long)t * FT.Ed.TabSize(), attr.WrapPos - 8LL);
            if (t > 0 && indent > 0) {
                line.erase(0, t);
                attr.Indent = std::int16_t(std::min<long long>(indent, INT16_MAX));
            }
        }
        FT.Push(line, std::move(attr));
    }

private:
    TLoadTarget& FT;
    std::uint8_t FFlags;
    TRowAttr FDefault;
};

// Plain load from a source of blocks: read(buf, n) fills up to n bytes and returns 0 at the end.
template <class Read>
void LoadPlainBlocks(TLoadTarget& t, std::uint8_t flags, std::size_t sizeHint, Read&& read) {
    auto buf = std::make_unique<char[]>(ReadBlock);
    std::size_t n = read(buf.get(), ReadBlock);
    const std::size_t total = std::max(sizeHint, n);
    Reserve(t, EstimateRows(std::string_view(buf.get(), n), total), total);
    TPlainRows sink(t, flags);
    TLineReader<TPlainRows> reader(sink);
    while (n > 0) {
        reader.Feed(std::string_view(buf.get(), n));
        n = read(buf.get(), ReadBlock);
    }
    reader.Finish();
    t.LineEnd = reader.LineEnd();
}

void LoadPlainBytes(TLoadTarget& t, std::uint8_t flags, std::string_view bytes) {
    Reserve(t, EstimateRows(bytes.substr(0, ReadBlock), bytes.size()), bytes.size());
    TPlainRows sink(t, flags);
    TLineReader<TPlainRows> reader(sink);
    reader.Feed(bytes);
    reader.Finish();
    t.LineEnd = reader.LineEnd();
}

void LoadFormattedImage(TLoadTarget& t, std::string_view image) {
    const int defWrap = t.Ed.DefWrapPos();
    ReadFormatted(image, [&](std::string_view text, TRowAttr attr) {
        // Damaged records must not leave a width that folding cannot work with, nor a negative indent.
        if (attr.WrapPos <= 0) attr.WrapPos = std::int16_t(defWrap);
        if (attr.Indent < 0) attr.Indent = 0;
        t.RaiseMax(text.size());
        t.Push(text, std::move(attr));
    });
}

// The last row never ends with CR, and there is always a row.
void CompleteRows(TLoadTarget& t) {
    if (t.Rows.empty()) {
        t.Push(std::string(), t.Ed.MakeRowAttr(true, 0, t.Ed.DefWrapPos()));
    } else if (const std::string_view last = t.Rows[t.Rows.size() - 1]; EndsWithCR(last)) {
        TRowAttr attr = t.Attrs[t.Rows.size() - 1];
        attr.Dirty = 1;
        t.Push(std::string(), std::move(attr));
    }
}

void EndLoad(TREDaruCore& ed) {
    ed.ClearUndo();
    if (ed.OnUndoChange) ed.OnUndoChange(false, false);
    ed.ResetUndoGroups();
    ed.SetCaretPos({0, 0});
    ed.UpdateSelState();
    ed.RepaintAll();
    ed.UpdateCaret();
    ed.UpdateScrollBars();
}

// Runs the filling part of a load after ResetContent, then completes it. The update lock holds
// during the load; a failure leaves an empty document in the loaded state and propagates.
template <class Body> void RunLoad(TLoadTarget& t, std::uint8_t flags, Body&& body) {
    TREDaruCore& ed = t.Ed;
    TUpdateLock lock(ed, TUpdateLock::Quiet);
    try {
        body();
        CompleteRows(t);
        ed.MarkDirtyFrom(0);
        if (flags & lfFold) {
            // Undo is cleared at the end: recording the fold would only cost time and memory.
            const bool recording = ed.Recording();
            ed.SetRecording(false);
            const TOnExit recordingBack([&] { ed.SetRecording(recording); });
            ed.FoldAll(); // FoldRow of every row index while below RowCount
        }
    } catch (...) {
        t.Rows = TRowTexts();
        t.Attrs = TAttrList();
        ed.BlkAttr().Clear();
        t.MaxRowLength = 0;
        t.LineEnd = TLineEnd::CrLf;
        CompleteRows(t);
        lock.Unlock();
        EndLoad(ed);
        throw;
    }
    lock.Unlock();
    EndLoad(ed);
}

std::string ReadAll(std::istream& in) {
    std::string data;
    auto buf = std::make_unique<char[]>(ReadBlock);
    while (in.read(buf.get(), std::streamsize(ReadBlock)) || in.gcount() > 0)
        data.append(buf.get(), std::size_t(in.gcount()));
    if (in.bad()) throw std::ios_base::failure("cannot read the stream");
    return data;
}

std::string ReadAll(TReadFile& f) {
    std::string data;
    data.reserve(f.SizeHint());
    auto buf = std::make_unique<char[]>(ReadBlock);
    while (std::size_t n = f.Read(buf.get(), ReadBlock))
        data.append(buf.get(), n);
    return data;
}

// Bytes left in a seekable stream, or 0 when it cannot tell.
std::size_t StreamSizeHint(std::istream& in) {
    if (!in) return 0;
    const auto here = in.tellg();
    if (here == std::istream::pos_type(-1)) {
        in.clear();
        return 0;
    }
    in.seekg(0, std::ios_base::end);
    const auto end = in.tellg();
    in.seekg(here);
    if (!in) {
        in.clear();
        in.seekg(here);
    }
    return end > here ? std::size_t(end - here) : 0;
}

// ---- Saving ----

// Emits the plain text of the rows into buf; flush(buf) is called whenever buf grows past a block
// (never when flush is null: the whole output then stays in buf). A paragraph's CR goes out as the
// document's line end; the formatted layout (every row a line) is written with CR LF.
// Rows [from, to) only, when a range is given: a plain save cut into pieces gives the same bytes.
template <class Flush>
void WritePlain(const TREDaruCore& ed, const TRowTexts& rows, const TAttrList& attrs, std::uint8_t flags,
                std::string& buf, Flush* flush, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    const int tabSize = std::max(ed.TabSize(), 1);
    const TLineEnd lineEnd = (flags & sfEveryRow) ? TLineEnd::CrLf : ed.LineEnd();
    to = std::min(to, rows.size());
    bool paraStart = from == 0 || (from <= rows.size() && ed.EndsWithCR(int(from) - 1));
    std::string s;
    for (std::size_t i = from; i < to; ++i) {
        const std::string_view row = rows[i];
        const bool endsCR = EndsWithCR(row);
        if ((flags & (sfTabToSpace | sfIndentTabs | sfIndentSpaces | sfEveryRow)) == 0) {
            buf += row;
        } else {
            const bool prefix = paraStart || (flags & sfEveryRow);
            const int indent = std::max<int>(attrs.At(i).Indent, 0);
            s.clear();
            if ((flags & sfIndentTabs) && prefix)
                s.append(std::size_t((indent + tabSize - 1) / tabSize), TAB);
            else if ((flags & sfIndentSpaces) && prefix)
                s.append(std::size_t(indent), ' ');
            s += row;
            if ((flags & sfTabToSpace) && s.find(TAB) != std::string::npos) s = ed.ExpandTab(s, true);
            if ((flags & sfEveryRow) && !endsCR) s += "\r\n";
            buf += s;
        }
        // The paragraph's CR (last, also after tabs were expanded) becomes the line end.
        if (endsCR && lineEnd == TLineEnd::CrLf)
            buf.push_back(LF);
        else if (endsCR && lineEnd == TLineEnd::Lf)
            buf.back() = LF;
        paraStart = endsCR;
        if (flush && buf.size() >= OutputBlock) {
            (*flush)(buf);
            buf.clear();
        }
    }
}

template <class Flush>
void WriteFormatted(const TREDaruCore& ed, const TRowTexts& rows, const TAttrList& attrs, std::string& buf,
                    Flush* flush) {
    std::uint64_t text = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
        text += rows[i].size() + 1;
    const std::uint64_t total = FormattedHeaderSize + text + std::uint64_t(rows.size()) * TRowAttr::FileSize;
    if (total > std::uint64_t(INT32_MAX))
        throw std::system_error(EFBIG, std::generic_category(),
                                "the document is too large for a formatted file");
    std::string header(FormattedHeaderSize, '\0');
    PutFormattedHeader(
        header, {std::int32_t(total), std::int32_t(FormattedHeaderSize + text), std::int32_t(rows.size())});
    buf += header;
    auto spill = [&] {
        if (flush && buf.size() >= OutputBlock) {
            (*flush)(buf);
            buf.clear();
        }
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        buf += rows[i];
        buf.push_back(LF);
        spill();
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        TRowAttr a = attrs.At(i);
        a.Dirty = ed.IsDirty(int(i)) ? 1 : 0;
        const auto bytes = a.ToBytes();
        buf.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        spill();
    }
}

} // namespace

// ---- Loading ----

void TREDaruCore::ResetContent() {
    // Fresh containers: a large previous document gives its memory back.
    FAttrs = TAttrList();
    FRows = TRowTexts();
    FBlkAttr.Clear();
    FTopRow = 0;
    FLeftCol = 0;
    ClearUndo();
    FireUndoChange(false, false);
    FSel.ClearRowSel();
    FSel.SetActivePos({0, 0});
    FSel.Collapse();
    FMaxRowLength = 0;
    FLineEnd = TLineEnd::CrLf;
}

void TREDaruCore::LoadFromBytes(std::string_view bytes, std::uint8_t flags) {
    ResetContent();
    TLoadTarget t{*this, FRows, FAttrs, FMaxRowLength, FLineEnd};
    RunLoad(t, flags, [&] {
        if (flags & lfFormatted)
            LoadFormattedImage(t, bytes);
        else
            LoadPlainBytes(t, flags, bytes);
    });
}

void TREDaruCore::LoadFromStream(std::istream& in, std::uint8_t flags) {
    if (flags & lfFormatted) {
        // The header's size is checked against the whole image, so it is read first.
        const std::string image = ReadAll(in);
        LoadFromBytes(image, flags);
        return;
    }
    const std::size_t hint = StreamSizeHint(in);
    ResetContent();
    TLoadTarget t{*this, FRows, FAttrs, FMaxRowLength, FLineEnd};
    RunLoad(t, flags, [&] {
        LoadPlainBlocks(t, flags, hint, [&](char* buf, std::size_t n) {
            in.read(buf, std::streamsize(n));
            if (in.bad()) throw std::ios_base::failure("cannot read the stream");
            return std::size_t(in.gcount());
        });
    });
}

void TREDaruCore::LoadFromFile(const std::string& fileName, std::uint8_t flags) {
    TReadFile file(fileName); // throws before anything changes
    if (flags & lfFormatted) {
        const std::string image = ReadAll(file);
        LoadFromBytes(image, flags);
        return;
    }
    ResetContent();
    TLoadTarget t{*this, FRows, FAttrs, FMaxRowLength, FLineEnd};
    RunLoad(t, flags, [&] {
        LoadPlainBlocks(t, flags, file.SizeHint(),
                        [&](char* buf, std::size_t n) { return file.Read(buf, n); });
    });
}

// ---- Saving ----

void TREDaruCore::SaveToStream(std::ostream& out, std::uint8_t flags) const {
    std::string buf;
    auto flush = [&out](const std::string& b) { out.write(b.data(), std::streamsize(b.size())); };
    if (flags & sfFormatted)
        WriteFormatted(*this, FRows, FAttrs, buf, &flush);
    else
        WritePlain(*this, FRows, FAttrs, flags, buf, &flush);
    flush(buf);
    out.flush();
    if (!out) throw std::ios_base::failure("cannot write the stream");
}

std::string TREDaruCore::SaveToBytes(std::uint8_t flags) const {
    std::string buf;
    using NoFlush = void (*)(const std::string&);
    if (flags & sfFormatted) {
        WriteFormatted(*this, FRows, FAttrs, buf, static_cast<NoFlush*>(nullptr));
    } else {
        buf.reserve(FRows.bytes() + FRows.size());
        WritePlain(*this, FRows, FAttrs, flags, buf, static_cast<NoFlush*>(nullptr));
    }
    return buf;
}

void TREDaruCore::SavePlainRows(int from, int to, std::string& out) const {
    using NoFlush = void (*)(const std::string&);
    from = std::clamp(from, 0, RowCount());
    WritePlain(*this, FRows, FAttrs, 0, out, static_cast<NoFlush*>(nullptr), std::size_t(from),
               std::size_t(std::max(to, from)));
}

void TREDaruCore::SaveToFile(const std::string& fileName, std::uint8_t flags) {
    WriteFileAtomic(fileName, [&](TFdWriter& w) {
        std::string buf;
        auto flush = [&w](const std::string& b) { w.Write(b); };
        if (flags & sfFormatted)
            WriteFormatted(*this, FRows, FAttrs, buf, &flush);
        else
            WritePlain(*this, FRows, FAttrs, flags, buf, &flush);
        w.Write(buf);
    });
    SetEdited(false);
}

} // namespace kolm
