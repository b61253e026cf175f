// The help window.
#include "HelpWindow.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <platform/DataFolder.h>
#include <platform/ScreenFit.h>

namespace kolm::window {

// Loads the help topics and shows their pages beside a contents list and a keyword list. The
// constructor takes the first folder that holds topics.txt, lets ParseHelpTopics fill FTopics from
// it and gives the browser the same folder. Both lists keep a topic's page under Qt::UserRole, so
// a click or Enter ends in ShowPage. Instance hands out the shared window, and the public Show
// methods choose a page and finish with Present.
std::vector<THelpTopic> ParseHelpTopics(const QString& text) {
    std::vector<THelpTopic> out;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Split from the raw line, because trimming would lose an empty last field: "12", tab,
        // "p.html", tab gives three fields and is kept with an empty title, but trimmed it would
        // give two and be skipped.
        const QStringList f = raw.split(QLatin1Char('\t'));
        if (f.size() < 3)
            continue;
        bool ok = false;
        THelpTopic t;
        t.Number = f[0].trimmed().toInt(&ok);
        t.Page = f[1].trimmed();
        t.Title = f[2].trimmed();
        // A number that does not parse, an empty page or a page name with ".." anywhere in it
        // drops the whole line.
        if (!ok || t.Page.isEmpty() || t.Page.contains(QStringLiteral("..")))
            continue;
        // The keyword field is optional; a topic without it can still be found by its title.
        if (f.size() > 3)
            for (const QString& k : f[3].split(QLatin1Char(','), Qt::SkipEmptyParts))
                t.Keywords << k.trimmed();
        out.push_back(t);
    }
    return out;
}

QStringList HelpSearchPaths(const QString& programDir) {
    return {programDir + QStringLiteral("/help"), InstalledDataDir(programDir) + QStringLiteral("/help"),
            QStringLiteral(":/help")};
}

namespace {

QPointer<THelpWindow>& TheHelp() {
    // The QPointer turns null when the window is deleted, so after a close the next Instance call
    // builds a new one.
    static QPointer<THelpWindow> w;
    return w;
}

} // namespace

THelpWindow::THelpWindow(const QStringList& searchPaths, QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("KolmEditor ヘルプ"));
    resize(760, 520);
    QStringList usable;
    for (const QString& dir : searchPaths)
        if (QFileInfo::exists(dir + QStringLiteral("/topics.txt")))
            usable << dir;
    // Only the first usable folder counts, so topics and pages come from the same book. With none,
    // the window still opens, with empty lists.
    if (!usable.isEmpty()) {
        QFile f(usable.first() + QStringLiteral("/topics.txt"));
        if (f.open(QIODevice::ReadOnly))
            FTopics = ParseHelpTopics(QString::fromUtf8(f.readAll()));
    }

    FBrowser = new QTextBrowser(this);
    FBrowser->setObjectName(QStringLiteral("HelpBrowser"));
    FBrowser->setSearchPaths(usable.isEmpty() ? QStringList() : QStringList{usable.first()});
    FBrowser->setOpenExternalLinks(true);

    FTabs = new QTabWidget(this);
    FContents = new QListWidget(FTabs);
    for (const THelpTopic& t : FTopics) {
        auto* item = new QListWidgetItem(t.Title, FContents);
        item->setData(Qt::UserRole, t.Page);
    }
    FTabs->addTab(FContents, QStringLiteral("目次"));

    auto* searchPage = new QWidget(FTabs);
    auto* sl = new QVBoxLayout(searchPage);
    sl->addWidget(new QLabel(QStringLiteral("探したい言葉を入力してください："), searchPage));
    FKeyword = new QLineEdit(searchPage);
    FKeyword->setObjectName(QStringLiteral("HelpKeyword"));
    sl->addWidget(FKeyword);
    FHits = new QListWidget(searchPage);
    sl->addWidget(FHits);
    FTabs->addTab(searchPage, QStringLiteral("キーワード"));

    auto* split = new QSplitter(this);
    split->addWidget(FTabs);
    split->addWidget(FBrowser);
    split->setStretchFactor(1, 1);
    // The widths add up to the 760 of the resize above; when the window grows, the stretch factor
    // gives the extra width to the browser.
    split->setSizes({220, 540});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(split);

    // Shared by both lists and the Enter key. Where one click raises both clicked and activated,
    // the same page is just set twice.
    auto open = [this](QListWidgetItem* item) {
        if (item)
            ShowPage(item->data(Qt::UserRole).toString());
    };
    connect(FContents, &QListWidget::itemActivated, this, open);
    connect(FContents, &QListWidget::itemClicked, this, open);
    connect(FHits, &QListWidget::itemActivated, this, open);
    connect(FHits, &QListWidget::itemClicked, this, open);
    connect(FKeyword, &QLineEdit::textChanged, this, [this] { FillKeywords(); });
    connect(FKeyword, &QLineEdit::returnPressed, this, [this, open] {
        if (FHits->count() > 0)
            open(FHits->item(0));
    });
    // The keyword field is still empty here, so this first fill lists every topic.
    FillKeywords();
}

THelpWindow* THelpWindow::Instance(const QString& programDir, QWidget* asking) {
    QPointer<THelpWindow>& w = TheHelp();
    if (!w) {
        // Created without a parent, so WA_DeleteOnClose is what frees it.
        w = new THelpWindow(HelpSearchPaths(programDir));
        w->setAttribute(Qt::WA_DeleteOnClose);
        // The program ends with its main window, whether the help is open or not.
        w->setAttribute(Qt::WA_QuitOnClose, false);
    }
    // Set on every call, so a reused window remembers the latest asker, which may be destroyed
    // before the help is.
    w->FAsking = asking;
    return w;
}

// Null when no help window exists; unlike Instance, this does not create one.
THelpWindow* THelpWindow::Existing() { return TheHelp(); }

void THelpWindow::CloseHelp() {
    if (THelpWindow* w = TheHelp())
        w->close();
}

// Looks in titles as well as keywords, for any part of the text and ignoring case. The pointers
// lead into FTopics, which is filled only in the constructor, so they hold as long as the window
// lives.
std::vector<const THelpTopic*> THelpWindow::Search(const QString& text) const {
    std::vector<const THelpTopic*> out;
    const QString needle = text.trimmed();
    for (const THelpTopic& t : FTopics) {
        bool hit = needle.isEmpty() || t.Title.contains(needle, Qt::CaseInsensitive);
        for (const QString& k : t.Keywords)
            hit = hit || k.contains(needle, Qt::CaseInsensitive);
        if (hit)
            out.push_back(&t);
    }
    return out;
}

void THelpWindow::FillKeywords() {
    FHits->clear();
    for (const THelpTopic* t : Search(FKeyword->text())) {
        auto* item = new QListWidgetItem(t->Title, FHits);
        item->setData(Qt::UserRole, t->Page);
    }
}

void THelpWindow::ShowPage(const QString& page) { FBrowser->setSource(QUrl(page)); }

QString THelpWindow::CurrentPage() const { return FBrowser->source().toString(); }

// Placement must come before show, while isVisible still tells a new window from an open one.
void THelpWindow::Present() {
    // A help window already open stays where the user put it.
    if (!isVisible()) PlaceInsideScreen(*this, FAsking);
    show();
    raise();
    activateWindow();
}

void THelpWindow::ShowContents() {
    FTabs->setCurrentIndex(0);
    ShowPage(QStringLiteral("index.html"));
    Present();
}

void THelpWindow::ShowKeywordSearch() {
    FTabs->setCurrentIndex(1);
    // A page already being read stays; the index is loaded only into an empty browser.
    if (FBrowser->source().isEmpty())
        ShowPage(QStringLiteral("index.html"));
    Present();
    // Focus is set once the window is up, and the old text is selected so that typing replaces it.
    FKeyword->setFocus();
    FKeyword->selectAll();
}

// The first topic with the number wins when several share it. A hit leaves the current tab as it
// is.
bool THelpWindow::ShowContext(int number) {
    for (const THelpTopic& t : FTopics) {
        if (t.Number == number) {
            ShowPage(t.Page);
            Present();
            return true;
        }
    }
    ShowContents();
    return false;
}

} // namespace kolm::window
