// Recording into the undo buffer, with the limited buffer's oldest-group eviction.
#include "UndoBuff.h"

namespace kolm {

TUndoBuff::TUndoBuff() { FSlots.resize(100); }

void TUndoBuff::Free(TUndoBuffItem& item) {
    FTexts.Release(item.FOld);
    FTexts.Release(item.FNew);
    item.FUsed = false;
}

void TUndoBuff::Clear() {
    for (std::size_t i = 0; i < FSlots.size(); ++i) {
        TUndoBuffItem& s = FSlots[i];
        s.FOld = s.FNew = TUndoText();
        s.FUsed = false;
    }
    FTexts.Clear();
    FPos = FSavedPos = FTop = 0;
    FCanUndo = false;
}

bool TUndoBuff::Record(int group, int row, TPoint caret, TUndoKind kind, std::string_view oldText,
                       std::string_view newText, const TRowAttr* oldAttr, const TRowAttr* newAttr) {
    if (group == FLastGroup)
        ++FGroupCount;
    else
        FGroupCount = 0;
    FCanUndo = true;

    if (FUndoMax < 0) {
        if (FPos >= int(FSlots.size()) - 1)
            FSlots.emplace_back();
    } else {
        if (FGroupCount >= int(FSlots.size())) {
            FCanUndo = false;
            if (FGroupCount == int(FSlots.size()))
                Clear();
            return false;
        }
        while (int(FSlots.size()) > FUndoMax) {
            Free(FSlots.back());
            FSlots.pop_back();
        }
        FSlots.resize(std::size_t(FUndoMax));
        if (FPos > int(FSlots.size()))
            FPos = int(FSlots.size());
        if (FTop > int(FSlots.size()))
            FTop = int(FSlots.size());
        if (FSlots.empty()) {
            FCanUndo = false;
            return false;
        }
        if (FPos >= int(FSlots.size()) - 1 && FSlots[0].FUsed) {
            const int oldest = FSlots[0].Group;
            while (FSlots[0].FUsed && FSlots[0].Group == oldest && FPos > 0) {
                Free(FSlots.front());
                FSlots.pop_front();
                FSlots.emplace_back();
                --FPos;
                if (FSavedPos > 0)
                    --FSavedPos;
                else
                    FSavedPos = -1; // the saved state is no longer reachable
            }
        }
    }

    if (FPos >= int(FSlots.size()))
        return false;
    TUndoBuffItem& slot = FSlots[std::size_t(FPos)];
    Free(slot);
    slot.Group = group;
    slot.Row = row;
    slot.Caret = caret;
    slot.Kind = kind;
    slot.OldAttr = oldAttr ? TUndoAttr::From(*oldAttr) : TUndoAttr();
    slot.NewAttr = newAttr ? TUndoAttr::From(*newAttr) : TUndoAttr();
    // Folding mostly cuts a row short or joins the next one to it: then one text is the start of
    // the other and their bytes are stored once.
    if (newText.size() >= oldText.size() && newText.substr(0, oldText.size()) == oldText) {
        slot.FNew = FTexts.Add(newText);
        slot.FOld = FTexts.Prefix(slot.FNew, oldText.size());
    } else if (oldText.size() > newText.size() && oldText.substr(0, newText.size()) == newText) {
        slot.FOld = FTexts.Add(oldText);
        slot.FNew = FTexts.Prefix(slot.FOld, newText.size());
    } else {
        slot.FOld = FTexts.Add(oldText);
        slot.FNew = FTexts.Add(newText);
    }
    slot.FUsed = true;
    ++FPos;
    FTop = FPos;
    FLastGroup = group;
    return true;
}

} // namespace kolm
