// Folding: placeholder until the fold engine lands.
#include "REDaruCore.h"

namespace kolm {
void TREDaruCore::FoldRow(int) {}
void TREDaruCore::FoldRowLiteral(int) {}
void TREDaruCore::SetRowWrapPos(int index, int width) { RowAttr(index).WrapPos = std::int16_t(width); }
void TREDaruCore::RefoldAll() {}
void TREDaruCore::FoldAll() {}
void TREDaruCore::UnfoldAll() {}
int TREDaruCore::FindBreak(std::string_view, int width, int) { return width; }
void TREDaruCore::MoveAttrsDown(int, int, int) {}
void TREDaruCore::MoveAttrsUp(int, int, int) {}
} // namespace kolm
