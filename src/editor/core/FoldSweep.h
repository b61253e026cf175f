// The whole-document re-fold, or the unfold that joins every paragraph into one row, run a slice
// at a time, so that a window can keep answering while a large document changes, with the
// paragraphs on the screen done ahead between the slices.
#pragma once

#include "REDaruCore.h"

#include <memory>
#include <string>
#include <vector>

namespace kolm {

// The slices are the turns of RefoldAll's own loop (or UnfoldAll's), in its order, with what the
// loop remembers of the rows kept between them: run to the end, they leave exactly the rows,
// records, undo records, caret and selection that RefoldAll (UnfoldAll) leaves, events included.
// Between the slices FoldAhead does the same to the paragraphs around the caret at once, quietly
// (no events, no undo), for the screen; the next slice first puts them back as they were, so that
// the loop meets the document as the whole-document call would. The unfold's slices, which join
// one paragraph after another, leave the rows joined ahead in place while they work before them
// (unless something is selected or marked, or a handler is told of rows by their index).
// Nothing else may change the document while a sweep is pending: finish it first. An edit made
// all the same where typing makes it (on the rows folded ahead, or moving the caret, the selection
// or the number of rows) is noticed and kept, and the loop starts again from the first row: the
// result is a complete fold, but no longer the whole-document call's undo records.
class TFoldSweep {
public:
    explicit TFoldSweep(TREDaruCore& ed);
    ~TFoldSweep();
    TFoldSweep(const TFoldSweep&) = delete;
    TFoldSweep& operator=(const TFoldSweep&) = delete;

    // RefoldAll's start: every row's width to DefWrapPos, the loop at the first row. A sweep
    // under way starts again (with what was folded ahead put back first).
    void Start();
    // UnfoldAll's start: its undo group opened, the loop at the first row. The slices record into
    // that group, as UnfoldAll does.
    void StartUnfold();
    bool Unfolding() const { return FUnfold; }
    bool Pending() const { return FPending; }
    // The loop on, under the update lock, for whole turns until it has passed at least `rows`
    // rows; the caller repaints. True when the fold is complete.
    bool Run(int rows);
    void Finish() { Run(INT_MAX); }
    // The row the loop has reached.
    int Position() const { return FNext; }
    // The text the screen follows: byte `offset` of the paragraph that starts at row `first`,
    // the paragraph-th of the document (counted from 0).
    void Follow(int first, int paragraph, std::size_t offset);
    // Folds ahead the paragraphs the loop has not reached that hold the followed text's row once
    // folded and `above` rows above it and `below` rows from it on; the caret goes to that text.
    // What was folded ahead for the same screen stays while the loop has not reached it; anything
    // else folded ahead is put back first.
    void FoldAhead(int above, int below);
    // Puts what FoldAhead folded back as it was, caret and selection included.
    void PutBack();

private:
    struct TRow {
        std::string Text;
        TRowAttr Attr;
        std::unique_ptr<TColAttrList> Cols;
    };
    void Begin(bool unfold);
    // Folds (or joins), quietly, the rows from `first` (a paragraph start) to the end of the paragraph whose
    // last row is `last`, after keeping them in FSaved; returns that paragraph's last row now.
    int FoldQuietly(int first, int last, std::size_t savedAt);
    // Whether a slice of `rows` rows can run with the rows joined ahead left in place: an unfold,
    // no handler told of rows by their index, nothing selected or marked, and the slice ending
    // before them. Moving the row store's gap between the loop and the screen on every slice
    // would cost as much as the slice on a large document.
    bool KeepsAhead(int rows) const;
    // Whether the document is as FoldAhead left it.
    bool LeftAsAhead() const;
    // Where the followed paragraph starts in the loop's document, and the place of the text in it.
    int HomeRow();
    TPoint CaretAt(int first) const;

    TREDaruCore& E;
    struct TState;
    std::unique_ptr<TState> F;
    bool FPending = false;
    bool FUnfold = false;
    int FNext = 0;
    int FDone = 0; // paragraphs that end before row FNext
    // The followed text, and what tells where its paragraph is: the rows from its start to the
    // document's end, which stay as many until the loop reaches it, and its rows as they were.
    int FParagraph = -1;
    std::size_t FOffset = 0;
    int FFromEnd = 0;
    int FHomeRow = -1; // once the loop has passed it
    std::vector<std::string> FHomeRows;
    // What FoldAhead changed: the rows [FFirst, FLast] now, the rows they were, and the view state.
    bool FAhead = false;
    int FAbove = 0;
    int FBelow = 0;
    int FFirst = 0;
    int FLast = -1;
    std::vector<TRow> FSaved;
    std::vector<std::string> FAheadTexts;
};

} // namespace kolm
