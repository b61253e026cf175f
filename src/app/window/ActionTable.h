// The main window's command surface as data: every action with its caption, hint and whether it is
// built yet; the main menu as a tree of named items with designed shortcuts and tags; the tool bar
// and the editor's context menu as lists of action names. TActionTable turns the data into QActions
// and menus and applies the shortcut settings.
#pragma once

#include <platform/IniText.h>

#include <QKeySequence>
#include <QString>

#include <map>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class QObject;
class QToolBar;
class QWidget;

namespace kolm::window {

struct TActionDef {
    const char* Name;
    const char* Caption;
    const char* Hint;       // short "|" long
    bool Available;         // false: the command is not built yet; it stays disabled
    bool EnabledAtStart;
    const char* RadioGroup; // checkable items of one group, or nullptr
};

// A main-menu item: a command (Action set), a submenu (Items), or a separator (neither).
struct TMenuDef {
    const char* Name;
    const char* Action;   // nullptr for separators and submenus
    const char* Caption;  // submenus, and items whose caption differs from the action's
    const char* Shortcut; // designed, in portable text ("Ctrl+N"); nullptr for none
    int Tag;
    std::vector<TMenuDef> Items;
    bool IsSeparator() const { return !Action && Items.empty(); }
};

const std::vector<TActionDef>& ActionDefs();
const std::vector<TMenuDef>& MainMenuDefs();
// Action names with "|" for a separator.
const std::vector<std::string>& ToolBarDefs();
// Action names with "|" for a separator; "<Name:Caption" opens a submenu, ">" closes it.
const std::vector<std::string>& PopupMenuDefs();

// The text shown where a command is not built yet.
QString NotAvailableText();

class TActionTable {
public:
    // Creates the actions (owned by owner) and the menus of the menu bar.
    TActionTable(QWidget* owner, QMenuBar* menuBar);

    QAction* Action(const std::string& name) const;
    // The QAction of a main-menu item (a command's action, or a submenu's menu action).
    QAction* Item(const std::string& itemName) const;
    QMenu* Menu(const std::string& itemName) const;
    const TActionDef* Def(const std::string& actionName) const;

    // Enables a built command; one that is not built stays disabled.
    void SetEnabled(const std::string& actionName, bool enabled);
    void SetItemEnabled(const std::string& itemName, bool enabled);

    void BuildToolBar(QToolBar* bar) const;
    QMenu* BuildPopupMenu(QWidget* parent) const;

    // The shortcut of every assignable item from section ShortCutKey (its designed shortcut when the
    // key is missing or unreadable, none when it is empty). A key that several items have acts for
    // the first of them in menu order only.
    void ApplyShortcuts(const TIniText& ini);
    // The shortcut an item has by the settings (also when an earlier item took its key).
    QKeySequence AssignedShortcut(const std::string& itemName) const;
    // Changes an item's assigned shortcut and gives every key to its first item in menu order.
    void SetAssignedShortcut(const std::string& itemName, const QKeySequence& key);
    // Section ShortCutKey: every scanned item with its assigned shortcut (empty for none).
    void WriteShortcuts(TIniText& ini) const;
    // Alt and the letter of a menu of the menu bar (Alt+F, ...): the menu bar's key, never a shortcut.
    bool IsMenuBarKey(const QKeySequence& key) const;

    // Items in menu order with their depth below the menu bar (top-level menus are 0).
    struct TItem {
        const TMenuDef* Def;
        int Depth;
        const TMenuDef* Parent;
    };
    const std::vector<TItem>& Items() const { return FItems; }

private:
    void BuildMenu(QMenu* menu, const TMenuDef& def, int depth);
    // The items whose shortcuts the settings hold: commands of the top-level menus, and the
    // commands and registered texts of the submenus tagged 2.
    static bool Scanned(const TItem& it);
    void ApplyAssigned();

    QWidget* FOwner;
    std::map<std::string, QAction*> FActions;
    std::map<std::string, QAction*> FItemActions;
    std::map<std::string, QMenu*> FMenus;
    std::map<std::string, QActionGroup*> FGroups;
    std::map<std::string, QKeySequence> FAssigned;
    std::vector<TItem> FItems;
};

// The long part of a "short|long" hint (all of it when there is no "|"), and the short part.
QString LongHint(const QString& hint);
QString ShortHint(const QString& hint);

} // namespace kolm::window
