// The help book: HTML pages with a topic list (number, page, title, keywords), shown in a window of
// our own with the contents, a keyword search and context topics by number.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;

namespace kolm::window {

struct THelpTopic {
    int Number = 0;
    QString Page;
    QString Title;
    QStringList Keywords;
};

// Reads "topics.txt": lines of number, page, title and comma-separated keywords, tab-separated;
// '#' starts a comment. Malformed lines are skipped.
std::vector<THelpTopic> ParseHelpTopics(const QString& text);

// Where the help book is: "help" beside the program, then in the installed data folder, then the
// copy built into the program.
QStringList HelpSearchPaths(const QString& programDir);

class THelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit THelpWindow(const QStringList& searchPaths, QWidget* parent = nullptr);

    // The one help window of this program, created on first use; it opens over the window that
    // asks for it.
    static THelpWindow* Instance(const QString& programDir, QWidget* asking);
    static THelpWindow* Existing();
    // Closes the help window when there is one (at exit).
    static void CloseHelp();

    void ShowContents();
    void ShowKeywordSearch();
    // False when no topic has that number (the contents are shown instead).
    bool ShowContext(int number);

    const std::vector<THelpTopic>& Topics() const { return FTopics; }
    QString CurrentPage() const;
    // Topics whose keywords contain the text (every topic for an empty text).
    std::vector<const THelpTopic*> Search(const QString& text) const;

private:
    void ShowPage(const QString& page);
    void FillKeywords();
    void Present();

    std::vector<THelpTopic> FTopics;
    QTabWidget* FTabs = nullptr;
    QListWidget* FContents = nullptr;
    QLineEdit* FKeyword = nullptr;
    QListWidget* FHits = nullptr;
    QTextBrowser* FBrowser = nullptr;
    QPointer<QWidget> FAsking;
};

} // namespace kolm::window
