// Which commands an empty document disables: the window's command enabling as data, computed from
// the editor alone so the window applies it to its actions and menu items by name.
#pragma once

#include <editor/core/REDaruCore.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kolm {
class TREDaru;
}

namespace kolm::paraui {

struct TCommandState {
    // The document is not empty: row 0 holds something, if only a paragraph end.
    bool HasText = false;
    // Action names and menu item names with their enabled state.
    std::vector<std::pair<std::string, bool>> Actions;
    std::vector<std::pair<std::string, bool>> MenuItems;
    // SearchFindNext1 is enabled only by the first find; here it can only be switched off, together
    // with SearchFind1.
    bool DisableFindNext = false;

    // Hands every entry to the window's setters.
    void Apply(const std::function<void(const std::string& action, bool enabled)>& setAction,
               const std::function<void(const std::string& item, bool enabled)>& setMenuItem) const;
};

TCommandState ComputeCommandState(const TREDaruCore& ed);
TCommandState ComputeCommandState(const TREDaru& editor);

} // namespace kolm::paraui
