// The options dialog's nine pages: their controls, captions and layout (the keyboard page is in
// KeyboardPage.cpp).
#include "PagesDlgOption.h"

#include "OptionText.h"

#include "SsEdit.h"
#include "UpDown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolm::options {

namespace {

// Builds the tab pages of the options dialog, except the keyboard one, and stores their controls
// in members for the rest of the class to fill and read. Each Build method creates a page widget,
// lays its controls out in it and appends it to Pages, so the order of the calls decides the tab
// indexes. No values are set here: FormShow does that later, and Connect adds the signals apart
// from those of the colour buttons. List positions and number ranges chosen here must agree with
// the code that fills them.
QLabel* Buddy(const char* caption, QWidget* field, QWidget* parent) {
    auto* l = new QLabel(U(caption), parent);
    l->setBuddy(field);
    return l;
}

QComboBox* List(QWidget* parent, const QStringList& items) {
    auto* c = new QComboBox(parent);
    c->addItems(items);
    return c;
}

// Both ends are included, so the row of a value is the value minus from: in Numbers(1, 16) the
// value 4 is at row 3. When from is above to, the list is empty.
QStringList Numbers(int from, int to) {
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString::number(i);
    return out;
}

} // namespace

void TPagesDlgOption::BuildBasic() {
    tabBasic = new QWidget;
    QWidget* p = tabBasic;
    auto* win = new QGroupBox(U("ウィンドウの位置とサイズ(&S)"), p);
    // Radio buttons with the same parent exclude each other, so making the group box the parent is
    // what ties these two together. FormShow therefore only checks the one that applies.
    radLastWin = new QRadioButton(U("前回終了時の位置とサイズを引き継ぐ"), win);
    radCurrWin = new QRadioButton(U("現在の位置とサイズを規定値とする"), win);
    auto* wl = new QVBoxLayout(win);
    wl->addWidget(radLastWin);
    wl->addWidget(radCurrWin);
    // The row is the stored FoldLine value. FoldLineChange tests for 0 (no wrapping) and 2 (wrap
    // at a given number of characters), so the items can't be reordered without changing it.
    cmbFoldLine =
        List(p, {U("折り返しをしない"), U("ウィンドウの右端で折り返す"), U("指定した文字数で折り返す")});
    edWrapPos = new TSsEdit(p);
    edWrapPos->EditOption().Length.MaxLength = 3;
    edWrapPos->setMaximumWidth(60);
    // The field is for digits, so the input method is kept out of it.
    edWrapPos->setAttribute(Qt::WA_InputMethodEnabled, false);
    chkIME = new QCheckBox(U("ファイルを開くときにIMEを自動的に起動する(&I)"), p);
    chkFreeCaret = new QCheckBox(U("フリーキャレットモードにする(&C)"), p);
    chkWordWrap = new QCheckBox(U("英文ワードラップをする(&W)"), p);
    chkJpnBanBreak = new QCheckBox(U("日本語禁則処理をする(&J)"), p);
    edBanHead = new QLineEdit(p);
    edBanEnd = new QLineEdit(p);
    auto* g = new QGridLayout(p);
    g->addWidget(win, 0, 0, 1, 4);
    g->addWidget(Buddy("折り返し方法(&F)：", cmbFoldLine, p), 1, 0);
    g->addWidget(cmbFoldLine, 1, 1);
    g->addWidget(Buddy("折り返す文字数(&N)：", edWrapPos, p), 1, 2);
    g->addWidget(edWrapPos, 1, 3);
    g->addWidget(chkIME, 2, 0, 1, 4);
    g->addWidget(chkFreeCaret, 3, 0, 1, 4);
    g->addWidget(chkWordWrap, 4, 0, 1, 2);
    g->addWidget(chkJpnBanBreak, 4, 2, 1, 2);
    g->addWidget(Buddy("行頭禁則文字(&B)：", edBanHead, p), 5, 0);
    g->addWidget(edBanHead, 5, 1, 1, 3);
    g->addWidget(Buddy("行末禁則文字(&E)：", edBanEnd, p), 6, 0);
    g->addWidget(edBanEnd, 6, 1, 1, 3);
    // The empty row below the last control takes all spare height, which keeps the controls
    // together at the top of the page.
    g->setRowStretch(7, 1);
    // addTab reparents the page to the tab widget, which then owns it with everything on it. The
    // tab's position doubles as the TOptionsPage value in ShowPage and HelpBtnClick, so pages must
    // be added in the order of that enum.
    Pages->addTab(p, U("基本"));
}

// Makes a right-aligned box for whole numbers of up to maxLength digits. It has no parent yet, so
// the caller must give it one, as spin and margin do, or nothing will own it.
TSsEdit* TPagesDlgOption::NumberBox(int maxLength) {
    auto* b = new TSsEdit;
    TSsEditOption& o = b->EditOption();
    o.EditStyle = esComma;
    o.Length.DecLength = 0;
    o.Length.MaxLength = maxLength;
    o.DoEmptyCheck = true;
    b->SetAlignment(taRightJustify);
    b->setAttribute(Qt::WA_InputMethodEnabled, false);
    b->setMaximumWidth(50);
    return b;
}

void TPagesDlgOption::BuildDisplay() {
    tabDisplay = new QWidget;
    QWidget* p = tabDisplay;
    chkCr = new QCheckBox(U("改行記号表示(&R)"), p);
    chkAnsiSpace = new QCheckBox(U("全角空白記号表示(&S)"), p);
    chkWrapLine = new QCheckBox(U("折り返し線表示(&W)"), p);
    chkRowNum = new QCheckBox(U("行番号表示(&L)"), p);
    chkColIndicate = new QCheckBox(U("ルーラ表示(&C)"), p);
    edQuoteStr = new QLineEdit(p);
    edQuoteStr->setMaximumWidth(80);
    chkDspQuote = new QCheckBox(U("引用行をカラー表示する(&U)"), p);
    chkDspTag = new QCheckBox(U("HTMLファイルのタグを着色する(&G)"), p);
    // Starting at 0 makes the row equal to the number of files, so FormShow uses HistoryNum as the
    // index without a shift.
    cmbHistory = List(p, Numbers(0, 16));
    chkAutoIndent = new QCheckBox(U("タブと半角空白をオートインデント(&I)"), p);
    chkAutoJpnIndent = new QCheckBox(U("全角空白もオートインデントする(&J)"), p);
    ssEditCharPich = NumberBox(2);
    ssEditRowPich = NumberBox(2);
    // The up-down control is tied to its box and carries the range, here 0 to 10. FormShow sets
    // the value through the control's SetPosition, not through the text of the box.
    updnCharPich = new TUpDown(ssEditCharPich, 0, 10, p);
    updnRowPich = new TUpDown(ssEditRowPich, 0, 20, p);
    auto* tab = new QGroupBox(U("タブ"), p);
    // This list starts at 1, so a tab size is stored one row below its value: size 8 is row 7.
    // FormShow subtracts the one.
    cmbTabSize = List(tab, Numbers(1, 16));
    chkSoftTab = new QCheckBox(U("タブの代わりに空白を挿入(&P)"), tab);
    chkTab = new QCheckBox(U("タブ記号表示(&T)"), tab);
    auto* tl = new QGridLayout(tab);
    tl->addWidget(Buddy("タブの桁数(&B)：", cmbTabSize, tab), 0, 0);
    tl->addWidget(cmbTabSize, 0, 1);
    tl->addWidget(chkSoftTab, 1, 0, 1, 2);
    tl->addWidget(chkTab, 2, 0, 1, 2);

    // Joins a number box and its up-down control without a gap, and adopts the box that NumberBox
    // left without a parent. The returned layout has no parent either; adding it to another layout
    // passes on the ownership.
    const auto spin = [p](TSsEdit* box, TUpDown* ud) {
        auto* h = new QHBoxLayout;
        h->setSpacing(0);
        box->setParent(p);
        h->addWidget(box);
        h->addWidget(ud);
        h->addStretch(1);
        return h;
    };
    auto* g = new QGridLayout(p);
    g->addWidget(chkCr, 0, 0);
    g->addWidget(chkAnsiSpace, 1, 0);
    g->addWidget(chkWrapLine, 2, 0);
    g->addWidget(chkRowNum, 3, 0);
    g->addWidget(chkColIndicate, 4, 0);
    auto* quote = new QHBoxLayout;
    quote->addWidget(Buddy("引用マーク(&Q)：", edQuoteStr, p));
    quote->addWidget(edQuoteStr);
    quote->addStretch(1);
    g->addLayout(quote, 5, 0);
    g->addWidget(chkDspQuote, 6, 0);
    g->addWidget(chkDspTag, 7, 0);
    auto* hist = new QHBoxLayout;
    hist->addWidget(Buddy("ファイル履歴を表示する数(&Y)：", cmbHistory, p));
    hist->addWidget(cmbHistory);
    hist->addStretch(1);
    g->addLayout(hist, 0, 1);
    g->addWidget(chkAutoIndent, 1, 1);
    g->addWidget(chkAutoJpnIndent, 2, 1);
    auto* pich = new QGridLayout;
    pich->addWidget(Buddy("文字間隔(&A)：", ssEditCharPich, p), 0, 0);
    pich->addLayout(spin(ssEditCharPich, updnCharPich), 0, 1);
    pich->addWidget(Buddy("行間隔(&O)：", ssEditRowPich, p), 1, 0);
    pich->addLayout(spin(ssEditRowPich, updnRowPich), 1, 1);
    // The right column lines up with the rows of the left one: the spacing fields span rows 3 and
    // 4, the tab group rows 5 to 7. Row 8 is thus the first free row and takes the stretch.
    g->addLayout(pich, 3, 1, 2, 1);
    g->addWidget(tab, 5, 1, 3, 1);
    g->setRowStretch(8, 1);
    Pages->addTab(p, U("表示"));
}

void TPagesDlgOption::BuildLink() {
    tabLink = new QWidget;
    chkDspUrl = new QCheckBox(U("URLとメールアドレスを色付き下線で強調表示(&D)"), tabLink);
    chkOpenUrl = new QCheckBox(U("URLをダブルクリックするとそのURLを開く(&U)"), tabLink);
    chkSendMail = new QCheckBox(U("メールアドレスをダブルクリックするとメールを作成(&M)"), tabLink);
    auto* l = new QVBoxLayout(tabLink);
    l->addWidget(chkDspUrl);
    // These two depend on the check box above, which DspUrlChange uses to enable them, so they are
    // indented by 20 pixels to show it.
    for (QCheckBox* c : {chkOpenUrl, chkSendMail}) {
        auto* h = new QHBoxLayout;
        h->addSpacing(20);
        h->addWidget(c);
        l->addLayout(h);
    }
    l->addStretch(1);
    Pages->addTab(tabLink, U("リンク"));
}

void TPagesDlgOption::BuildClipboard() {
    tabClipboard = new QWidget;
    QWidget* p = tabClipboard;
    chkClipHisOn = new QCheckBox(U("クリップボードを監視して履歴をとる(&R)"), p);
    // The rows run from 1 to 36, so the row is the number kept minus one, as for the tab size.
    cmbClipHisNum = List(p, Numbers(1, 36));
    // Unlike most captions this one is kept in a member, because ClipChange greys it together with
    // its list.
    lblClipHisNum = Buddy("保持する履歴の数(&N)：", cmbClipHisNum, p);
    chkClipMove = new QCheckBox(U("履歴から挿入したら、その文字列をリストの最上段に移動させる(&M)"), p);
    chkHisToClip = new QCheckBox(U("同時にクリップボードにデータを送る(&C)"), p);
    auto* g = new QGridLayout(p);
    g->addWidget(chkClipHisOn, 0, 0, 1, 3);
    // Column 0 holds nothing of its own below the first row, so its minimum width acts as the
    // indent of the dependent controls. The last check box gets 20 more through its own layout, as
    // it also depends on chkClipMove.
    g->setColumnMinimumWidth(0, 20);
    g->addWidget(lblClipHisNum, 1, 1);
    g->addWidget(cmbClipHisNum, 1, 2, Qt::AlignLeft);
    g->addWidget(chkClipMove, 2, 1, 1, 2);
    auto* h = new QHBoxLayout;
    h->addSpacing(20);
    h->addWidget(chkHisToClip);
    g->addLayout(h, 3, 1, 1, 2);
    g->setColumnStretch(2, 1);
    g->setRowStretch(4, 1);
    Pages->addTab(p, U("クリップボード"));
}

void TPagesDlgOption::BuildColor() {
    tabColor = new QWidget;
    QWidget* p = tabColor;
    auto* g = new QGridLayout(p);
    int row = 0;
    // Adds one row: an optional heading, the sample label, and one or two colour buttons. The
    // label is taken by reference to the pointer so that the member itself gets set, and row is
    // shared by the calls and moves on by one each time. Without backBtn there is no background
    // button, as those samples take the basic background.
    const auto sample = [&](QLabel*& label, const char* name, const QString& text, const char* textBtn,
                            const char* backBtn, const char* heading = nullptr) {
        label = new QLabel(text, p);
        // The names are set here because the constructor's table of object names doesn't list the
        // sample labels.
        label->setObjectName(QString::fromUtf8(name));
        label->setMinimumWidth(150);
        label->setMinimumHeight(22);
        label->setAlignment(Qt::AlignCenter);
        if (heading) g->addWidget(new QLabel(U(heading), p), row, 0);
        g->addWidget(label, row, 1);
        auto* t = new QPushButton(U(textBtn), p);
        // The lambda outlives this call, so it copies the label pointer rather than keeping a
        // reference to the parameter. The flag tells PickSampleColor which half of the pair to
        // change: false for the text, true for the background.
        connect(t, &QPushButton::clicked, this, [this, label] { PickSampleColor(label, false); });
        g->addWidget(t, row, 2);
        if (backBtn) {
            auto* b = new QPushButton(U(backBtn), p);
            connect(b, &QPushButton::clicked, this, [this, label] { PickSampleColor(label, true); });
            g->addWidget(b, row, 3);
        }
        ++row;
    };
    sample(lblColBasic, "lblColBasic", U("あいうABC"), "文字色(&F)", "背景色(&B)", "基本：");
    sample(lblColURL, "lblColURL", QStringLiteral("http://www.example.jp/"), "URLの文字色(&U)", nullptr);
    sample(lblColMail, "lblColMail", QStringLiteral("someone@example.jp"), "メールアドレスの文字色(&M)",
           nullptr);
    sample(lblColQuote, "lblColQuote", U("> 引用行"), "引用行の文字色(&Q)", nullptr);
    sample(lblColCr, "lblColCr", QStringLiteral("[EOF]"), "編集記号の色(&C)", nullptr);
    sample(lblColSelect, "lblColSelect", U("選択文字列"), "文字色(&S)", "背景色(&T)", "選択された状態：");
    sample(lblColLeftMgn, "lblColLeftMgn", QStringLiteral("12345:"), "文字色(&R)", "背景色(&L)", "行番号：");
    // The underline is put on the font because SetSample's style sheet sets only the two colours
    // and so leaves it in place.
    for (QLabel* l : {lblColURL, lblColMail}) {
        QFont f = l->font();
        f.setUnderline(true);
        l->setFont(f);
    }
    // After the seven samples row is 7, the first free row, so another sample moves the stretch
    // down by itself.
    g->setRowStretch(row, 1);
    g->setColumnStretch(4, 1);
    Pages->addTab(p, U("　色"));
}

void TPagesDlgOption::BuildFont() {
    tabFont = new QWidget;
    QWidget* p = tabFont;
    // Builds one font group and hands its controls back through references to the member pointers.
    // Name and size are read-only, so they change only through code: FormShow fills them and
    // PickFont replaces both at once.
    const auto group = [p](const char* title, QLineEdit*& name, QLineEdit*& size, QPushButton*& change,
                           const char* button) {
        auto* box = new QGroupBox(U(title), p);
        name = new QLineEdit(box);
        size = new QLineEdit(box);
        name->setReadOnly(true);
        size->setReadOnly(true);
        size->setMaximumWidth(50);
        change = new QPushButton(U(button), box);
        auto* g = new QGridLayout(box);
        g->addWidget(new QLabel(U("フォント名："), box), 0, 0);
        g->addWidget(name, 0, 1);
        g->addWidget(new QLabel(U("サイズ："), box), 0, 2);
        g->addWidget(size, 0, 3);
        g->addWidget(change, 0, 4);
        return box;
    };
    auto* l = new QVBoxLayout(p);
    l->addWidget(group("表示フォント", edDFName, edDFSize, btnDFChange, "変更(&C)..."));
    l->addWidget(group("印刷フォント", edPFName, edPFSize, btnPFChange, "変更(&P)..."));
    l->addStretch(1);
    Pages->addTab(p, U("フォント"));
}

// The path field and its browse button are used only with the fixed folder, and FolderChange
// enables them to match. The radio buttons share the group box as parent, so picking one clears
// the other.
void TPagesDlgOption::BuildFolder() {
    tabFolder = new QWidget;
    QWidget* p = tabFolder;
    auto* box = new QGroupBox(U("開く/保存フォルダの初期値(&F)"), p);
    radLastFolder = new QRadioButton(U("前回開いたフォルダを記憶して引き継ぐ"), box);
    radFixedFolder = new QRadioButton(U("常に指定したフォルダを規定値とする"), box);
    edFolder = new QLineEdit(box);
    btnFolder = new QPushButton(U("参照(&R)..."), box);
    auto* g = new QGridLayout(box);
    g->addWidget(radLastFolder, 0, 0, 1, 3);
    g->addWidget(radFixedFolder, 1, 0, 1, 3);
    g->addWidget(Buddy("規定のフォルダ：", edFolder, box), 2, 0);
    g->addWidget(edFolder, 2, 1);
    g->addWidget(btnFolder, 2, 2);
    auto* l = new QVBoxLayout(p);
    l->addWidget(box);
    l->addStretch(1);
    Pages->addTab(p, U("フォルダ"));
}

void TPagesDlgOption::BuildPrint() {
    tabPrint = new QWidget;
    QWidget* p = tabPrint;
    auto* margins = new QGroupBox(U("余白"), p);
    auto* mg = new QGridLayout(margins);
    // Places a margin field in two grid columns, the caption in col and the box with its up-down
    // control in col + 1. For the right margin, row 1 and col 2, the box lands in column 3, which
    // leaves column 4 for the unit. The limit of three digits matches the range of 0 to 999.
    const auto margin = [&](TSsEdit*& box, TUpDown*& ud, const char* caption, int row, int col) {
        box = NumberBox(3);
        box->setParent(margins);
        ud = new TUpDown(box, 0, 999, margins);
        mg->addWidget(Buddy(caption, box, margins), row, col);
        auto* h = new QHBoxLayout;
        h->setSpacing(0);
        h->addWidget(box);
        h->addWidget(ud);
        mg->addLayout(h, row, col + 1);
    };
    margin(ssEditTop, updnTop, "上(&T)：", 0, 0);
    margin(ssEditBottom, updnBottom, "下(&B)：", 1, 0);
    margin(ssEditLeft, updnLeft, "左(&L)：", 0, 2);
    margin(ssEditRight, updnRight, "右(&R)：", 1, 2);
    mg->addWidget(new QLabel(QStringLiteral("mm"), margins), 1, 4);
    mg->setColumnStretch(5, 1);
    mg->setColumnStretch(5, 1);
    ssEditLine = NumberBox(2);
    ssEditLine->setParent(p);
    updnLine = new TUpDown(ssEditLine, 0, 30, p);
    chkLineNumber = new QCheckBox(U("（論理）行番号を印刷する(&N)"), p);
    edHeader = new QLineEdit(p);
    edFooter = new QLineEdit(p);
    // Header and footer share the list, whose row is the stored alignment: 0 for none, then left,
    // centre and right up to 3. FormShow clamps to these same limits.
    const QStringList aligns = {U("なし"), U("左"), U("中央"), U("右")};
    cmbHeaderAlign = List(p, aligns);
    cmbFooterAlign = List(p, aligns);
    spbHeaderHint = new QToolButton(p);
    spbHeaderHint->setText(QStringLiteral("?"));
    spbHeaderHint->setToolTip(U("ヘッダとフッタのキーワード"));
    auto* g = new QGridLayout(p);
    g->addWidget(margins, 0, 0, 1, 4);
    auto* line = new QHBoxLayout;
    line->setSpacing(0);
    line->addWidget(Buddy("印刷時の行間隔(&L)：", ssEditLine, p));
    line->addWidget(ssEditLine);
    line->addWidget(updnLine);
    line->addStretch(1);
    g->addLayout(line, 1, 0, 1, 4);
    g->addWidget(chkLineNumber, 2, 0, 1, 4);
    g->addWidget(Buddy("ヘッダ(&E)：", edHeader, p), 3, 0);
    g->addWidget(edHeader, 3, 1);
    g->addWidget(cmbHeaderAlign, 3, 2);
    g->addWidget(spbHeaderHint, 3, 3);
    g->addWidget(Buddy("フッタ(&F)： ", edFooter, p), 4, 0);
    g->addWidget(edFooter, 4, 1);
    g->addWidget(cmbFooterAlign, 4, 2);
    g->setRowStretch(5, 1);
    Pages->addTab(p, U("印刷"));
}

} // namespace kolm::options
