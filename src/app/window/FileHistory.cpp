// The recent-file history.
#include "FileHistory.h"

#include <platform/FileNames.h>

#include <QAction>
#include <QFontMetrics>
#include <QMenu>

#include <algorithm>

namespace kolm::window {

// Builds no items: the menu stays as it is until Load or Add runs. The settings object is held by
// reference, so it has to outlive this one.
TFileHistory::TFileHistory(TSettingsFile& settings, QMenu* menu, QAction* separator)
    : FSettings(settings), FMenu(menu), FSeparator(separator) {}

QString TFileHistory::HeadingText() { return QStringLiteral("最近使ったファイル"); }

// Candidates are tried from longest to shortest and the first that fits wins. For
// "/home/a/b/c.txt" they are the path itself, "/home/.../b/c.txt", "/home/.../c.txt", ".../c.txt",
// and last ".../" with the name cut.
QString TFileHistory::ElidePath(const QString& path, const QFontMetrics& fm, int width) {
    if (fm.horizontalAdvance(path) <= width)
        return path;
    const QString ellipsis = QStringLiteral("...");
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = path.mid(slash + 1);
    QString dir = slash < 0 ? QString() : path.left(slash); // without the trailing slash
    // The head kept in front of "...": the root and the first folder ("/home"), as a drive would be.
    QString head;
    // The search skips a leading slash, which would otherwise be found at 0 and leave an empty
    // head. "/home/a/b" gives 5, so the head is "/home"; "/home" alone gives -1 and goes straight
    // to the form without a head.
    const qsizetype second = dir.indexOf(QLatin1Char('/'), dir.startsWith(QLatin1Char('/')) ? 1 : 0);
    if (second > 0) {
        head = dir.left(second);
        QStringList middle = dir.mid(second + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        // Drop folders from the front of the middle part until it fits.
        while (!middle.isEmpty()) {
            middle.removeFirst();
            const QString tail = middle.isEmpty() ? QString() : QLatin1Char('/') + middle.join(QLatin1Char('/'));
            const QString candidate = head + QLatin1Char('/') + ellipsis + tail + QLatin1Char('/') + name;
            if (fm.horizontalAdvance(candidate) <= width)
                return candidate;
        }
    }
    const QString noHead = ellipsis + QLatin1Char('/') + name;
    if (fm.horizontalAdvance(noHead) <= width)
        return noHead;
    // Not even the file name fits: it is cut at its end, never dropped.
    const int room = std::max(0, width - fm.horizontalAdvance(ellipsis + QLatin1Char('/')));
    return ellipsis + QLatin1Char('/') + fm.elidedText(name, Qt::ElideRight, room);
}

QString TFileHistory::Caption(int index, const QString& path, const QFontMetrics& fm) {
    QString shown = ElidePath(path, fm, CaptionWidth);
    // Doubled only after shortening, so the width is measured on the text as the menu draws it. A
    // single "&" in a file name would be taken as an accelerator mark.
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&") + QLatin1Char(Accelerators[index]) + QLatin1Char(' ') + shown;
}

// Read from the action's data, since the caption is shortened and escaped and cannot be turned
// back into the path.
QByteArrayList TFileHistory::Paths() const {
    QByteArrayList out;
    for (QAction* a : FItems)
        out << a->data().toByteArray();
    return out;
}

void TFileHistory::Show(const QByteArrayList& paths) {
    for (QAction* a : FItems) {
        FMenu->removeAction(a);
        delete a;
    }
    FItems.clear();
    const QFontMetrics fm(FMenu->font());
    const QList<QAction*> all = FMenu->actions();
    const qsizetype at = all.indexOf(FSeparator);
    // Looked up after the old items are gone, so it is never a deleted action. Inserting each item
    // before this same action keeps the order of paths; null appends at the menu's end.
    QAction* before = at >= 0 && at + 1 < all.size() ? all[at + 1] : nullptr;
    for (int i = 0; i < int(paths.size()) && i < MaxItems; ++i) {
        const QByteArray path = paths[i];
        const QString shown = DisplayFileName(path);
        auto* a = new QAction(Caption(i, shown, fm), FMenu);
        a->setData(path);
        a->setStatusTip(shown);
        a->setToolTip(shown);
        QObject::connect(a, &QAction::triggered, FMenu, [this, path] {
            // OnClick is looked up at the click, so it may be set after the items are built.
            if (OnClick)
                OnClick(path);
        });
        FMenu->insertAction(before, a);
        FItems << a;
    }
}

namespace {

QByteArrayList StoredPaths(const TIniText& ini) {
    QByteArrayList paths;
    for (int i = 0; i < TFileHistory::MaxItems; ++i) {
        const std::string v = ini.ReadString("File", "History" + std::to_string(i), "");
        // The first missing or empty key ends the list: with History0 and History2 but no
        // History1, only History0 is read.
        if (v.empty())
            break;
        paths << QByteArray::fromStdString(v);
    }
    return paths;
}

void StorePaths(TIniText& ini, const QByteArrayList& paths) {
    // Without this, a list that got shorter would leave its old higher-numbered keys behind, and
    // StoredPaths would read them again.
    ini.EraseSection("File");
    for (int i = 0; i < int(paths.size()); ++i)
        ini.WriteString("File", "History" + std::to_string(i), paths[i].toStdString());
}

} // namespace

void TFileHistory::Load() {
    Show(StoredPaths(FSettings.Snapshot()));
}

bool TFileHistory::StoreAdded(TSettingsFile& settings, const QByteArray& fileName, int historyNum) {
    return settings.Update([&](TIniText& ini) {
        QByteArrayList paths = StoredPaths(ini);
        const qsizetype found = paths.indexOf(fileName); // exact and case-sensitive
        if (found >= 0) {
            paths.move(found, 0);
        } else {
            if (fileName != UntitledName()) paths.prepend(fileName);
            // A limit of 30 counts as 26 and a negative one as 0, which empties the list.
            while (paths.size() > std::clamp(historyNum, 0, int(MaxItems)))
                paths.removeLast();
        }
        StorePaths(ini, paths);
    });
}

void TFileHistory::Add(const QByteArray& fileName, int historyNum) {
    StoreAdded(FSettings, fileName, historyNum);
    // Shown from the settings file, so entries other copies stored appear too. It has to come
    // before the heading, which depends on FItems.
    Load();
    // Qt menus have no column break: the separator before the history becomes its heading.
    FSeparator->setText(historyNum > 0 && !FItems.isEmpty() ? HeadingText() : QString());
}

void TFileHistory::Trim(int historyNum) {
    while (FItems.size() > std::max(historyNum, 0)) {
        // Taken from the end, where the oldest entries are, and out of FItems before the delete,
        // so Paths and Show never meet a dangling pointer.
        QAction* a = FItems.takeLast();
        FMenu->removeAction(a);
        delete a;
    }
    if (FItems.isEmpty()) FSeparator->setText(QString());
}

} // namespace kolm::window
