// Internals of folding shared by the fold sources: the break search, the display-text helpers and
// the engine that re-folds rows through the row primitives.
#pragma once

#include "REDaruCore.h"
#include "TabExpand.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

namespace kolm {

// The characters of a row-start or row-end rule, for a constant-time test of one character.
// Membership equals a character-aware substring search of the character in the rule.
class TCharSet {
public:
    void Assign(std::string_view rule);
    bool Contains(std::string_view ch) const {
        if (ch.size() == 2) return FDouble[std::size_t(std::uint8_t(ch[0])) << 8 | std::uint8_t(ch[1])];
        return ch.size() == 1 && FSingle[std::uint8_t(ch[0])];
    }
    const std::string& Source() const { return FSource; }

private:
    std::string FSource;
    std::bitset<256> FSingle;
    std::bitset<65536> FDouble;
};

// Display-text helpers. A display text is indent spaces followed by ExpandTab(row, false).
namespace fold {

// Writes indent spaces and the display form of s into out, stopping once out holds at least
// maxLen bytes (the rest of a tab's span included). Returns true when all of s was expanded.
// hasTabs tells whether the written part holds tab fillers.
bool BuildDisplay(std::string& out, int indent, std::string_view s, int tabSize, std::size_t maxLen,
                  bool& hasTabs);
// Appends the display form of s (no indent) in the same way, s standing at column col of the row
// text (tab stops count from the row text's start).
inline bool AppendDisplay(std::string& out, std::string_view s, int tabSize, std::size_t maxLen,
                          bool& hasTabs, int col = 0) {
    return AppendExpanded(out, s, tabSize, TTabForm::Display, maxLen, hasTabs, col);
}
using kolm::NeedsExpansion;
// Number of display columns of s (tabs expanded, tab stops counted from its start).
inline std::size_t DisplayLength(std::string_view s, int tabSize) {
    return ExpandedWidth(s, tabSize);
}
// Byte offset in the row text of display column g of one display part d: a column inside a tab's
// span maps to that tab. Only tab fillers count as no row byte (a literal 0x0B of the row reads
// 0x7F in the display form); hasTabs false skips the scan.
int ToOffset(std::string_view d, int g, int indent, bool hasTabs);

} // namespace fold

// Test hooks: run the literal forms in place of the fast ones, and count fold steps.
namespace fold_testing {
extern bool UseLiteral;
extern std::uint64_t Steps;
// When non-zero, a walk throws once Steps exceeds it (a fold that would not end).
extern std::uint64_t StepLimit;
} // namespace fold_testing

class FoldEngine {
public:
    // What the document loop knows of a row's step.
    static constexpr std::uint8_t Unknown = 0;
    static constexpr std::uint8_t StableNext = 1; // changed nothing and went on to the next row
    static constexpr std::uint8_t StableStop = 2; // changed nothing and ended the walk
    struct Tracker;

    explicit FoldEngine(TREDaruCore& ed);

    // The seven search steps on the current counters.
    int Steps(std::string_view d, int w, int minPos);
    // A complete search: counters reset, the seven steps, then the end rule for a search that
    // ended at or below minPos or that would leave no whole character of row text on the row.
    // textStart is the display column where the row text begins.
    int Search(std::string_view d, int w, int minPos, int textStart);

    // The literal re-fold of one row, as a loop.
    void FoldRowLiteral(int index);
    // The same results, skipping work that cannot change anything.
    void FoldRow(int index);
    // FoldRow for every index, remembering stable pairs of rows between the calls.
    void FoldAll();
    // That loop from row i, with what tr remembers of the rows, for whole turns until it has
    // passed at least `rows` rows. Returns the row it goes on at; RowCount() or more when done.
    int FoldFrom(Tracker& tr, int i, int rows);
    // One turn of that loop at row i: the walk from i, then a jump over the rows up to a stable
    // paragraph end. Returns the last row index the turn covered.
    int Sweep(Tracker& tr, int i);

    // Whether character tests use the rule tables (fast) or a character-aware search (literal).
    bool UseTables = true;
    // Whether a walk may keep rows it joins in the store for a while (see Run); not when a
    // handler is told of each removed row, which it then learns at the join.
    bool HoldJoined = true;
    // Whether a walk without a tracker ends once it has passed a paragraph end, to fold some
    // paragraphs and no others; otherwise it may go on through the rows after, folding them.
    bool StopAtParagraphEnd = false;

private:
    enum class Outcome { Stop, Next };
    void Walk(int start, Tracker* tr);
    // The walk from row j with the row being folded held here, so that a row is written once
    // however often the literal steps rewrite it; returns at a row that needs a plain step.
    Outcome Run(int j, int& next);
    // One literal step on the stored rows; dep >= 0 when the step changed nothing.
    Outcome Step(int j, bool& changed, int& next, int& dep);
    int Window(int w, int indent) const;
    bool InHead(std::string_view ch) const;
    bool InEnd(std::string_view ch) const;
    int Indent(int row) const { return std::max<int>(0, E.FAttrs.At(std::size_t(row)).Indent); }
    int Width(int row) const { return WidthOf(E.FAttrs.At(std::size_t(row))); }
    int WidthOf(const TRowAttr& a) const { return E.HasOption(aoAutoFormat) ? a.WrapPos : MaxFoldWidth; }
    bool CanRun(int row) const;
    // Tracker upkeep (no-ops without a tracker).
    void Changed(int row);
    // Row r now holds new text whose first `kept` bytes are those the steps above it read, and
    // `len` bytes in all (INT_MAX for both: unchanged): the steps whose reads reach past them go.
    void Check(int r, int kept, int len);
    void Inserted(int row);
    void Removed(int row);
    void Settle(int row, std::uint8_t status, int dep);
    // MaxRowLength raised for a text folding holds outside the rows.
    void Raise(std::size_t len);

    TREDaruCore& E;
    const TCharSet& FHead;
    const TCharSet& FEnd;
    Tracker* FTracker = nullptr;
    bool FPlainNext = false; // the next step must be a plain one (per-byte colours ahead)
    std::string FD;          // display text of the row being folded (and of the rows after it)
    std::string FLine;       // the display text handed to OnWordBreak
    std::string FCarry;      // the text of the row being folded while Run holds it
};

// What the document loop knows about each row's step: Unknown, or found (or proved) to change
// nothing, in which case Q holds how many bytes of the text after the row its outcome reads (that
// text may change beyond them). The text after a row runs on through the rows up to its paragraph
// end, so Q may reach past the next row; INT_MAX stands for all of the next row and never more.
// All steps in [walk start, ScanFrom) are StableNext, so a walk jumps over them at once.
struct FoldEngine::Tracker {
    struct Entry {
        std::uint8_t S = Unknown;
        int Q = 0;
    };
    // Entries of the rows [Base, Base + Rows.size()); rows outside have none, which reads as
    // Unknown, so a loop that starts over at some row forgets what lies behind it at once.
    GapVector<Entry> Rows;
    int Base = 0;
    int Count = 0; // rows of the document the entries follow
    int ScanFrom = 0;
    int LongestRead = 0; // the largest Q short of INT_MAX
    // Steps of a walk that holds Lag joined rows still to be removed after the row it folds: for
    // each row j in [From, To), the step whose row text is rows j..j+Lag joined, followed by row
    // j+Lag+1, breaks exactly at the end of row j's text, so it writes nothing and leaves the
    // same kind of step at row j+1 (rows j+1 and j+Lag+1 have the same record). Each holds while
    // rows j..j+Lag+1 stay as they are.
    struct LagRun {
        int Lag = 0;
        int From = 0;
        int To = 0;
        // The steps at rows [a, b] go, and those after them move by `shift` rows. Those before
        // stay here; those after are returned (empty when there are none before).
        LagRun Cut(int a, int b, int shift) {
            const int lowTo = std::min(To, a);
            const int upFrom = std::max(From, b + 1);
            LagRun up{Lag, 0, 0};
            if (upFrom < To) up = {Lag, upFrom + shift, To + shift};
            if (lowTo > From) {
                To = lowTo;
                return up;
            }
            *this = up;
            return {Lag, 0, 0};
        }
    };
    // Walks from the rows of a paragraph may hold different numbers of rows, in turn.
    std::array<LagRun, 8> LagRuns;

    void Reset(int n) { Restart(0, n); }
    // No knowledge of any row, for n rows, with the loop going on at row base.
    void Restart(int base, int n) {
        Rows.clear();
        Base = base;
        Count = n;
        ScanFrom = base;
        LongestRead = 0;
        LagRuns = {};
    }
    int Size() const { return Count; }
    Entry* Find(int j) {
        return j >= Base && std::size_t(j - Base) < Rows.size() ? &Rows[std::size_t(j - Base)] : nullptr;
    }
    std::uint8_t Get(int j) const {
        return j >= Base && std::size_t(j - Base) < Rows.size() ? Rows[std::size_t(j - Base)].S : Unknown;
    }
    void Set(int j, std::uint8_t v, int q) {
        if (j < Base || j >= Count) return;
        while (std::size_t(j - Base) >= Rows.size())
            Rows.push_back(Entry());
        Rows[std::size_t(j - Base)] = {v, q};
        if (q != INT_MAX) LongestRead = std::max(LongestRead, q);
    }
    void Invalidate(int j) {
        if (j < 0 || j >= Count) return;
        if (Entry* e = Find(j)) e->S = Unknown;
        ScanFrom = std::min(ScanFrom, j);
    }
    // Where the run of steps at row j holding `lag` rows ends (j: none).
    int LagRunEnd(int j, int lag) const {
        for (const LagRun& r : LagRuns)
            if (r.Lag == lag && j >= r.From && j < r.To) return r.To;
        return j;
    }
    // A change at rows [a, b]: the steps that read them go, and those after move by `shift`.
    void CutLagRuns(int a, int b, int shift) {
        std::array<LagRun, std::tuple_size_v<decltype(LagRuns)>> ups;
        std::size_t n = 0;
        for (LagRun& x : LagRuns) {
            if (x.From == x.To) continue;
            const LagRun up = x.Cut(a - x.Lag - 1, b, shift);
            if (up.From < up.To) ups[n++] = up;
        }
        for (std::size_t i = 0; i < n; ++i)
            Keep(ups[i]);
    }
    // Takes the place of the shortest run (a free place is the shortest) when r is longer, or
    // always for a run a walk starts.
    void Keep(const LagRun& r, bool start = false) {
        LagRun* shortest = &LagRuns[0];
        for (LagRun& x : LagRuns)
            if (x.To - x.From < shortest->To - shortest->From) shortest = &x;
        if (start || shortest->To - shortest->From < r.To - r.From) *shortest = r;
    }
    void SettleLag(int j, int lag) {
        for (LagRun& r : LagRuns) {
            if (r.Lag != lag || r.From == r.To) continue;
            if (j >= r.From && j < r.To) return;
            if (j == r.To) {
                r.To = j + 1;
                return;
            }
        }
        Keep({lag, j, j + 1}, true);
    }
    // Row r's text changed: the steps that read it go.
    void Touched(int r) { CutLagRuns(r, r, 0); }
    void InsertEntry(int j) {
        if (j < 0 || j > Count) return;
        CutLagRuns(j, j - 1, 1);
        ++Count;
        if (j < Base)
            ++Base;
        else if (std::size_t(j - Base) < Rows.size())
            Rows.insert(std::size_t(j - Base), Entry());
        ScanFrom = std::min(ScanFrom, j);
    }
    void EraseEntry(int j) {
        if (j < 0 || j >= Count) return;
        CutLagRuns(j, j, -1);
        --Count;
        if (j < Base)
            --Base;
        else if (std::size_t(j - Base) < Rows.size())
            Rows.erase(std::size_t(j - Base));
        if (j < ScanFrom) --ScanFrom;
    }
};

} // namespace kolm
