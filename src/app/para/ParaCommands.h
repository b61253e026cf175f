// The paragraph commands of the main window: texts, tabs or running numbers at paragraph starts
// and ends, trimming, removing line ends, sorting and reversing, and deleting duplicate and blank
// paragraphs. Each works on the paragraphs of the selection (or the whole document) and asks the
// window through IParaUi; foldMode is the window's fold mode (0 none, 1 window edge, 2 columns).
// Every row is rewritten with SetRow or removed with DeleteRow, so each is its own undo step.
#pragma once

#include "ParaUi.h"

#include <editor/core/REDaruCore.h>

namespace kolm::para {

void LineTop(TREDaruCore& ed, IParaUi& ui, int foldMode);
void LineTopTab(TREDaruCore& ed, IParaUi& ui, int foldMode);
void LineNum(TREDaruCore& ed, IParaUi& ui, int foldMode);
void LineTrimLeft(TREDaruCore& ed, IParaUi& ui, int foldMode);
void LineBottom(TREDaruCore& ed, IParaUi& ui, int foldMode);
void LineTrimRight(TREDaruCore& ed, IParaUi& ui, int foldMode);
// Joins the selected paragraphs (or all) into one: no question, no frame, one edit.
void LineCrLfDel(TREDaruCore& ed, IParaUi& ui);

void StrAscend(TREDaruCore& ed, IParaUi& ui, int foldMode);
void StrDescend(TREDaruCore& ed, IParaUi& ui, int foldMode);
void UpsideDown(TREDaruCore& ed, IParaUi& ui, int foldMode);
void NumAscend(TREDaruCore& ed, IParaUi& ui, int foldMode);
void NumDescend(TREDaruCore& ed, IParaUi& ui, int foldMode);

void ToolDeleteDuplicate(TREDaruCore& ed, IParaUi& ui, int foldMode);
void ToolDeleteBlank(TREDaruCore& ed, IParaUi& ui, int foldMode);

} // namespace kolm::para
