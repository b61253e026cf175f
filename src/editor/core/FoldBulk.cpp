// The whole-document fold on worker threads: units of whole paragraphs folded on copies, their row
// calls replayed in the document loop.
#include "FoldBulk.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <functional>
#include <string_view>
#include <system_error>
#include <thread>

namespace kolm {

namespace {
// A paragraph larger than this folds faster in the loop itself than on a copy and again by replay.
constexpr std::size_t MaxUnitBytes = std::size_t(8) << 20;
constexpr unsigned MaxThreads = 12;
constexpr int PrefetchRows = 8;

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v;
    h *= 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}
} // namespace

// The rows [Begin, End) of the document, whole paragraphs, for one worker.
struct TFoldBulk::TPart {
    int Begin = 0;
    int End = 0;
    TFoldLog Log;
    std::vector<TUnit> Units;
    std::exception_ptr Error;
};

std::uint64_t TFoldBulk::HashRows(const TREDaruCore& ed, int a, int n) {
    std::uint64_t h = Mix(0x243F6A8885A308D3ull, std::uint64_t(n));
    for (int r = a; r < a + n; ++r) {
        const std::string& s = ed.FRows[std::size_t(r)];
        const TRowAttr& x = ed.FAttrs.At(std::size_t(r));
        h = Mix(h, std::hash<std::string_view>{}(s));
        h = Mix(h, std::uint64_t(std::uint32_t(x.Color)) | std::uint64_t(std::uint32_t(x.BkColor)) << 32);
        h = Mix(h, std::uint64_t(std::uint16_t(x.Indent)) | std::uint64_t(std::uint16_t(x.WrapPos)) << 16 |
                       std::uint64_t(x.Style) << 32 | std::uint64_t(x.ColAttr ? 1 : 0) << 40);
    }
    return h;
}

void TFoldBulk::FoldPart(const TREDaruCore& ed, TPart& part) {
    try {
        TREDaruCore copy;
        copy.FOptions = ed.FOptions;
        copy.FTabSize = ed.FTabSize;
        copy.FDefWrapPos = ed.FDefWrapPos;
        copy.FWrapTrailBytes = ed.FWrapTrailBytes;
        copy.FWrapLeadBytes = ed.FWrapLeadBytes;
        copy.FBanHead = ed.FBanHead;
        copy.FBanEnd = ed.FBanEnd;
        copy.FWordChars = ed.FWordChars;
        copy.FRecording = false;
        copy.FUpdateLock = true;
        copy.FFoldLog = &part.Log;
        const int rows = ed.RowCount();
        const int unitRows = std::max(fold_testing::BulkUnitRows, 1);
        std::uint64_t steps = 0;

        for (int a = part.Begin; a < part.End;) {
            // The unit: whole paragraphs from row a, about unitRows rows.
            int b = -1;
            std::size_t bytes = 0;
            bool plain = true;
            for (int r = a; r < part.End; ++r) {
                const std::string& s = ed.FRows[std::size_t(r)];
                bytes += s.size();
                plain = plain && !ed.FAttrs.At(std::size_t(r)).ColAttr;
                if (!s.empty() && s.back() == CR) {
                    b = r;
                    if (r - a + 1 >= unitRows || bytes > MaxUnitBytes || !plain) break;
                }
            }
            if (b < 0) break; // no paragraph end ahead: the document loop walks the rest
            TUnit u;
            u.A = a;
            u.N = b - a + 1;
            u.Bytes = bytes;
            a = b + 1;
            // Per-byte colours take the plain steps, and the last paragraph's fold adds rows at the
            // document's end: both stay with the loop.
            if (!plain || bytes > MaxUnitBytes || b + 1 >= rows) {
                part.Units.push_back(u);
                continue;
            }

            copy.FRows.clear();
            copy.FAttrs.Clear();
            for (int k = 0; k < u.N; ++k) {
                copy.FRows.push_back(ed.FRows[std::size_t(u.A + k)]);
                copy.FAttrs.Insert(std::size_t(k), ed.FAttrs.At(std::size_t(u.A + k)));
            }
            // The stand-in for the rows after the unit.
            copy.FRows.push_back(std::string());
            copy.FAttrs.Insert(std::size_t(u.N), TRowAttr());
            copy.FMaxRowLength = 0;
            copy.FCaret = {0, INT_MAX / 2};
            copy.FSel.ClearRowSel();

            const TFoldLog::TMark mark = part.Log.Mark();
            part.Log.Appended = false;
            FoldEngine engine(copy);
            engine.Bounded = true;
            engine.StepCount = &steps;
            FoldEngine::Tracker tr;
            tr.Reset(copy.RowCount());
            for (int i = 0; i < copy.RowCount() - 1 && !engine.Crossed; ++i) {
                if (tr.Size() != copy.RowCount()) tr.Reset(copy.RowCount());
                i = engine.Sweep(tr, i);
            }
            const int m = copy.RowCount() - 1;
            u.Ok = !engine.Crossed && !part.Log.Appended && m >= 1 && copy.FRows[std::size_t(m)].empty();
            if (u.Ok) {
                u.M = m;
                u.OpBegin = mark.Ops;
                u.OpEnd = part.Log.Ops.size();
                u.Hash = HashRows(ed, u.A, u.N);
            } else {
                part.Log.DropTo(mark);
            }
            part.Units.push_back(u);
        }
    } catch (...) {
        part.Error = std::current_exception();
    }
}

std::unique_ptr<TFoldBulk> TFoldBulk::Prepare(TREDaruCore& ed) {
    const int rows = ed.RowCount();
    if (fold_testing::UseLiteral || rows < std::max(fold_testing::BulkMinRows, 2) || ed.FFoldLog ||
        ed.OnWordBreak || ed.OnLineInsert || ed.OnBeforeChange || ed.OnChange || !ed.FBlkAttr.Empty())
        return nullptr;
    int threads = fold_testing::BulkThreads;
    if (threads <= 0) {
        threads = int(std::min(std::thread::hardware_concurrency(), MaxThreads));
        threads = std::min(threads, rows / std::max(fold_testing::BulkUnitRows, 1));
        if (threads < 2) return nullptr;
    }

    // Each part starts at a paragraph start, near an equal share of the rows.
    auto paragraphStart = [&ed, rows](int r) {
        while (r > 0 && r < rows && !ed.EndsWithCR(r - 1))
            ++r;
        return r;
    };
    std::vector<TPart> parts(static_cast<std::size_t>(threads));
    for (int t = 0; t < threads; ++t)
        parts[std::size_t(t)].Begin = t == 0 ? 0 : paragraphStart(int((long long)rows * t / threads));
    for (int t = 0; t < threads; ++t)
        parts[std::size_t(t)].End = t + 1 < threads ? parts[std::size_t(t) + 1].Begin : rows;

    // Workers only read the document; it changes only after all of them are done. Meanwhile this
    // thread maps memory for the undo records the replays will most likely make.
    std::vector<std::thread> pool;
    std::size_t started = 0;
    try {
        for (; started < parts.size(); ++started)
            pool.emplace_back(&TFoldBulk::FoldPart, std::cref(ed), std::ref(parts[started]));
    } catch (const std::system_error&) {
        // Fewer threads than asked for: this thread folds the parts left over.
    }
    if (ed.FRecording && started > 0) {
        std::size_t sampled = 0;
        const int step = std::max(1, rows / 256);
        int count = 0;
        for (int r = 0; r < rows; r += step, ++count)
            sampled += ed.FRows[std::size_t(r)].size();
        const std::size_t bytes = count > 0 ? sampled * std::size_t(rows) / std::size_t(count) : 0;
        ed.FUndo.Reserve(std::size_t(rows) * 2, bytes);
    }
    for (std::size_t t = started; t < parts.size(); ++t)
        FoldPart(ed, parts[t]);
    for (auto& th : pool)
        th.join();
    for (const auto& part : parts)
        if (part.Error) std::rethrow_exception(part.Error);

    auto bulk = std::make_unique<TFoldBulk>(ed);
    bulk->FLogs.reserve(parts.size());
    for (auto& part : parts) {
        for (auto& u : part.Units) {
            u.Log = int(bulk->FLogs.size());
            bulk->FUnits.push_back(u);
        }
        bulk->FLogs.push_back(std::move(part.Log));
    }
    bulk->MakeRoom();
    return bulk;
}

void TFoldBulk::MakeRoom() {
    std::size_t rows = std::size_t(E.RowCount());
    std::size_t records = 0;
    std::size_t bytes = 0;
    for (const TUnit& u : FUnits) {
        if (!u.Ok) continue;
        rows += std::size_t(u.M) - std::size_t(u.N);
        records += u.OpEnd - u.OpBegin;
        bytes += u.Bytes;
    }
    // The lists grow once, to what the replays need, rather than when they run out of room.
    if (rows > E.FRows.capacity()) E.FRows.reserve(rows + rows / 64);
    if (rows > E.FAttrs.Capacity()) E.FAttrs.Reserve(rows + rows / 64);
    // A replayed change records the old text of every row it writes.
    if (E.FRecording) E.FUndo.Reserve(records, bytes + bytes / 8);
}

TFoldBulk::~TFoldBulk() {
    E.FUndo.Trim();
}

bool TFoldBulk::Clear(int i, const TUnit& u) const {
    // Steps move the caret and the row selection on the rows they fold and the row after them.
    const int lo = i - 1;
    const int hi = i + std::max(u.N, u.M) + 1;
    const int cy = E.FCaret.Y;
    if (cy >= lo && cy <= hi) return false;
    const TSelArea& sel = E.FSel;
    return !(sel.HasRowSel() && sel.LastRow() >= lo && sel.FirstRow() <= hi);
}

int TFoldBulk::Apply(int i, FoldEngine::Tracker& tr) {
    const int rows = E.RowCount();
    while (FCursor < FUnits.size()) {
        const TUnit& u = FUnits[FCursor];
        // Rows after the loop's position have not moved relative to the document's end.
        const long long at = (long long)rows - (FRowsAtStart - u.A);
        if (at > i) return 0;
        ++FCursor;
        if (at < i) continue; // the loop's walks went past it
        if (!u.Ok || i + u.N >= rows || !Clear(i, u)) return 0;
        if (FCheck && HashRows(E, i, u.N) != u.Hash) return 0;

        TFoldLog& log = FLogs[std::size_t(u.Log)];
        for (std::size_t k = u.OpBegin; k < u.OpEnd; ++k) {
            const TFoldOp& op = log.Ops[k];
            const int row = i + op.Row;
            // The rows ahead are read soon (recorded and compared): ask for their bytes now, since
            // nothing else has touched them in this thread.
            if (const int ahead = row + PrefetchRows; ahead < E.RowCount())
                __builtin_prefetch(E.FRows[std::size_t(ahead)].data());
            switch (op.What) {
            case TFoldOp::Put:
                E.PutRowText(row, std::string_view(log.Text).substr(op.At, op.Len));
                break;
            case TFoldOp::Insert:
                E.InsertRow(row, std::move(log.Inserted[op.At]), log.Attrs[op.At]);
                break;
            case TFoldOp::Remove:
                E.RemoveRow(row);
                break;
            case TFoldOp::Raise:
                E.RaiseMaxRowLength(op.At);
                break;
            }
        }
        FCheck = false;

        // The loop goes on after the unit, knowing nothing of the rows behind or ahead.
        tr.Restart(i + u.M, E.RowCount());
        return u.M;
    }
    return 0;
}

} // namespace kolm
