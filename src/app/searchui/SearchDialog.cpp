// Layout of the find and replace dialogs: the texts and boxes on the left, the buttons in a
// column on the right, as Japanese desktop users know them.
#include "app/searchui/SearchDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <platform/ScreenFit.h>

namespace kolm {

TSearchDialog::TSearchDialog(TKind kind, QWidget* parent) : QDialog(parent), FKind(kind) {
    const bool replace = kind == skReplace;
    setObjectName(replace ? QStringLiteral("ReplaceDialog1") : QStringLiteral("FindDialog1"));
    setWindowTitle(replace ? QStringLiteral("置換") : QStringLiteral("検索"));
    // CustomizeWindowHint turns off the default window hints, so the title bar gets only what is
    // listed here.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    // The document stays editable while the dialog is open.
    setModal(false);

    auto* fields = new QGridLayout;
    auto* lblFind = new QLabel(QStringLiteral("検索する文字列(&N):"));
    edFind = new QLineEdit;
    edFind->setObjectName(QStringLiteral("edFind"));
    edFind->setMinimumWidth(240);
    lblFind->setBuddy(edFind);
    fields->addWidget(lblFind, 0, 0);
    fields->addWidget(edFind, 0, 1);
    // Only the replace dialog gets this field and the two replace buttons; ReplaceText and
    // UpdateButtons test the pointers before using them.
    if (replace) {
        auto* lblReplace = new QLabel(QStringLiteral("置換後の文字列(&P):"));
        edReplace = new QLineEdit;
        edReplace->setObjectName(QStringLiteral("edReplace"));
        lblReplace->setBuddy(edReplace);
        fields->addWidget(lblReplace, 1, 0);
        fields->addWidget(edReplace, 1, 1);
    }
    chkWholeWord = new QCheckBox(QStringLiteral("単語単位で探す(&W)"));
    chkWholeWord->setObjectName(QStringLiteral("chkWholeWord"));
    chkMatchCase = new QCheckBox(QStringLiteral("大文字と小文字を区別する(&C)"));
    chkMatchCase->setObjectName(QStringLiteral("chkMatchCase"));
    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addSpacing(6);
    left->addWidget(chkWholeWord);
    left->addWidget(chkMatchCase);
    left->addStretch(1);

    auto* buttons = new QVBoxLayout;
    // Buttons stand in the column in the order of the calls.
    auto makeButton = [&](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false); // Enter always means find next, whichever button has the focus
        buttons->addWidget(b);
        return b;
    };
    btnFindNext = makeButton(QStringLiteral("次を検索(&F)"), "btnFindNext");
    btnFindNext->setDefault(true);
    // The dialog does not search by itself: it passes clicks on as signals, and the receiver reads
    // the texts and Options() at that moment.
    connect(btnFindNext, &QPushButton::clicked, this, &TSearchDialog::findClicked);
    if (replace) {
        btnReplace = makeButton(QStringLiteral("置換(&R)"), "btnReplace");
        btnReplaceAll = makeButton(QStringLiteral("すべて置換(&A)"), "btnReplaceAll");
        connect(btnReplace, &QPushButton::clicked, this, &TSearchDialog::replaceClicked);
        connect(btnReplaceAll, &QPushButton::clicked, this, &TSearchDialog::replaceAllClicked);
    }
    btnClose = makeButton(QStringLiteral("閉じる"), "btnClose");
    // reject hides the dialog without deleting it, so its text and options remain for the next
    // Present and for a find next while it is closed.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch(1);

    // The inner layouts have no parent until they are added here; that makes the dialog the parent
    // of their widgets, and it deletes them with itself.
    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addSpacing(8);
    top->addLayout(buttons);
    // Holds the dialog at its size hint, so the user cannot resize it.
    top->setSizeConstraint(QLayout::SetFixedSize);

    // textChanged also fires for setText, so SetFindText updates the buttons too. The direct call
    // below covers the empty text at the start, for which no signal comes.
    connect(edFind, &QLineEdit::textChanged, this, &TSearchDialog::UpdateButtons);
    UpdateButtons();
}

QString TSearchDialog::FindText() const {
    return edFind->text();
}

void TSearchDialog::SetFindText(const QString& text) {
    edFind->setText(text);
}

QString TSearchDialog::ReplaceText() const {
    return edReplace ? edReplace->text() : QString();
}

app::TFindOptions TSearchDialog::Options() const {
    app::TFindOptions o;
    o.MatchCase = chkMatchCase->isChecked();
    o.WholeWord = chkWholeWord->isChecked();
    return o;
}

void TSearchDialog::Present() {
    // Placed on the first showing only; later ones leave the dialog where the user moved it.
    if (!FPlaced) {
        PlaceInsideScreen(*this, parentWidget());
        FPlaced = true;
    }
    show();
    // show does nothing for a dialog already open, perhaps behind another window, so it is raised
    // and activated as well. Selecting the whole text lets typing replace it.
    raise();
    activateWindow();
    edFind->setFocus();
    edFind->selectAll();
}

// Nothing to search for: the buttons that search stay off.
void TSearchDialog::UpdateButtons() {
    // Spaces count as text. While the default button is disabled, Enter starts no search either.
    const bool any = !edFind->text().isEmpty();
    btnFindNext->setEnabled(any);
    if (btnReplace) btnReplace->setEnabled(any);
    if (btnReplaceAll) btnReplaceAll->setEnabled(any);
}

} // namespace kolm
