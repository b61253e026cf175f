// The keyboard page's view of the menu table.
#include "MenuShortcuts.h"

#include <QAction>

#include <map>

namespace kolm::window {

// Copies the menu table once into a flat list for the dialog, while the shortcuts themselves stay
// in the action table. Assigned and SetAssigned pass straight through to it, and only Store writes
// to the settings file. Both references must outlive this object.
TMenuShortcuts::TMenuShortcuts(TActionTable& actions, TSettingsFile& settings,
                               std::function<void()> onWriteFailed)
    : FActions(actions), FSettings(settings), FOnWriteFailed(std::move(onWriteFailed)) {
    std::map<const TMenuDef*, int> index;
    for (const TActionTable::TItem& it : actions.Items()) {
        const TMenuDef& d = *it.Def;
        options::TShortcutItem s;
        s.Name = d.Name;
        s.Tag = d.Tag;
        s.Depth = it.Depth;
        // Parents must come before their children in the table: operator[] would give 0, the first
        // item, for a parent not yet indexed.
        s.Parent = it.Parent ? index[it.Parent] : -1;
        s.Separator = d.IsSeparator();
        if (const TActionDef* a = d.Action ? actions.Def(d.Action) : nullptr) {
            // The menu's own caption wins over the action's.
            s.Caption = QString::fromUtf8(d.Caption ? d.Caption : a->Caption);
            s.Hint = QString::fromUtf8(a->Hint);
        } else if (d.Caption) {
            s.Caption = QString::fromUtf8(d.Caption);
        }
        index[&d] = int(FItems.size());
        FItems.push_back(std::move(s));
    }
}

QKeySequence TMenuShortcuts::Assigned(const std::string& name) const {
    return FActions.AssignedShortcut(name);
}

void TMenuShortcuts::SetAssigned(const std::string& name, const QKeySequence& key) {
    FActions.SetAssignedShortcut(name, key);
}

bool TMenuShortcuts::Store() {
    const bool ok = FSettings.Update([this](TIniText& ini) { FActions.WriteShortcuts(ini); });
    if (!ok && FOnWriteFailed) FOnWriteFailed();
    return ok;
}

} // namespace kolm::window
