// Internals of folding shared by the fold sources: the break search, the display-text helpers and
// the engine that re-folds rows through the row primitives.
#pragma once

#include "REDaruCore.h"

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
// Appends the display form of s (no indent) in the same way; tab stops count from the start of s.
bool AppendDisplay(std::string& out, std::string_view s, int tabSize, std::size_t maxLen, bool& hasTabs);
// Whether the first n bytes at p hold a tab or a byte the display form replaces.
bool NeedsExpansion(const char* p, std::size_t n);
// Number of display columns of s (tabs expanded, tab stops counted from its start).
std::size_t DisplayLength(std::string_view s, int tabSize);
// Byte offset in the row text of display column g of one display part d: a column inside a tab's
// span maps to that tab. Only tab fillers count as no row byte (a literal 0x0B of the row reads
// 0x7F in the display form); hasTabs false skips the scan.
int ToOffset(std::string_view d, int g, int indent, bool hasTabs);

} // namespace fold

class FoldEngine {
public:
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

    // Whether character tests use the rule tables (fast) or a character-aware search (literal).
    bool UseTables = true;

private:
    struct Tracker;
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
    void Inserted(int row);
    void Removed(int row);
    void Settle(int row, std::uint8_t status, int dep);

    TREDaruCore& E;
    const TCharSet& FHead;
    const TCharSet& FEnd;
    Tracker* FTracker = nullptr;
    bool FPlainNext = false; // the next step must be a plain one (per-byte colours ahead)
    std::string FD;          // display text of the row being folded (and of the next row)
    std::string FLine;       // the display text handed to OnWordBreak
    std::string FCarry;      // the text of the row being folded while Run holds it
};

// Test hooks: run the literal forms in place of the fast ones, and count fold steps.
namespace fold_testing {
extern bool UseLiteral;
extern std::uint64_t Steps;
// When non-zero, a walk throws once Steps exceeds it (a fold that would not end).
extern std::uint64_t StepLimit;
} // namespace fold_testing

} // namespace kolm
