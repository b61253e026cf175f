// Command enabling by document emptiness.
#include "CommandState.h"

#include <editor/REDaru.h>

namespace kolm::paraui {

namespace {

// Turns the emptiness of the document into named on/off entries, which Apply then passes to the
// setters it is given. Each name in the two tables gets the same flag, HasText, so a further
// command that needs text only has to be added to its table.
const char* const kActions[] = {"SearchFind1", "SearchReplace1", "EditSelectAll1", "EditJump1",
                                "ToolSpell",   "ToolEngToJap",   "ToolJapToEng"};
const char* const kMenuItems[] = {"ToolCount", "ToolConvert", "ToolLine", "A3", "W1", "B3", "D3"};

} // namespace

void TCommandState::Apply(const std::function<void(const std::string&, bool)>& setAction,
                          const std::function<void(const std::string&, bool)>& setMenuItem) const {
    for (const auto& [name, on] : Actions)
        setAction(name, on);
    for (const auto& [name, on] : MenuItems)
        setMenuItem(name, on);
    // With text present the setter is not called at all, so the action keeps whatever state it
    // had.
    if (DisableFindNext) setAction("SearchFindNext1", false);
}

TCommandState ComputeCommandState(const TREDaruCore& ed) {
    TCommandState s;
    // The row count is tested first, so row 0 is not read when there are no rows.
    s.HasText = ed.RowCount() > 0 && !ed.Rows(0).empty();
    for (const char* a : kActions)
        s.Actions.emplace_back(a, s.HasText);
    for (const char* m : kMenuItems)
        s.MenuItems.emplace_back(m, s.HasText);
    s.DisableFindNext = !s.HasText;
    return s;
}

TCommandState ComputeCommandState(const TREDaru& editor) {
    return ComputeCommandState(editor.Core());
}

} // namespace kolm::paraui
