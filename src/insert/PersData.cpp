// The personal data window.
#include "insert/PersData.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <string>

namespace kolm::insert {

namespace {

// Shows sixteen labelled text boxes, each with a button that hands the box's text to the OnInsert
// callback, and keeps their contents in the settings file. The constructor fills the boxes from
// one snapshot of the settings; nothing is written back until the update button is pressed or the
// question at closing is answered with yes. Entries are numbered from 1 to 16, and that number
// links box, button, tag and settings key, while the arrays count from 0. The close button, Escape
// and the window frame all end in closeEvent, which asks QueryClose first.
struct TEntry {
    const char* Label;
    const char* Button;
};

// Entry i stands at index i - 1; the first eight are personal, the other eight belong to the
// workplace. The letters and digits after "&" are unique across labels and buttons, and leave out
// U and H, which the update and help buttons use.
const TEntry kEntries[16] = {
    {"氏名(&A)：", "挿入(&1)"},     {"〒(&B)：", "挿入(&2)"},   {"住所(&C)：", "挿入(&3)"},
    {"自宅電話(&D)：", "挿入(&4)"}, {"FAX(&E)：", "挿入(&5)"},  {"メール(&F)：", "挿入(&6)"},
    {"携帯(&G)：", "挿入(&7)"},     {"URL(&I)：", "挿入(&8)"},  {"名称(&J)：", "挿入(&9)"},
    {"メール(&K)：", "挿入(&0)"},   {"〒(&L)：", "挿入(&R)"},   {"住所(&M)：", "挿入(&S)"},
    {"URL(&N)：", "挿入(&T)"},      {"所属(&O)：", "挿入(&V)"}, {"電話(&P)：", "挿入(&W)"},
    {"FAX(&Q)：", "挿入(&X)"},
};

// The number is the entry's place in the table above, so reordering the table would show stored
// values under other labels.
std::string Key(int i) {
    return "Data" + std::to_string(i);
}

} // namespace

TfrmPersData::TfrmPersData(TSettingsFile& settings, IMessageBoxes& boxes, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool), FSettings(settings), FBoxes(boxes) {
    setObjectName(QStringLiteral("myPersData"));
    // Closing destroys the window, so a plain pointer kept to it is stale afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("個人情報の登録と挿入..."));
    auto* top = new QVBoxLayout(this);
    const TIniText ini = FSettings.Snapshot();
    // One grid for both groups, so the boxes of the two line up; each group under its heading.
    auto* grid = new QGridLayout;
    for (int group = 0; group < 2; ++group) {
        // A group takes nine rows, its heading and eight entries: headings stand in rows 0 and 9,
        // entries in 1 to 8 and 10 to 17.
        const int headingRow = group * 9;
        auto* heading =
            new QLabel(group == 0 ? QStringLiteral("【個人】") : QStringLiteral("【勤務先】"), this);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        grid->addWidget(heading, headingRow, 0, 1, 3);
        for (int row = 0; row < 8; ++row) {
            // The first row of the second group gives 1 * 8 + 0 + 1 = 9.
            const int i = group * 8 + row + 1;
            auto* edit = new QLineEdit(this);
            edit->setObjectName(QStringLiteral("Edit%1").arg(i));
            edit->setMinimumWidth(300);
            edit->setText(QString::fromStdString(ini.ReadString("PersnalData", Key(i), "")));
            auto* label = new QLabel(QString::fromUtf8(kEntries[i - 1].Label), this);
            // The buddy makes the label's shortcut letter move the focus to the box.
            label->setBuddy(edit);
            auto* button = new QPushButton(QString::fromUtf8(kEntries[i - 1].Button), this);
            button->setObjectName(QStringLiteral("Button%1").arg(i));
            button->setProperty("Tag", i);
            button->setAutoDefault(false);
            connect(button, &QPushButton::clicked, this,
                    [this, button] { InsertPersData(button->property("Tag").toInt()); });
            grid->addWidget(label, headingRow + 1 + row, 0);
            grid->addWidget(edit, headingRow + 1 + row, 1);
            grid->addWidget(button, headingRow + 1 + row, 2);
            FEdits[std::size_t(i - 1)] = edit;
            FButtons[std::size_t(i - 1)] = button;
        }
    }
    grid->setRowMinimumHeight(9, grid->rowMinimumHeight(9) + 8);
    top->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* btnUpdate = new QPushButton(QStringLiteral("登録更新(&U)"), this);
    btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
    auto* btnClose = new QPushButton(QStringLiteral("閉じる"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto* btnHelp = new QPushButton(QStringLiteral("ヘルプ(&H)"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    for (QPushButton* b : {btnUpdate, btnClose, btnHelp}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    top->addLayout(buttons);
    // The layout fixes the window at its preferred size, so the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(btnUpdate, &QPushButton::clicked, this, [this] { btnUpdateClick(); });
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(btnHelp, &QPushButton::clicked, this, [this] {
        if (OnHelp) OnHelp(50);
    });
    // A plain QWidget, unlike a QDialog, does not close on Escape by itself. Going through close()
    // keeps the question about unsaved entries.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &QWidget::close);

    // Ctrl+Enter: the main window's shortcut stays alive in this tool window and runs this action
    // (a shortcut of its own would make the keys ambiguous).
    alFocusMain = new QAction(this);
    alFocusMain->setObjectName(QStringLiteral("alFocusMain"));
    connect(alFocusMain, &QAction::triggered, this, [this] {
        if (OnFocusMain) OnFocusMain();
    });
}

// Takes what the box shows now, stored or not. The tag must be 1 to 16.
void TfrmPersData::InsertPersData(int tag) {
    if (OnInsert) OnInsert(Edits(tag)->text());
}

bool TfrmPersData::btnUpdateClick() {
    // The texts are collected before the update starts, so the callback needs no widgets.
    std::array<std::string, 16> values;
    for (int i = 1; i <= 16; ++i)
        values[std::size_t(i - 1)] = Edits(i)->text().toStdString();
    const bool written = FSettings.Update([&](TIniText& ini) {
        for (int i = 1; i <= 16; ++i)
            ini.WriteString("PersnalData", Key(i), values[std::size_t(i - 1)]);
    });
    if (!written) {
        FBoxes.Beep();
        FBoxes.Error(this, WriteFailedText());
    }
    // QueryClose passes this result on: after a failed write the window stays open and the entries
    // are not lost.
    return written;
}

bool TfrmPersData::QueryClose() {
    // Compared with the file as it is now: another copy may have stored the same entries.
    const TIniText ini = FSettings.Snapshot();
    bool changed = false;
    // Stops at the first difference. A key that is absent reads as empty, so a box left blank does
    // not count as a change.
    for (int i = 1; i <= 16 && !changed; ++i)
        changed = Edits(i)->text().toStdString() != ini.ReadString("PersnalData", Key(i), "");
    if (!changed) return true;
    switch (FBoxes.AskYesNoCancel(this, SaveQuestionText())) {
    case TAnswer::Yes:
        // Yes closes the window only if the entries were written.
        return btnUpdateClick();
    case TAnswer::No:
        return true;
    case TAnswer::Cancel:
        break;
    }
    return false;
}

void TfrmPersData::closeEvent(QCloseEvent* e) {
    if (!QueryClose()) {
        // Ignoring the event keeps the window open; accepting it lets Qt close and delete it.
        e->ignore();
        return;
    }
    e->accept();
}

} // namespace kolm::insert
