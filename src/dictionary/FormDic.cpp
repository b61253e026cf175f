// The result window.
#include "dictionary/FormDic.h"

#include <QFontDatabase>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPlainTextEdit>

namespace kolm::dictionary {

// Returns the first wanted family that is installed, ignoring case. With only IPAGothic and Noto
// Sans CJK JP present, the latter wins because it stands earlier in the list. With none present
// the first name is returned anyway, and Qt's font matching picks a substitute.
QString TfrmDic::MemoFontFamily() {
    // The designed face is a proportional Japanese one; here its nearest installed kin.
    const QStringList wanted = {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"),
                                QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic")};
    const QStringList installed = QFontDatabase::families();
    for (const QString& f : wanted)
        if (installed.contains(f, Qt::CaseInsensitive)) return f;
    return wanted.front();
}

// The caption also decides whether the help item shows, by comparison with JapToEngCaption(), so
// callers should pass one of the two caption functions' results rather than a text of their own.
TfrmDic::TfrmDic(QWidget* owner, const QString& caption, const QString& text)
    : QMainWindow(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                             Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint) {
    // Closing destroys the form, so a pointer kept elsewhere has to be a QPointer or be dropped by
    // then.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmDic"));
    setWindowTitle(caption);
    resize(452, 292);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette pal = Memo1->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::ToolTipBase));
    pal.setColor(QPalette::Text, pal.color(QPalette::ToolTipText));
    Memo1->setPalette(pal);
    QFont font(MemoFontFamily());
    font.setPixelSize(13);
    Memo1->setFont(font);
    Memo1->setPlainText(text);
    setCentralWidget(Memo1);

    actClose = new QAction(QStringLiteral("閉じる(&X)"), this);
    EditSelectAll1 = new QAction(QStringLiteral("すべてを選択(&A)"), this);
    actEditCopy = new QAction(QStringLiteral("選択範囲をコピー(&C)"), this);
    mmnHelp = new QAction(QStringLiteral("ヘルプ(&H)"), this);
    connect(actClose, &QAction::triggered, this, &QWidget::close);
    connect(EditSelectAll1, &QAction::triggered, Memo1, &QPlainTextEdit::selectAll);
    connect(actEditCopy, &QAction::triggered, Memo1, &QPlainTextEdit::copy);
    connect(mmnHelp, &QAction::triggered, this, &TfrmDic::helpRequested);

    // The actions sit directly on the bar without submenus, so one click triggers them.
    QMenuBar* bar = menuBar();
    bar->addAction(actClose);
    bar->addAction(EditSelectAll1);
    bar->addAction(actEditCopy);
    bar->addAction(mmnHelp);
    // Only the Japanese-English window explains its abbreviations.
    mmnHelp->setVisible(caption == JapToEngCaption());

    // Makes the memo emit the request signal instead of opening Qt's standard edit menu.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo1, &QWidget::customContextMenuRequested, this, &TfrmDic::ShowContextMenu);
}

// For a scroll area such as the memo, Qt gives pos in viewport coordinates, so the viewport does
// the mapping; mapping through Memo1 would shift the menu by the frame. The menu is local and only
// borrows the actions, which belong to the form and survive it.
void TfrmDic::ShowContextMenu(const QPoint& pos) {
    QMenu menu(this);
    menu.addAction(actEditCopy);
    menu.addAction(EditSelectAll1);
    menu.addSeparator();
    menu.addAction(actClose);
    menu.exec(Memo1->viewport()->mapToGlobal(pos));
}

} // namespace kolm::dictionary
