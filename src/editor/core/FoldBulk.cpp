// The whole-document fold on worker threads: units of whole paragraphs folded on copies, put in
// place (or their row calls replayed) by the document loop.
#include "FoldBulk.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <functional>
#include <string_view>
#include <system_error>

namespace kolm {

namespace {
// A paragraph larger than this folds as fast in the loop itself as on a copy.
constexpr std::size_t MaxUnitBytes = std::size_t(8) << 20;
constexpr unsigned MaxThreads = 12;
constexpr int PrefetchRows = 8;

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v;
    h *= 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}
} // namespace

// The rows [Begin, End) of the document, whole paragraphs. One worker cuts them into units and
// publishes them (Ready); then all workers take units in turn (Next), part by part, so that units
// are done about in the order the loop needs them, and mark each one done.
struct TFoldBulk::TPart {
    int Begin = 0;
    int End = 0;
    const std::string* Rows = nullptr; // row Begin; the others follow it
    const TRowAttr* Attrs = nullptr;
    std::vector<TUnit> Units;
    std::unique_ptr<std::atomic<bool>[]> Done;
    std::atomic<bool> Ready{false};
    std::atomic<std::size_t> Next{0};
};

std::uint64_t TFoldBulk::HashRows(const std::string* rows, const TRowAttr* attrs, int n) {
    std::uint64_t h = Mix(0x243F6A8885A308D3ull, std::uint64_t(n));
    for (int r = 0; r < n; ++r) {
        const TRowAttr& x = attrs[r];
        h = Mix(h, std::hash<std::string_view>{}(rows[r]));
        h = Mix(h, std::uint64_t(std::uint32_t(x.Color)) | std::uint64_t(std::uint32_t(x.BkColor)) << 32);
        h = Mix(h, std::uint64_t(std::uint16_t(x.Indent)) | std::uint64_t(std::uint16_t(x.WrapPos)) << 16 |
                       std::uint64_t(x.Style) << 32 | std::uint64_t(x.ColAttr ? 1 : 0) << 40);
    }
    return h;
}

namespace {
// The caret of a copy: far below its rows, where no step moves it.
constexpr int FarRow = INT_MAX / 2;
} // namespace

void TFoldBulk::Cut(TPart& part, int rows) {
    // Whole paragraphs of about BulkUnitRows rows. Per-byte colours take the plain steps and the
    // last paragraph's fold adds rows at the document's end: those stay with the loop, and so do
    // rows after the last paragraph end.
    try {
        const int unitRows = std::max(fold_testing::BulkUnitRows, 1);
        for (int a = part.Begin; a < part.End;) {
            int b = -1;
            std::size_t bytes = 0;
            bool plain = true;
            for (int r = a; r < part.End; ++r) {
                const std::string& s = part.Rows[r - part.Begin];
                bytes += s.size();
                plain = plain && !part.Attrs[r - part.Begin].ColAttr;
                if (!s.empty() && s.back() == CR) {
                    b = r;
                    if (r - a + 1 >= unitRows || bytes > MaxUnitBytes || !plain) break;
                }
            }
            if (b < 0) break;
            TUnit u;
            u.A = a;
            u.N = b - a + 1;
            u.Foldable = plain && bytes <= MaxUnitBytes && b + 1 < rows;
            part.Units.push_back(std::move(u));
            a = b + 1;
        }
        part.Done = std::make_unique<std::atomic<bool>[]>(part.Units.size());
    } catch (...) {
        // Without units the loop walks these rows itself.
        part.Units.clear();
        part.Done.reset();
    }
    part.Ready.store(true, std::memory_order_release);
    part.Ready.notify_all();
}

void TFoldBulk::Work(std::size_t self) {
    const TREDaruCore& ed = E; // read only: the loop changes the document meanwhile
    Cut(*FParts[self], FRowsAtStart);
    // Anything that goes wrong here only leaves units to the loop.
    std::unique_ptr<TREDaruCore> copy;
    try {
        copy = std::make_unique<TREDaruCore>();
        copy->FOptions = ed.FOptions;
        copy->FTabSize = ed.FTabSize;
        copy->FDefWrapPos = ed.FDefWrapPos;
        copy->FWrapTrailBytes = ed.FWrapTrailBytes;
        copy->FWrapLeadBytes = ed.FWrapLeadBytes;
        copy->FBanHead = ed.FBanHead;
        copy->FBanEnd = ed.FBanEnd;
        copy->FWordChars = ed.FWordChars;
        copy->FRecording = FBatches;
        copy->FUndoGroup = FGroup;
        copy->FUpdateLock = true;
    } catch (...) {
        copy.reset();
    }
    std::uint64_t steps = 0;
    for (auto& p : FParts) {
        TPart& part = *p;
        part.Ready.wait(false, std::memory_order_acquire);
        for (std::size_t k; (k = part.Next.fetch_add(1)) < part.Units.size();) {
            TUnit& u = part.Units[k];
            if (copy && u.Foldable && !FStop.load(std::memory_order_relaxed)) {
                try {
                    FoldUnit(*copy, part, u, steps);
                } catch (...) {
                    copy->FFoldLog = nullptr;
                    u.Ok = false;
                    u.Log.reset();
                    u.Undo = TUndoBatch();
                    copy->FUndo.Clear();
                }
            }
            part.Done[k].store(true, std::memory_order_release);
            part.Done[k].notify_all();
        }
    }
}

void TFoldBulk::FoldUnit(TREDaruCore& copy, const TPart& part, TUnit& u, std::uint64_t& steps) {
    const std::string* rows = part.Rows + (u.A - part.Begin);
    const TRowAttr* attrs = part.Attrs + (u.A - part.Begin);
    copy.FRows.clear();
    copy.FAttrs.Clear();
    for (int r = 0; r < u.N; ++r) {
        copy.FRows.push_back(rows[r]);
        copy.FAttrs.Insert(std::size_t(r), attrs[r]);
    }
    // The stand-in for the rows after the unit.
    copy.FRows.push_back(std::string());
    copy.FAttrs.Insert(std::size_t(u.N), TRowAttr());
    copy.FMaxRowLength = 0;
    copy.FCaret = {0, FarRow};
    copy.FSel.ClearRowSel();

    auto log = std::make_unique<TFoldLog>(!FSplice);
    copy.FFoldLog = log.get();
    FoldEngine engine(copy);
    engine.Bounded = true;
    engine.HoldJoined = !E.OnLineDelete; // the copy takes the document's walk
    engine.StepCount = &steps;
    FoldEngine::Tracker tr;
    tr.Reset(copy.RowCount());
    for (int i = 0; i < copy.RowCount() - 1 && !engine.Crossed; ++i) {
        if (tr.Size() != copy.RowCount()) tr.Reset(copy.RowCount());
        i = engine.Sweep(tr, i);
    }
    copy.FFoldLog = nullptr;
    const int m = copy.RowCount() - 1;
    u.Ok = !engine.Crossed && !log->Appended && m >= 1 && copy.FRows[std::size_t(m)].empty();
    if (u.Ok) {
        u.M = m;
        u.Unchanged = log->Ops.empty() && log->Lengths.empty() && log->Removed == 0;
        if (FSplice && !u.Unchanged) {
            u.Rows.reserve(std::size_t(m));
            for (int r = 0; r < m; ++r)
                u.Rows.push_back(std::move(copy.FRows[std::size_t(r)]));
            u.Attrs.reserve(std::size_t(m));
            for (int r = 0; r < m; ++r)
                u.Attrs.push_back(copy.FAttrs.At(std::size_t(r)));
        }
        u.Log = std::move(log);
    }
    if (copy.FRecording) {
        if (u.Ok)
            copy.FUndo.TakeBatch(u.Undo);
        else
            copy.FUndo.Clear();
    }
}

std::unique_ptr<TFoldBulk> TFoldBulk::Start(TREDaruCore& ed) {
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

    // Room for the rows folding usually adds, and every row after the gap, where it stays while
    // the loop works behind it.
    const std::size_t room = std::size_t(rows) + std::size_t(rows) / 2 + 1024;
    ed.FRows.reserve_gap_at(std::max(room, ed.FRows.capacity()), 0);
    ed.FAttrs.ReserveGapAt(std::max(room, ed.FAttrs.Capacity()), 0);

    auto bulk = std::make_unique<TFoldBulk>(ed);
    bulk->FSplice = !ed.OnUndoChange && !ed.OnLineDelete && (!ed.FRecording || ed.FUndo.UndoMax() < 0);
    bulk->FBatches = bulk->FSplice && ed.FRecording;
    bulk->FGroup = ed.FUndoGroup;
    // Each part starts at a paragraph start, near an equal share of the rows.
    auto paragraphStart = [&ed, rows](int r) {
        while (r > 0 && r < rows && !ed.EndsWithCR(r - 1))
            ++r;
        return r;
    };
    for (int t = 0; t < threads; ++t) {
        auto part = std::make_unique<TPart>();
        part->Begin = t == 0 ? 0 : paragraphStart(int((long long)rows * t / threads));
        bulk->FParts.push_back(std::move(part));
    }
    for (int t = 0; t < threads; ++t) {
        TPart& part = *bulk->FParts[std::size_t(t)];
        part.End = t + 1 < threads ? bulk->FParts[std::size_t(t) + 1]->Begin : rows;
        if (part.Begin < part.End) {
            part.Rows = &ed.FRows[std::size_t(part.Begin)];
            part.Attrs = &ed.FAttrs.At(std::size_t(part.Begin));
        }
    }
    std::size_t started = 0;
    try {
        for (; started < bulk->FParts.size(); ++started)
            bulk->FPool.emplace_back(&TFoldBulk::Work, bulk.get(), started);
    } catch (const std::system_error&) {
        // Fewer threads: the parts of those that did not start are cut here, and the others fold
        // their units, or the loop walks them if no thread started at all.
        for (std::size_t t = started; t < bulk->FParts.size(); ++t)
            Cut(*bulk->FParts[t], rows);
        if (started == 0)
            for (auto& part : bulk->FParts)
                for (std::size_t k = 0; k < part->Units.size(); ++k)
                    part->Done[k].store(true);
    }

    // Meanwhile: memory for the undo records the units will most likely bring (a changed row
    // records its old text), estimated from a sample of rows.
    if (ed.FRecording) {
        std::size_t sampled = 0;
        const int step = std::max(1, rows / 256);
        int count = 0;
        for (int r = 0; r < rows; r += step, ++count)
            sampled += ed.FRows[std::size_t(r)].size();
        const std::size_t bytes = sampled * std::size_t(rows) / std::size_t(std::max(count, 1));
        // Records made on the copies bring their texts along.
        ed.FUndo.Reserve(std::size_t(rows) * 2, bulk->FBatches ? 0 : bytes + bytes / 8, bulk->FFresh);
        try {
            bulk->FPrefault = std::thread([b = bulk.get()] { PrefaultInParallel(b->FFresh); });
        } catch (const std::system_error&) {
            // Recording maps its memory as it goes.
        }
    }
    return bulk;
}

TFoldBulk::TFoldBulk(TREDaruCore& ed) : E(ed), FRowsAtStart(ed.RowCount()) {}

TFoldBulk::~TFoldBulk() {
    FStop.store(true);
    WaitAll();
    if (FReaper.joinable()) {
        {
            std::lock_guard<std::mutex> lock(FGarbageLock);
            FGarbageEnd = true;
        }
        FGarbageReady.notify_one();
        FReaper.join();
    }
    if (FPrefault.joinable()) FPrefault.join();
    E.FUndo.Trim();
}

void TFoldBulk::WaitAll() {
    for (auto& th : FPool)
        if (th.joinable()) th.join();
    FAllDone = true;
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

bool TFoldBulk::Room(const TUnit& u, bool walked) const {
    // A walk of the unit may hold more rows on the way than it ends with.
    const std::size_t more =
        walked ? 2 * std::size_t(u.N + u.M) + 64 : std::size_t(std::max(u.M - u.N, 0)) + 1;
    return E.FRows.capacity() - E.FRows.size() >= more && E.FAttrs.Capacity() - E.FAttrs.Count() >= more;
}

void TFoldBulk::Walked(int i) {
    if (i < FQuietEnd) return;
    // The walk may reach rows ahead, and make the lists grow: no worker may be reading them.
    if (!FAllDone) WaitAll();
    if (FCheck) return;
    FCheck = true;
    // The walk may change the next unit's rows: their hash now tells whether it did.
    for (std::size_t p = FPart, k = FUnit; p < FParts.size(); ++p, k = 0) {
        TPart& part = *FParts[p];
        if (k >= part.Units.size()) continue;
        TUnit& u = part.Units[k];
        const long long at = (long long)E.RowCount() - (FRowsAtStart - u.A);
        if (at >= 0 && at + u.N <= E.RowCount()) {
            u.HasHash = true;
            u.Hash = HashRows(&E.FRows[std::size_t(at)], &E.FAttrs.At(std::size_t(at)), u.N);
        }
        break;
    }
}

int TFoldBulk::Apply(int i, FoldEngine::Tracker& tr) {
    const int rows = E.RowCount();
    while (FPart < FParts.size()) {
        TPart& part = *FParts[FPart];
        part.Ready.wait(false, std::memory_order_acquire);
        if (FUnit >= part.Units.size()) {
            ++FPart;
            FUnit = 0;
            continue;
        }
        TUnit& u = part.Units[FUnit];
        // Rows after the loop's position have not moved relative to the document's end.
        const long long at = (long long)rows - (FRowsAtStart - u.A);
        if (at > i) return 0;
        part.Done[FUnit].wait(false, std::memory_order_acquire);
        ++FUnit;
        if (at < i) continue; // the loop's walks went past it
        if (!u.Ok || i + u.N >= rows) return 0;
        if (FCheck &&
            !(u.HasHash && HashRows(&E.FRows[std::size_t(i)], &E.FAttrs.At(std::size_t(i)), u.N) == u.Hash)) {
            return 0;
        }
        FCheck = false;
        if (FSplice && !CanSplice()) return 0;
        const bool clear = Clear(i, u);
        if (!FAllDone && !Room(u, !clear)) WaitAll();
        if (!clear) {
            // The loop walks it: its rows are the copy's, so the walks stay in them and end with
            // the copy's rows.
            FQuietEnd = i + u.M;
            return 0;
        }
        if (u.Unchanged)
            Discard(u);
        else if (FSplice)
            Splice(i, u);
        else
            Replay(i, u);
        // The loop goes on after the unit, knowing nothing of the rows behind or ahead.
        tr.Restart(i + u.M, E.RowCount());
        return u.M;
    }
    return 0;
}

bool TFoldBulk::CanSplice() const {
    return !E.OnUndoChange && !E.OnLineDelete && E.FRecording == FBatches &&
           (!FBatches || (E.FUndoGroup == FGroup && E.FUndo.UndoMax() < 0));
}

void TFoldBulk::Splice(int i, TUnit& u) {
    const TPoint caret = E.FCaret;
    // The first rows take the new texts in their own buffers, as the calls do; the others come
    // in, or go, after them.
    // The unit's rows trade places with the folded ones, which leave the old texts behind in the
    // unit, to be freed with it: this thread never touches their bytes.
    const int common = std::min(u.N, u.M);
    for (int k = 0; k < common; ++k) {
        E.FRows[std::size_t(i + k)].swap(u.Rows[std::size_t(k)]);
        E.FAttrs[std::size_t(i + k)] = u.Attrs[std::size_t(k)];
    }
    for (int k = common; k < u.M; ++k) {
        E.FRows.insert(std::size_t(i + k), std::move(u.Rows[std::size_t(k)]));
        E.FAttrs.Insert(std::size_t(i + k), std::move(u.Attrs[std::size_t(k)]));
    }
    for (int k = common; k < u.N; ++k) {
        E.FRows.erase(std::size_t(i + u.M));
        E.FAttrs.Remove(std::size_t(i + u.M));
    }
    // What the calls leave besides the rows: MaxRowLength raised for each length in turn, and a
    // caret below the unit moved up by each removal.
    const TFoldLog& log = *u.Log;
    if (std::size_t(E.FMaxRowLength) < log.MaxLength + 2)
        for (const std::size_t len : log.Lengths)
            E.RaiseMaxRowLength(len);
    if (caret.Y > i) E.FCaret.Y -= log.Removed;
    if (FBatches) {
        E.FUndo.Append(u.Undo, i, [&](TPoint p) {
            return TPoint{caret.X, caret.Y > i ? caret.Y - (FarRow - p.Y) : caret.Y};
        });
    }
    Discard(u);
}

void TFoldBulk::Replay(int i, TUnit& u) {
    // Somebody is told of each change (or the undo buffer is limited): the calls themselves, and
    // they record as they go.
    TFoldLog& log = *u.Log;
    for (const TFoldOp& op : log.Ops) {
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
        case TFoldOp::Remove: {
            const TPoint caret = E.FCaret;
            E.RemoveRow(row);
            if (op.Len) E.FCaret = caret;
            break;
        }
        case TFoldOp::Raise:
            E.RaiseMaxRowLength(op.At);
            break;
        }
    }
    Discard(u);
}

void TFoldBulk::Discard(TUnit& u) {
    TUnit gone;
    gone.Log = std::move(u.Log);
    gone.Undo = std::move(u.Undo);
    gone.Rows = std::move(u.Rows);
    gone.Attrs = std::move(u.Attrs);
    if (!FReaper.joinable()) {
        try {
            FReaper = std::thread(&TFoldBulk::Reap, this);
        } catch (const std::system_error&) {
            return; // freed here
        }
    }
    {
        std::lock_guard<std::mutex> lock(FGarbageLock);
        FGarbage.push_back(std::move(gone));
    }
    FGarbageReady.notify_one();
}

void TFoldBulk::Reap() {
    std::unique_lock<std::mutex> lock(FGarbageLock);
    for (;;) {
        FGarbageReady.wait(lock, [this] { return FGarbageEnd || !FGarbage.empty(); });
        if (FGarbage.empty()) return;
        std::vector<TUnit> batch;
        batch.swap(FGarbage);
        lock.unlock();
        batch.clear();
        lock.lock();
    }
}

} // namespace kolm
