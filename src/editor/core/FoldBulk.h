// The whole-document fold on worker threads. Paragraphs fold independently: a step reads only its
// row and, when that row holds no CR, the row after it, so a run of whole paragraphs folds the
// same on a copy as in the document. Workers fold such runs (units) on copies and log every row
// primitive the fold calls; the document loop then replays a unit's calls where it reaches the
// unit, instead of walking it. The document sees the same calls in the same order, so rows,
// records, undo records and MaxRowLength come out as the walk would leave them.
//
// A unit is replayed only where nothing else could differ: its rows are those the worker copied
// (checked by hash after any walk of the loop itself), the caret and the row selection are clear
// of it, and its fold never reached past its last row.
#pragma once

#include "FoldInternal.h"
#include "FoldLog.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kolm {

class TFoldBulk {
public:
    // Folds the units of the document on worker threads; nullptr when the document is small or
    // has what a copy cannot carry (event handlers, ranges) or a worker failed to start.
    static std::unique_ptr<TFoldBulk> Prepare(TREDaruCore& ed);

    explicit TFoldBulk(TREDaruCore& ed) : E(ed), FRowsAtStart(ed.RowCount()) {}
    ~TFoldBulk();
    TFoldBulk(const TFoldBulk&) = delete;
    TFoldBulk& operator=(const TFoldBulk&) = delete;

    // At row i of the document loop: replays the unit that starts there when it may. Returns the
    // unit's rows after the fold (0: nothing replayed, the loop walks row i as usual).
    int Apply(int i, FoldEngine::Tracker& tr);
    // The loop walked a row itself: rows ahead may have changed.
    void Walked() { FCheck = true; }

    struct TUnit {
        int A = 0;         // first row, in the document as Prepare saw it
        int N = 0;         // rows before the fold
        int M = 0;         // rows after it
        bool Ok = false;   // folded on the copy without reaching past its rows
        std::uint64_t Hash = 0;
        std::size_t OpBegin = 0, OpEnd = 0;
        int Log = 0;       // the worker log holding its calls
        std::size_t Bytes = 0;
    };

private:
    struct TPart;
    static void FoldPart(const TREDaruCore& ed, TPart& part);
    static std::uint64_t HashRows(const TREDaruCore& ed, int a, int n);
    bool Clear(int i, const TUnit& u) const;
    // Room for the rows and undo records the replays will add, made before the first of them.
    void MakeRoom();

    TREDaruCore& E;
    const int FRowsAtStart;
    std::vector<TUnit> FUnits;
    std::vector<TFoldLog> FLogs;
    std::size_t FCursor = 0;
    bool FCheck = false;
};

} // namespace kolm
