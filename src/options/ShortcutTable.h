// The main menu as the keyboard page sees it: its items in menu order with their tags and
// captions, the shortcut each has by the settings, and the way to change and store them. The window
// implements it over its menu table.
#pragma once

#include <QKeySequence>
#include <QString>

#include <string>
#include <vector>

namespace kolm::options {

struct TShortcutItem {
    std::string Name; // the item's name, the key of section ShortCutKey
    QString Caption;  // as the menu shows it, with its "&" and "(&X)"
    int Tag = 0;      // 1 assignable, 2 a submenu whose items are scanned, 10 to 19 registered texts
    int Depth = 0;    // 0 for the menus of the menu bar
    int Parent = -1;  // index of the menu holding it, -1 for the menus of the menu bar
    QString Hint;     // "short|long"
    bool Separator = false;
};

class IShortcutTable {
public:
    virtual ~IShortcutTable() = default;
    virtual const std::vector<TShortcutItem>& Items() const = 0;
    // The shortcut the item has by the settings (also when an earlier item holds the same key).
    virtual QKeySequence Assigned(const std::string& name) const = 0;
    // Changes it and gives every key to the first item in menu order that has it, at once.
    virtual void SetAssigned(const std::string& name, const QKeySequence& key) = 0;
    // Writes section ShortCutKey; false when the settings file could not be written (reported).
    virtual bool Store() = 0;
};

} // namespace kolm::options
