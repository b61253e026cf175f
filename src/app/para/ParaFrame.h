// The main window's helpers for whole-paragraph work: joining folded paragraphs into single rows
// and folding them again, paragraph indexes, and the frame that every paragraph command runs in.
#pragma once

#include "ParaUi.h"

#include <editor/core/REDaruCore.h>
#include <editor/core/UpdateLock.h>

#include <functional>

namespace kolm::para {

// The index of the paragraph that row r belongs to: the number of rows before r that end with CR.
// That is also its row index once the document is unfolded.
int ParagraphIndexOfRow(const TREDaruCore& ed, int r);

// Joins every folded paragraph into one row, row by row from the bottom (each join a recorded
// SetRow and DeleteRow).
void GetUnfolded(TREDaruCore& ed, IParaUi& ui);
// Gives every row the editor's DefWrapPos and re-folds the document; recorded in the undo group
// of the edit before it.
void GetFolded(TREDaruCore& ed, IParaUi& ui);

// Rows first to last that a paragraph command works on.
struct TParaRange {
    int First = 0;
    int Last = 0;
    int Count() const { return Last - First + 1; }
};

// From the character selection (leaving out a last row that the selection only touches at its
// start), else the row selection, else the whole document.
TParaRange RangeOfSelection(const TREDaruCore& ed);

// The frame of every paragraph command around its body: hourglass and update lock, in fold modes 1
// and 2 re-folding afterwards (also when the body throws, before the exception passes on), the
// caret kept in the document, a beep at the end.
void RunCommandFrame(TREDaruCore& ed, IParaUi& ui, int foldMode, const std::function<void()>& body);

// Runs the work of a paragraph command on its range: hourglass and update lock, the range, in
// fold modes 1 and 2 joined paragraphs before and re-folding after, a beep at the end. The work
// may shrink or move the range it is given. Everything is restored on every path; an exception
// from the work still re-folds before it passes on.
void RunParagraphCommand(TREDaruCore& ed, IParaUi& ui, int foldMode,
                         const std::function<void(TParaRange&)>& work);

// Rows come and go under the caret during a command's work; it must not be left below the document.
void KeepCaretInDocument(TREDaruCore& ed);

// Keeps the store's rule that the last row has no CR after work that wrote CR into it.
void EnsureOpenLastRow(TREDaruCore& ed);

} // namespace kolm::para
