// Layout of the occurrence-count window: the labelled string on top, the case box and the two
// buttons below it.
#include "app/toolsui/FormTxtCount.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kolm {

TFormTxtCount::TFormTxtCount(QWidget* mainWindow) : QDialog(mainWindow) {
    setObjectName(QStringLiteral("FormTxtCount"));
    setWindowTitle(QStringLiteral("文字列を指定して出現回数をカウント"));
    setToolTip(QStringLiteral("単語を指定して出現回数をカウント"));
    // A dialog of its own, not a tool window: the main window's shortcuts stay with the main window.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                   Qt::WindowStaysOnTopHint);
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    // Escape and the close button reject, which hides the dialog without closing it.
    connect(this, &QDialog::finished, this, &QObject::deleteLater);

    auto* label = new QLabel(QStringLiteral("カウントする文字列(&N)："));
    edTarget = new QLineEdit;
    edTarget->setObjectName(QStringLiteral("edTarget"));
    label->setBuddy(edTarget);
    chkCase = new QCheckBox(QStringLiteral("大文字と小文字を区別する(&C)"));
    chkCase->setObjectName(QStringLiteral("chkCase"));
    btnCount = new QPushButton(QStringLiteral("カウント実行(&E)"));
    btnCount->setObjectName(QStringLiteral("btnCount"));
    btnCount->setDefault(true);
    btnClose = new QPushButton(QStringLiteral("閉じる"));
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);
    connect(btnCount, &QPushButton::clicked, this, &TFormTxtCount::countClicked);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(edTarget, 0, 1, 1, 3);
    grid->addWidget(chkCase, 1, 0, 1, 2);
    grid->addWidget(btnCount, 1, 2);
    grid->addWidget(btnClose, 1, 3);
    grid->setColumnStretch(1, 1);
    setFixedSize(476, 101);
}

void TFormTxtCount::showEvent(QShowEvent* event) {
    if (!FPlaced && parentWidget()) {
        FPlaced = true;
        const QRect owner = parentWidget()->window()->frameGeometry();
        move(owner.center() - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(event);
}

} // namespace kolm
