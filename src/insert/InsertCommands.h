// The Insert menu's fixed texts on the window: the shared pop-up menu PopupMenu2 (symbols,
// separators, greetings, phrases, and the clipboard history's items), character by code, the date
// and time, and the calendar window. Every insertion goes through the editor's InsertText, so it
// replaces a selection as one undo step.
#pragma once

// Qt's headers come first: moc reads these headers as C++17 and trips over <compare> otherwise.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include "insert/ClipHistory.h"
#include "insert/DateText.h"
#include "insert/MenuItems.h"

#include <editor/REDaru.h>
#include <platform/MessageBoxes.h>
#include <platform/SettingsFile.h>

#include <cstddef>
#include <functional>
#include <vector>

class QAction;
class QMenu;

namespace kolm::insert {

class TInsertCommands : public QObject {
    Q_OBJECT

public:
    // A child of `window`, which owns PopupMenu2 too.
    TInsertCommands(TREDaru& editor, IMessageBoxes& boxes, TSettingsFile& settings, QWidget* window);

    QMenu* PopupMenu2() const { return FPopup; }

    // Text from a widget or the clipboard into the document: converted to code page 932, characters
    // it cannot hold left out with a beep and OnCharactersLeftOut, as a paste.
    void InsertConverted(const QString& text);

    // Empties PopupMenu2 (its items are deleted later, never while one of them runs).
    void EmptyPopup();
    // A leaf of PopupMenu2 (or of a submenu of it): its hint is the data, its tag the property
    // "Tag"; it runs InsertMenuHint.
    QAction* AddLeaf(QMenu* menu, const QString& caption, const QVariant& hint, int tag);
    // Fills PopupMenu2 with a two-level menu and opens it at the caret.
    void ShowMenu(const std::vector<TMenuItem>& items);
    // Opens PopupMenu2 with its top-left corner at the caret's.
    void PopupAtCaret();
    // The caret's top-left corner on the screen, inside the visible text area.
    QPoint CaretGlobalPoint() const;

    // The status bar's message for characters left out (the beep came first).
    std::function<void(std::size_t count)> OnCharactersLeftOut;
    // After a clipboard-history item (tag 1) inserted its text.
    std::function<void(QAction* item)> OnHistoryItem;
    // The local time; tests set their own.
    std::function<TDateTime()> Clock = Now;

public slots:
    void alInsertMark();
    void alInsertSeparator();
    void alInsertSeason();
    void alInsertCliche();
    void alInsertCode();
    void InsertDateTime();
    // The calendar window, modal.
    void alInsertCalendar();
    void InsertMenuHint(QAction* item);

private:
    TREDaru& FEditor;
    IMessageBoxes& FBoxes;
    TSettingsFile& FSettings;
    QPointer<QWidget> FWindow;
    QMenu* FPopup = nullptr;
};

} // namespace kolm::insert

// A clipboard-history item's hint: the entry itself, shared with the history.
Q_DECLARE_METATYPE(kolm::insert::TClipEntry)
