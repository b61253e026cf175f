// The recent-file history: the items after the File menu's last separator and section File of the
// settings file (keys History0, History1, ..., most recent first).
#pragma once

#include <platform/SettingsFile.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QFontMetrics;
class QMenu;

namespace kolm::window {

class TFileHistory {
public:
    // Items are inserted into menu after separator; the separator becomes the heading of the
    // history while it has items.
    TFileHistory(TSettingsFile& settings, QMenu* menu, QAction* separator);

    // A history item was chosen; the path is the item's full path.
    std::function<void(const QString& path)> OnClick;

    // LoadFileHistory: the items from the settings file, at most MaxItems of them.
    void Load();
    // AddHistory: the file to the top (moved there when it is in the list already), the list cut
    // to historyNum, stored and shown again. The new-document name is never added.
    void Add(const QString& fileName, int historyNum);
    // Add's change to the settings file: the stored list read, changed and written back (section
    // File erased and rewritten) in one locked update, so copies adding at once keep each other's
    // files. False when the file could not be written.
    static bool StoreAdded(TSettingsFile& settings, const QString& fileName, int historyNum);

    QStringList Paths() const;
    const QList<QAction*>& ItemActions() const { return FItems; }

    static constexpr int MaxItems = 26;
    static constexpr const char* Accelerators = "0123456789bdeghijklmqrtuwz";
    static constexpr int CaptionWidth = 200;
    static QString HeadingText();
    // The path shortened to width pixels: the file name stays whole and the first folder is kept
    // while it can be; folders from the middle give way to "...".
    static QString ElidePath(const QString& path, const QFontMetrics& fm, int width);
    static QString Caption(int index, const QString& path, const QFontMetrics& fm);

private:
    void Show(const QStringList& paths);

    TSettingsFile& FSettings;
    QMenu* FMenu;
    QAction* FSeparator;
    QList<QAction*> FItems;
};

// The name a new document has until it is first saved; never part of the history.
inline QString UntitledName() { return QStringLiteral("untitled.txt"); }

} // namespace kolm::window
