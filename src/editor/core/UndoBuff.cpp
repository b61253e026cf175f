// Recording into the undo buffer, with the limited buffer's oldest-group eviction.
#include "UndoBuff.h"

namespace kolm {

TUndoBuff::TUndoBuff() { FSlots.resize(100); }

void TUndoBuff::Clear() {
    for (auto& s : FSlots)
        s.reset();
    FPos = FSavedPos = FTop = 0;
    FCanUndo = false;
}

bool TUndoBuff::Record(TUndoBuffItem item) {
    const int g = item.Group;
    if (g == FLastGroup)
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
        FSlots.resize(std::size_t(FUndoMax));
        if (FPos > int(FSlots.size()))
            FPos = int(FSlots.size());
        if (FTop > int(FSlots.size()))
            FTop = int(FSlots.size());
        if (FSlots.empty()) {
            FCanUndo = false;
            return false;
        }
        if (FPos >= int(FSlots.size()) - 1 && FSlots[0]) {
            const int oldest = FSlots[0]->Group;
            while (FSlots[0] && FSlots[0]->Group == oldest && FPos > 0) {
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
    auto& slot = FSlots[std::size_t(FPos)];
    if (slot)
        *slot = std::move(item);
    else
        slot = std::make_unique<TUndoBuffItem>(std::move(item));
    ++FPos;
    FTop = FPos;
    FLastGroup = g;
    return true;
}

} // namespace kolm
