// The dialog's layout and its bridge between Qt text and code page 932 bytes.
#include "dictionary/SpellerForm.h"

#include <cp932/Convert.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kolm::dictionary {

namespace {

QString FromBytes(std::string_view bytes) {
    const std::u16string u = cp932::ToUtf16(bytes);
    return QString::fromUtf16(u.data(), qsizetype(u.size()));
}

} // namespace

// Keeps a reference to the speller, which must outlive the dialog. The buttons work in two ways:
// skip, add and change call the speller, while the other two end the dialog with a result.
TvelSpellerF::TvelSpellerF(QWidget* owner, TvelSpeller& speller)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      Speller(speller) {
    setObjectName(QStringLiteral("velSpellerF"));
    setWindowTitle(QString::fromUtf8(SpellerCaption));
    setFixedSize(375, 153);

    txtspell = new QLineEdit(this);
    txtspell->setObjectName(QStringLiteral("txtspell"));
    lblcontext = new QLabel(this);
    lblcontext->setObjectName(QStringLiteral("lblcontext"));
    lblcontext->setWordWrap(true);
    // Without this QLabel would guess the format, and checked text that contains tags could be
    // rendered as rich text instead of shown literally.
    lblcontext->setTextFormat(Qt::PlainText);
    lblcontext->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblcontext->setToolTip(QStringLiteral("look ahead box"));

    auto button = [this](const char* name, const char* caption, const char* hint) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromUtf8(hint));
        // Push buttons in a QDialog are auto-default otherwise, and Enter in the edit field would
        // then click one of them.
        b->setAutoDefault(false);
        return b;
    };
    btnSkip = button("btnSkip", "無視(&I)", "表示されている単語を修正せずに次へ行く");
    btnskipall = button("btnskipall", "全て無視(&G)", "これ以降全ての単語のチェックを無視して終了する");
    btnAdd = button("btnAdd", "追加(&A)", "ユーザー辞書に追加登録する");
    btnchange = button("btnchange", "修正(&C)", "修正結果を反映させる");
    btncancel = button("btncancel", "キャンセル", "すべての修正結果を反映させずに終了する");

    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    for (QPushButton* b : {btnSkip, btnskipall, btnAdd, btnchange, btncancel})
        row->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(txtspell);
    layout->addWidget(lblcontext, 1);
    layout->addLayout(row);

    connect(btnSkip, &QPushButton::clicked, this, [this] { Speller.SkipWord(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { Speller.AddWord(); });
    connect(btnchange, &QPushButton::clicked, this, [this] { Speller.ChangeWord(); });
    // Accepting makes Execute return true, rejecting makes it return false. Esc and the title
    // bar's close button also reject, so they count as cancel.
    connect(btnskipall, &QPushButton::clicked, this, &QDialog::accept);
    connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The selection is set after the text because setText clears it; with the whole word selected,
// typing replaces it.
void TvelSpellerF::ShowWord(std::string_view word, std::string_view context) {
    txtspell->setText(FromBytes(word));
    txtspell->selectAll();
    txtspell->setFocus();
    lblcontext->setText(FromBytes(context));
}

// Encodes the edited word back to code page 932. Each call with unmappable characters reports them
// through OnLeftOut, so calling this twice for one word would count them twice. OnLeftOut may be
// unset, and nothing is reported then.
std::string TvelSpellerF::Correction() const {
    const QString t = txtspell->text();
    cp932::FromUtf16Result r = cp932::FromUtf16(
        std::u16string_view(reinterpret_cast<const char16_t*>(t.utf16()), std::size_t(t.size())));
    if (r.unmappable > 0 && OnLeftOut) OnLeftOut(r.unmappable);
    // A member of a local is not moved implicitly on return; without the move the bytes would be
    // copied.
    return std::move(r.bytes);
}

void TvelSpellerF::ClearCorrection() {
    txtspell->clear();
}

// Ends a running exec() with the same result as btnskipall, so Execute returns true.
void TvelSpellerF::CloseOk() {
    accept();
}

// Blocks in a modal loop until the dialog is accepted or rejected. The add button is set on each
// call, so its visibility never carries over from an earlier run.
bool TvelSpellerF::Execute(bool canAdd) {
    btnAdd->setVisible(canAdd);
    return exec() == QDialog::Accepted;
}

} // namespace kolm::dictionary
