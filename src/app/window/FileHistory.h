// The recent-file history: the items after the File menu's last separator and section File of the
// settings file (keys History0, History1, ..., most recent first). Paths are file name bytes
// (platform/FileNames.h). A UTF-8 path is stored as it is, as it always was; one that is not is
// stored in the settings file's escaped form (TIniText::EscapeValue): "\:" and the path with each
// byte that is not UTF-8 as \xHH and a backslash as \\, so "/d/caf\xE9.txt" is
// "History0=\:/d/caf\xE9.txt". The file stays UTF-8 and every entry reads back byte for byte.
#pragma once

#include <platform/SettingsFile.h>

#include <QByteArray>
#include <QByteArrayList>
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
    std::function<void(const QByteArray& path)> OnClick;

    // LoadFileHistory: the items from the settings file, at most MaxItems of them.
    void Load();
    // AddHistory: the file to the top (moved there when it is in the list already), the list cut
    // to historyNum, stored and shown again. The new-document name is never added.
    void Add(const QByteArray& fileName, int historyNum);
    // Add's change to the settings file: the stored list read, changed and written back (section
    // File erased and rewritten) in one locked update, so copies adding at once keep each other's
    // files. False when the file could not be written.
    static bool StoreAdded(TSettingsFile& settings, const QByteArray& fileName, int historyNum);

    // The menu cut to historyNum items at once; the settings file keeps its list until the next
    // change of the history.
    void Trim(int historyNum);

    QByteArrayList Paths() const;
    const QList<QAction*>& ItemActions() const { return FItems; }

    static constexpr int MaxItems = 26;
    static constexpr const char* Accelerators = "0123456789bdeghijklmqrtuwz";
    static constexpr int CaptionWidth = 200;
    static QString HeadingText();
    // The path shortened to width pixels: the file name stays whole and the first folder is kept
    // while it can be; folders from the middle give way to "...".
    static QString ElidePath(const QString& path, const QFontMetrics& fm, int width);
    // The menu text of an item: its accelerator and the shortened path as it is shown.
    static QString Caption(int index, const QString& path, const QFontMetrics& fm);

private:
    void Show(const QByteArrayList& paths);

    TSettingsFile& FSettings;
    QMenu* FMenu;
    QAction* FSeparator;
    QList<QAction*> FItems;
};

// The name a new document has until it is first saved; never part of the history.
inline QByteArray UntitledName() {
    return QByteArrayLiteral("untitled.txt");
}

} // namespace kolm::window
