// The result window of a dictionary lookup: the found entries in a memo that can be selected and
// copied, a menu bar and a context menu. A tool window of the main window; it frees itself when
// closed, so several may be open at once.
#pragma once

#include <QMainWindow>
#include <QString>

class QAction;
class QPlainTextEdit;

namespace kolm::dictionary {

class TfrmDic : public QMainWindow {
    Q_OBJECT

public:
    // caption: "KolmEditor - 英和辞典" or "KolmEditor - 和英辞典"; text: the result (UTF-16).
    TfrmDic(QWidget* owner, const QString& caption, const QString& text);

    QPlainTextEdit* Memo1 = nullptr;
    QAction* actClose = nullptr;
    QAction* EditSelectAll1 = nullptr;
    QAction* actEditCopy = nullptr;
    QAction* mmnHelp = nullptr;

    static QString EngToJapCaption() { return QStringLiteral("KolmEditor - 英和辞典"); }
    static QString JapToEngCaption() { return QStringLiteral("KolmEditor - 和英辞典"); }
    // The family the memo asks for, and the installed one it gets.
    static QString MemoFontFamily();

signals:
    // The help item was chosen (the window's owner shows the abbreviation table).
    void helpRequested();

private:
    void ShowContextMenu(const QPoint& pos);
};

} // namespace kolm::dictionary
