// The menu table as the options dialog's keyboard page sees it: the items, their assigned
// shortcuts, and section ShortCutKey written at once.
#pragma once

#include "ActionTable.h"

#include <options/ShortcutTable.h>
#include <platform/MessageBoxes.h>
#include <platform/SettingsFile.h>

#include <functional>

namespace kolm::window {

class TMenuShortcuts : public options::IShortcutTable {
public:
    // A failed write calls onWriteFailed (the window reports it).
    TMenuShortcuts(TActionTable& actions, TSettingsFile& settings, std::function<void()> onWriteFailed);

    const std::vector<options::TShortcutItem>& Items() const override { return FItems; }
    QKeySequence Assigned(const std::string& name) const override;
    void SetAssigned(const std::string& name, const QKeySequence& key) override;
    bool Store() override;

private:
    TActionTable& FActions;
    TSettingsFile& FSettings;
    std::function<void()> FOnWriteFailed;
    std::vector<options::TShortcutItem> FItems;
};

} // namespace kolm::window
