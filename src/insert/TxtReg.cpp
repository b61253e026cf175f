// The registered-text window.
#include "insert/TxtReg.h"

#include <cp932/Convert.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace kolm::insert {

// Edits ten registered texts in a modeless tool window. The constructor fills ten line edits from
// the caller's array, decoding code page 932, and keeps a reference to that array, so the array
// must outlive the window. Nothing is written back until btnRegClick encodes the boxes into it;
// Cancel and Escape just close, which drops the edits. Closing also deletes the window.
TFormTxtReg::TFormTxtReg(std::array<std::string, 10>& texts, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool), FTexts(texts) {
    setObjectName(QStringLiteral("FormTxtReg"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("登録文字列の編集"));
    auto* top = new QVBoxLayout(this);
    top->addWidget(new QLabel(QStringLiteral("登録したい文字列を入力してください。"), this));
    auto* grid = new QGridLayout;
    for (int i = 0; i < 10; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txt%1").arg(i));
        box->setMinimumWidth(360);
        box->setText(QString::fromStdU16String(cp932::ToUtf16(FTexts[std::size_t(i)])));
        auto* label = new QLabel(QStringLiteral("登録文字列 &%1：").arg(i), this);
        // The buddy makes Alt+0 to Alt+9 jump to the box of that number.
        label->setBuddy(box);
        grid->addWidget(label, i, 0);
        grid->addWidget(box, i, 1);
        FBoxes[std::size_t(i)] = box;
    }
    top->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* btnReg = new QPushButton(QStringLiteral("登録更新(&U)"), this);
    btnReg->setObjectName(QStringLiteral("btnReg"));
    auto* btnCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnReg);
    buttons->addWidget(btnCancel);
    top->addLayout(buttons);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(btnReg, &QPushButton::clicked, this, &TFormTxtReg::btnRegClick);
    connect(btnCancel, &QPushButton::clicked, this, &QWidget::close);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &QWidget::close);
}

void TFormTxtReg::btnRegClick() {
    std::size_t leftOut = 0;
    for (std::size_t i = 0; i < 10; ++i) {
        const cp932::FromUtf16Result r = cp932::FromUtf16(FBoxes[i]->text().toStdU16String());
        // Characters without a code page 932 form are counted over all ten boxes, so two in box 0
        // and one in box 3 give a single report of 3.
        leftOut += r.unmappable;
        FTexts[i] = r.bytes;
    }
    if (leftOut && OnCharactersLeftOut) OnCharactersLeftOut(leftOut);
    close();
}

} // namespace kolm::insert
