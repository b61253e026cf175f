// The whole-document fold on worker threads. Paragraphs fold independently: a step reads only its
// row and, when that row holds no CR, the rows after it up to the paragraph end, so a run of whole
// paragraphs folds the same on a copy as in the document. Workers fold such runs (units) on copies, in
// document order, while the document loop takes the folded units as it reaches them, instead of walking them:
// - When nobody is told of each row change, the loop puts a unit's folded rows and records in
//   place at once, with the undo records the copy made (the copy records in the document's
//   group), MaxRowLength raised for the lengths the calls raised it for, and a caret below the
//   unit moved up by its removals: what the calls would have left.
// - Otherwise it replays the row calls the fold made on the copy, in the same order, with the same
//   texts, and they record and tell as they go.
//
// A unit is taken only where nothing else could differ: its rows are those the worker copied
// (checked by hash after any walk that may have reached them), the caret and the row selection
// are clear of it, and its fold never reached past its last row.
//
// Workers read the rows of their units through addresses taken at the start: the row lists get
// room and their gap in front of every row first, so what the loop does to the rows behind the
// workers moves no row ahead of them. Whatever could (a walk that may leave its unit, a list that
// must grow) waits for all workers to finish.
#pragma once

#include "FoldInternal.h"
#include "FoldLog.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kolm {

class TFoldBulk {
public:
    // Starts the workers on the units of the document; nullptr when the document is small or has
    // what a copy cannot carry (event handlers, ranges).
    static std::unique_ptr<TFoldBulk> Start(TREDaruCore& ed);

    explicit TFoldBulk(TREDaruCore& ed);
    // Stops the workers and waits for them.
    ~TFoldBulk();
    TFoldBulk(const TFoldBulk&) = delete;
    TFoldBulk& operator=(const TFoldBulk&) = delete;

    // At row i of the document loop: takes the unit that starts there when it may. Returns the
    // unit's rows after the fold (0: nothing taken, the loop walks row i as usual).
    int Apply(int i, FoldEngine::Tracker& tr);
    // The loop is about to walk row i itself.
    void Walked(int i);

    struct TUnit {
        int A = 0;              // first row, in the document as Start saw it
        int N = 0;              // rows before the fold
        int M = 0;              // rows after it
        bool Foldable = false;  // worth folding on a copy
        bool Ok = false;        // folded on the copy without reaching past its rows
        bool Unchanged = false; // and no row call was made: nothing to put in place
        bool HasHash = false;
        std::uint64_t Hash = 0;
        std::unique_ptr<TFoldLog> Log;
        TUndoBatch Undo; // the undo records of the fold, when workers record them
        // The unit's rows and records after the fold, when the loop puts them in place whole. The
        // rows it replaces come back here and are freed with the unit.
        std::vector<std::string> Rows;
        std::vector<TRowAttr> Attrs;
    };

private:
    struct TPart;
    // A worker: cuts its part into units, then folds units of every part in turn.
    void Work(std::size_t self);
    static void Cut(TPart& part, int rows);
    void FoldUnit(TREDaruCore& copy, const TPart& part, TUnit& u, std::uint64_t& steps);
    static std::uint64_t HashRows(const std::string* rows, const TRowAttr* attrs, int n);
    bool Clear(int i, const TUnit& u) const;
    // Whether the row lists take the unit's new rows without growing, when it is put in place or
    // when the loop walks it.
    bool Room(const TUnit& u, bool walked) const;
    void Replay(int i, TUnit& u);
    // Puts the unit's folded rows in place of its rows: what the calls would leave, made at once.
    void Splice(int i, TUnit& u);
    // Whether the document still takes spliced units as it did at the start.
    bool CanSplice() const;
    void WaitAll();
    // Hands what the unit holds to a thread that frees it: freeing memory of other threads costs
    // the loop more than the splice itself.
    void Discard(TUnit& u);
    void Reap();

    TREDaruCore& E;
    const int FRowsAtStart;
    std::vector<std::unique_ptr<TPart>> FParts;
    std::vector<std::thread> FPool;
    std::thread FPrefault; // maps the undo memory reserved for the units
    std::thread FReaper;
    std::mutex FGarbageLock;
    std::condition_variable FGarbageReady;
    std::vector<TUnit> FGarbage;
    bool FGarbageEnd = false;
    std::vector<TMemoryRange> FFresh;
    std::atomic<bool> FStop{false};
    bool FAllDone = false;
    std::size_t FPart = 0; // the next unit: FParts[FPart]->Units[FUnit]
    std::size_t FUnit = 0;
    bool FCheck = false; // rows ahead may have changed since the workers copied them
    // Workers record the undo records on their copies in this group, when the document records
    // into an unlimited buffer with nobody told of each record.
    bool FBatches = false;
    int FGroup = 0;
    // Units are spliced in rather than replayed call by call: nobody is told of each change.
    bool FSplice = false;
    int FQuietEnd = -1; // walks below this row stay in a unit whose fold is known
};

} // namespace kolm
