// The options dialog: its pages, the filling, the dependencies between controls, the buttons, the
// checks of leaving a field and of OK.
#include "PagesDlgOption.h"

#include "HotKeyEdit.h"
#include "OptionDialogs.h"
#include "SsEdit.h"
#include "UpDown.h"

#include <cp932/Convert.h>
#include <editor/Colors.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kolm::options {

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QString FromCp932(const std::string& bytes) {
    return QString::fromStdU16String(cp932::ToUtf16(bytes));
}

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

QStringList Numbers(int from, int to) {
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString::number(i);
    return out;
}

} // namespace

TPagesDlgOption::TPagesDlgOption(const TOptionValues& values, TOptionsHooks hooks, QWidget* parent)
    : QDialog(parent), FValues(values), FHooks(std::move(hooks)) {
    setObjectName(QStringLiteral("PagesDlgOption"));
    setWindowTitle(U("KolmEditor のオプション"));
    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("PageControl1"));
    // A page tab takes the focus when clicked, so leaving a field for it runs the field's check.
    Pages->tabBar()->setFocusPolicy(Qt::StrongFocus);
    BuildBasic();
    BuildDisplay();
    BuildLink();
    BuildClipboard();
    BuildColor();
    BuildFont();
    BuildFolder();
    BuildPrint();
    BuildKeyboard();

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    CancelBtn = new QPushButton(U("キャンセル"), this);
    HelpBtn = new QPushButton(U("ヘルプ(&H)"), this);
    OKBtn->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {OKBtn, CancelBtn, HelpBtn}) {
        b->setMinimumWidth(75);
        buttons->addWidget(b);
    }
    auto* l = new QVBoxLayout(this);
    l->addWidget(Pages, 1);
    l->addLayout(buttons);
    setMinimumSize(487, 304);

    // Named as the settings and the help book call them.
    const std::pair<QWidget*, const char*> named[] = {
        {OKBtn, "OKBtn"},
        {CancelBtn, "CancelBtn"},
        {HelpBtn, "HelpBtn"},
        {tabBasic, "tabBasic"},
        {tabDisplay, "tabDisplay"},
        {tabLink, "tabLink"},
        {tabClipboard, "tabClipboard"},
        {tabColor, "tabColor"},
        {tabFont, "tabFont"},
        {tabFolder, "tabFolder"},
        {tabPrint, "tabPrint"},
        {tabKeyboard, "tabKeyboard"},
        {radLastWin, "radLastWin"},
        {radCurrWin, "radCurrWin"},
        {cmbFoldLine, "cmbFoldLine"},
        {edWrapPos, "edWrapPos"},
        {chkIME, "chkIME"},
        {chkFreeCaret, "chkFreeCaret"},
        {chkWordWrap, "chkWordWrap"},
        {chkJpnBanBreak, "chkJpnBanBreak"},
        {edBanHead, "edBanHead"},
        {edBanEnd, "edBanEnd"},
        {chkCr, "chkCr"},
        {chkAnsiSpace, "chkAnsiSpace"},
        {chkWrapLine, "chkWrapLine"},
        {chkRowNum, "chkRowNum"},
        {chkColIndicate, "chkColIndicate"},
        {chkDspQuote, "chkDspQuote"},
        {chkDspTag, "chkDspTag"},
        {chkAutoIndent, "chkAutoIndent"},
        {chkAutoJpnIndent, "chkAutoJpnIndent"},
        {chkSoftTab, "chkSoftTab"},
        {chkTab, "chkTab"},
        {edQuoteStr, "edQuoteStr"},
        {cmbHistory, "cmbHistory"},
        {cmbTabSize, "cmbTabSize"},
        {ssEditCharPich, "ssEditCharPich"},
        {ssEditRowPich, "ssEditRowPich"},
        {updnCharPich, "updnCharPich"},
        {updnRowPich, "updnRowPich"},
        {chkDspUrl, "chkDspUrl"},
        {chkOpenUrl, "chkOpenUrl"},
        {chkSendMail, "chkSendMail"},
        {chkClipHisOn, "chkClipHisOn"},
        {chkClipMove, "chkClipMove"},
        {chkHisToClip, "chkHisToClip"},
        {cmbClipHisNum, "cmbClipHisNum"},
        {edDFName, "edDFName"},
        {edDFSize, "edDFSize"},
        {edPFName, "edPFName"},
        {edPFSize, "edPFSize"},
        {btnDFChange, "btnDFChange"},
        {btnPFChange, "btnPFChange"},
        {radLastFolder, "radLastFolder"},
        {radFixedFolder, "radFixedFolder"},
        {edFolder, "edFolder"},
        {btnFolder, "btnFolder"},
        {ssEditTop, "ssEditTop"},
        {ssEditBottom, "ssEditBottom"},
        {ssEditLeft, "ssEditLeft"},
        {ssEditRight, "ssEditRight"},
        {ssEditLine, "ssEditLine"},
        {updnTop, "updnTop"},
        {updnBottom, "updnBottom"},
        {updnLeft, "updnLeft"},
        {updnRight, "updnRight"},
        {updnLine, "updnLine"},
        {chkLineNumber, "chkLineNumber"},
        {edHeader, "edHeader"},
        {edFooter, "edFooter"},
        {cmbHeaderAlign, "cmbHeaderAlign"},
        {cmbFooterAlign, "cmbFooterAlign"},
        {spbHeaderHint, "spbHeaderHint"},
        {listGroup, "listGroup"},
        {listCommand, "listCommand"},
        {hotNewKey, "hotNewKey"},
        {edCurrKey, "edCurrKey"},
        {btnAssignKey, "btnAssignKey"},
        {btnDeleteKey, "btnDeleteKey"},
        {memoHint, "memoHint"},
    };
    for (const auto& [w, name] : named)
        w->setObjectName(QString::fromLatin1(name));
    Connect();
    SetupLeaveChecks();
    FormShow();
    Pages->setCurrentWidget(tabBasic);
}

// ---- Pages ----

void TPagesDlgOption::BuildBasic() {
    tabBasic = new QWidget;
    QWidget* p = tabBasic;
    auto* win = new QGroupBox(U("ウィンドウの位置とサイズ(&S)"), p);
    radLastWin = new QRadioButton(U("前回終了時の位置とサイズを引き継ぐ"), win);
    radCurrWin = new QRadioButton(U("現在の位置とサイズを規定値とする"), win);
    auto* wl = new QVBoxLayout(win);
    wl->addWidget(radLastWin);
    wl->addWidget(radCurrWin);
    cmbFoldLine =
        List(p, {U("折り返しをしない"), U("ウィンドウの右端で折り返す"), U("指定した文字数で折り返す")});
    edWrapPos = new TSsEdit(p);
    edWrapPos->EditOption().Length.MaxLength = 3;
    edWrapPos->setMaximumWidth(60);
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
    g->setRowStretch(7, 1);
    Pages->addTab(p, U("基本"));
}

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
    cmbHistory = List(p, Numbers(0, 16));
    chkAutoIndent = new QCheckBox(U("タブと半角空白をオートインデント(&I)"), p);
    chkAutoJpnIndent = new QCheckBox(U("全角空白もオートインデントする(&J)"), p);
    ssEditCharPich = NumberBox(2);
    ssEditRowPich = NumberBox(2);
    updnCharPich = new TUpDown(ssEditCharPich, 0, 10, p);
    updnRowPich = new TUpDown(ssEditRowPich, 0, 20, p);
    auto* tab = new QGroupBox(U("タブ"), p);
    cmbTabSize = List(tab, Numbers(1, 16));
    chkSoftTab = new QCheckBox(U("タブの代わりに空白を挿入(&P)"), tab);
    chkTab = new QCheckBox(U("タブ記号表示(&T)"), tab);
    auto* tl = new QGridLayout(tab);
    tl->addWidget(Buddy("タブの桁数(&B)：", cmbTabSize, tab), 0, 0);
    tl->addWidget(cmbTabSize, 0, 1);
    tl->addWidget(chkSoftTab, 1, 0, 1, 2);
    tl->addWidget(chkTab, 2, 0, 1, 2);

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
    cmbClipHisNum = List(p, Numbers(1, 36));
    lblClipHisNum = Buddy("保持する履歴の数(&N)：", cmbClipHisNum, p);
    chkClipMove = new QCheckBox(U("履歴から挿入したら、その文字列をリストの最上段に移動させる(&M)"), p);
    chkHisToClip = new QCheckBox(U("同時にクリップボードにデータを送る(&C)"), p);
    auto* g = new QGridLayout(p);
    g->addWidget(chkClipHisOn, 0, 0, 1, 3);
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
    const auto sample = [&](QLabel*& label, const char* name, const QString& text, const char* textBtn,
                            const char* backBtn, const char* heading = nullptr) {
        label = new QLabel(text, p);
        label->setObjectName(QString::fromUtf8(name));
        label->setMinimumWidth(150);
        label->setMinimumHeight(22);
        label->setAlignment(Qt::AlignCenter);
        if (heading) g->addWidget(new QLabel(U(heading), p), row, 0);
        g->addWidget(label, row, 1);
        auto* t = new QPushButton(U(textBtn), p);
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
    for (QLabel* l : {lblColURL, lblColMail}) {
        QFont f = l->font();
        f.setUnderline(true);
        l->setFont(f);
    }
    g->setRowStretch(row, 1);
    g->setColumnStretch(4, 1);
    Pages->addTab(p, U("　色"));
}

void TPagesDlgOption::BuildFont() {
    tabFont = new QWidget;
    QWidget* p = tabFont;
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

// ---- Filling ----

void TPagesDlgOption::FormShow() {
    const TOptionValues& v = FValues;
    // 1.
    cmbFoldLine->setCurrentIndex(std::clamp(v.FoldLine, 0, 2));
    edWrapPos->setText(QString::number(v.WrapPos));
    FoldLineChange(false);
    edDFName->setText(QString::fromStdString(v.DisplayName));
    edDFSize->setText(QString::number(v.DisplaySize));
    updnCharPich->SetPosition(v.CharPich);
    updnRowPich->SetPosition(v.RowPich);
    // Stored values beyond a list show as its nearest item.
    cmbTabSize->setCurrentIndex(std::clamp(v.TabSize, 1, 16) - 1);
    chkSoftTab->setChecked(v.SoftTab);
    // 2.
    SetSample(lblColBasic, {v.FontColor, v.Color});
    SetSample(lblColURL, {v.ColURL, v.Color});
    SetSample(lblColMail, {v.ColMail, v.Color});
    SetSample(lblColQuote, {v.ColQuote, v.Color});
    SetSample(lblColCr, {v.ColCr, v.Color});
    SetSample(lblColSelect, {v.ColSelText, v.ColSelBrush});
    SetSample(lblColLeftMgn, {v.ColRowNo, v.ColLeftMgn});
    // 3.
    chkDspUrl->setChecked(v.DspURL);
    chkOpenUrl->setChecked(v.OpenURL);
    chkSendMail->setChecked(v.SendMail);
    edQuoteStr->setText(FromCp932(v.QuoteStr));
    chkDspQuote->setChecked(v.DspQuote);
    chkDspTag->setChecked(v.DspTag);
    (v.LastFolderRem ? radLastFolder : radFixedFolder)->setChecked(true);
    edFolder->setText(QString::fromStdString(v.DefaultFolder));
    cmbHistory->setCurrentIndex(std::clamp(v.HistoryNum, 0, 16));
    FillKeyboard();
    chkClipHisOn->setChecked(v.ClipHisOn);
    cmbClipHisNum->setCurrentIndex(std::clamp(v.ClipHisNum, 1, 36) - 1);
    chkClipMove->setChecked(v.ClipMove);
    chkHisToClip->setChecked(v.HisToClip);
    // 4.
    chkCr->setChecked(v.Cr);
    chkTab->setChecked(v.Tab);
    chkAnsiSpace->setChecked(v.AnsiSpace);
    chkWrapLine->setChecked(v.WrapLine);
    chkRowNum->setChecked(v.RowNum);
    chkColIndicate->setChecked(v.ColIndicate);
    chkWordWrap->setChecked(v.WordWrap);
    chkFreeCaret->setChecked(v.FreeCaret);
    chkJpnBanBreak->setChecked(v.JpnBanBreak);
    edBanHead->setText(FromCp932(v.BanHead));
    edBanEnd->setText(FromCp932(v.BanEnd));
    chkAutoIndent->setChecked(v.AutoIndent);
    chkAutoJpnIndent->setChecked(v.AutoJpnIndent);
    (v.RemLastWin ? radLastWin : radCurrWin)->setChecked(true);
    chkIME->setChecked(v.IME);
    edPFName->setText(QString::fromStdString(v.PrintName));
    edPFSize->setText(QString::number(v.PrintSize));
    updnTop->SetPosition(v.TopMargin);
    updnBottom->SetPosition(v.BottomMargin);
    updnLeft->SetPosition(v.LeftMargin);
    updnRight->SetPosition(v.RightMargin);
    updnLine->SetPosition(v.LineMargin);
    chkLineNumber->setChecked(v.LineNumber);
    edHeader->setText(FromCp932(v.Header));
    cmbHeaderAlign->setCurrentIndex(std::clamp(v.HeaderAlign, 0, 3));
    edFooter->setText(FromCp932(v.Footer));
    cmbFooterAlign->setCurrentIndex(std::clamp(v.FooterAlign, 0, 3));
    // The dependencies hold for the filled values too.
    BanBreakChange();
    AutoIndentChange();
    SoftTabChange();
    DspUrlChange();
    ClipChange();
    FolderChange();
}

// ---- Dependencies ----

void TPagesDlgOption::Connect() {
    connect(cmbFoldLine, qOverload<int>(&QComboBox::activated), this, [this] { FoldLineChange(true); });
    connect(chkJpnBanBreak, &QCheckBox::toggled, this, [this] { BanBreakChange(); });
    connect(chkAutoIndent, &QCheckBox::toggled, this, [this] { AutoIndentChange(); });
    connect(chkSoftTab, &QCheckBox::toggled, this, [this] { SoftTabChange(); });
    connect(chkDspUrl, &QCheckBox::toggled, this, [this] { DspUrlChange(); });
    connect(chkClipHisOn, &QCheckBox::toggled, this, [this] { ClipChange(); });
    connect(chkClipMove, &QCheckBox::toggled, this, [this] { ClipChange(); });
    connect(radFixedFolder, &QRadioButton::toggled, this, [this] { FolderChange(); });
    connect(btnDFChange, &QPushButton::clicked, this, [this] { PickFont(true); });
    connect(btnPFChange, &QPushButton::clicked, this, [this] { PickFont(false); });
    connect(btnFolder, &QPushButton::clicked, this, [this] { PickFolder(); });
    connect(spbHeaderHint, &QToolButton::clicked, this,
            [this] { FHooks.Boxes->Information(this, HeaderHintText()); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
}

void TPagesDlgOption::FoldLineChange(bool picked) {
    const int mode = cmbFoldLine->currentIndex();
    chkWordWrap->setEnabled(mode != 0);
    chkJpnBanBreak->setEnabled(mode != 0);
    edWrapPos->setEnabled(mode == 2);
    if (picked) {
        const bool ban = mode != 0 && chkJpnBanBreak->isChecked();
        edBanHead->setEnabled(ban);
        edBanEnd->setEnabled(ban);
    }
}

void TPagesDlgOption::BanBreakChange() {
    edBanHead->setEnabled(chkJpnBanBreak->isChecked());
    edBanEnd->setEnabled(chkJpnBanBreak->isChecked());
}

void TPagesDlgOption::AutoIndentChange() {
    if (!chkAutoIndent->isChecked()) chkAutoJpnIndent->setChecked(false);
    chkAutoJpnIndent->setEnabled(chkAutoIndent->isChecked());
}

void TPagesDlgOption::SoftTabChange() {
    chkTab->setEnabled(!chkSoftTab->isChecked());
}

void TPagesDlgOption::DspUrlChange() {
    chkOpenUrl->setEnabled(chkDspUrl->isChecked());
    chkSendMail->setEnabled(chkDspUrl->isChecked());
}

void TPagesDlgOption::ClipChange() {
    const bool on = chkClipHisOn->isChecked();
    lblClipHisNum->setEnabled(on);
    cmbClipHisNum->setEnabled(on);
    chkClipMove->setEnabled(on);
    chkHisToClip->setEnabled(on && chkClipMove->isChecked());
}

void TPagesDlgOption::FolderChange() {
    edFolder->setEnabled(radFixedFolder->isChecked());
    btnFolder->setEnabled(radFixedFolder->isChecked());
}

// ---- Buttons ----

void TPagesDlgOption::SetSample(QLabel* label, TSample colors) {
    FSamples[label] = colors;
    const QPalette pal = palette();
    label->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background-color: %2; }")
            .arg(ResolveColor(colors.Text, pal).name(), ResolveColor(colors.Back, pal).name()));
}

void TPagesDlgOption::PickSampleColor(QLabel* label, bool back) {
    TSample s = FSamples[label];
    const std::optional<TColor> c = FHooks.Pickers->PickColor(this, back ? s.Back : s.Text);
    if (!c) return;
    (back ? s.Back : s.Text) = *c;
    SetSample(label, s);
    // The basic background is the background of the samples drawn on the editor's background.
    if (back && label == lblColBasic)
        for (QLabel* l : {lblColURL, lblColMail, lblColQuote, lblColCr})
            SetSample(l, {FSamples[l].Text, *c});
}

void TPagesDlgOption::PickFont(bool display) {
    QLineEdit* name = display ? edDFName : edPFName;
    QLineEdit* size = display ? edDFSize : edPFSize;
    QFont current(name->text());
    current.setPointSize(std::max(1, size->text().toInt()));
    const std::optional<QFont> f = FHooks.Pickers->PickFont(this, current, display);
    if (!f) return;
    name->setText(f->family());
    size->setText(QString::number(f->pointSize()));
}

void TPagesDlgOption::PickFolder() {
    const std::optional<QString> folder =
        FHooks.Pickers->PickFolder(this, U("フォルダを指定してください"), edFolder->text());
    // A cancelled browser leaves the folder as it was.
    if (folder && !folder->isEmpty()) edFolder->setText(*folder);
}

QString TPagesDlgOption::HeaderHintText() {
    return U("ヘッダ と フッタ には以下の キーワード が利用できます。\n\n"
             "　%p\tページ番号\n"
             "　%f\tパス付きファイル名\n"
             "　%F\tパス無しファイル名\n"
             "　%y\t年\n"
             "　%m\t月\n"
             "　%d\t日\n"
             "　%t\t時間");
}

int TPagesDlgOption::HelpContext(TOptionsPage page) {
    static const int contexts[] = {25, 21, 41, 52, 45, 26, 27, 28, 35};
    return contexts[int(page)];
}

void TPagesDlgOption::HelpBtnClick() {
    if (FHooks.ShowHelpContext) FHooks.ShowHelpContext(HelpContext(TOptionsPage(Pages->currentIndex())));
}

void TPagesDlgOption::ShowPage(TOptionsPage page) {
    Pages->setCurrentIndex(int(page));
}

// ---- Checks of leaving a field ----

void TPagesDlgOption::SetupLeaveChecks() {
    const auto notCancel = [this](QWidget* next) { return next != CancelBtn; };
    edWrapPos->OnExit = [this](TSsEdit* b) { return WrapPosExit(b); };
    edWrapPos->ChecksFocusTo = notCancel;
    for (TSsEdit* b : {edWrapPos, ssEditCharPich, ssEditRowPich, ssEditTop, ssEditBottom, ssEditLeft,
                       ssEditRight, ssEditLine}) {
        if (b != edWrapPos) b->OnExit = [this](TSsEdit* box) { return RangeExit(box); };
        b->OnInvalid = [this](TSsEdit* box, const QString& msg) {
            FHooks.Boxes->Beep();
            Reject(box, msg);
        };
        b->ChecksFocusTo = notCancel;
    }
    // A press that a refused leave kept from taking the focus does nothing else either.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

bool TPagesDlgOption::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress && FRejectedNext && watched == FRejectedNext) {
        FRejectedNext = nullptr;
        return true;
    }
    if (watched == edCurrKey) {
        if (e->type() == QEvent::MouseButtonRelease)
            edCurrKeyClick();
        else if (e->type() == QEvent::FocusOut)
            edCurrKeyExit(QApplication::focusWidget());
    }
    return QDialog::eventFilter(watched, e);
}

void TPagesDlgOption::Reject(QWidget* field, const QString& message) {
    FRejectedNext = QApplication::focusWidget() != field ? QApplication::focusWidget() : nullptr;
    ShowField(field);
    FHooks.Boxes->Warning(this, message);
}

void TPagesDlgOption::ShowField(QWidget* field) {
    for (QWidget* w = field; w; w = w->parentWidget())
        if (Pages->indexOf(w) >= 0) Pages->setCurrentWidget(w);
    field->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(field)) e->selectAll();
}

namespace {

// The whole number of a field, when its text is one.
std::optional<int> WholeNumber(const QString& text) {
    bool ok = false;
    const QString t = text.trimmed();
    const int v = t.toInt(&ok);
    if (!ok || t.isEmpty()) return std::nullopt;
    return v;
}

QString WrapPosMessage(const QString& text) {
    if (text.trimmed().isEmpty()) return QString::fromUtf8("折り返し文字数を指定してください。");
    const std::optional<int> v = WholeNumber(text);
    if (!v || *v < 1)
        return QString::fromUtf8("適切な値が入力されませんでした。\r\n\r\n# 半角数字 # を入力してください。");
    return QString();
}

QString RangeMessage(int v, int max) {
    if (v < 0) return QString::fromUtf8("マイナスの数値は入力できません。");
    if (v > max) return QString::fromUtf8("%1 以下の数値にしてください。").arg(max);
    return QString();
}

} // namespace

bool TPagesDlgOption::WrapPosExit(TSsEdit* box) {
    const QString msg = WrapPosMessage(box->text());
    if (msg.isEmpty()) return true;
    FHooks.Boxes->Beep();
    Reject(box, msg);
    return false;
}

bool TPagesDlgOption::RangeExit(TSsEdit* box) {
    const std::optional<int> v = WholeNumber(box->PlainText());
    // Text that is no number is the box's own check.
    if (!v) return true;
    const int max = box == ssEditCharPich ? 10 : box == ssEditRowPich ? 20 : box == ssEditLine ? 30 : 999;
    const QString msg = RangeMessage(*v, max);
    if (msg.isEmpty()) return true;
    FHooks.Boxes->Beep();
    Reject(box, msg);
    return false;
}

// ---- OK ----

std::optional<TOptionValues> TPagesDlgOption::CheckedValues() {
    const auto refuse = [this](QWidget* field, const QString& msg) {
        FHooks.Boxes->Beep();
        FRejectedNext = nullptr;
        ShowField(field);
        FHooks.Boxes->Warning(this, msg);
        return std::nullopt;
    };
    TOptionValues v = FValues;
    v.FoldLine = cmbFoldLine->currentIndex();
    if (edWrapPos->isEnabled()) {
        const QString msg = WrapPosMessage(edWrapPos->text());
        if (!msg.isEmpty()) return refuse(edWrapPos, msg);
        if (const TSsCheck c = CheckAndFormat(edWrapPos->text(), edWrapPos->EditOption(), QDateTime()); !c.Ok)
            return refuse(edWrapPos, c.Message);
        v.WrapPos = *WholeNumber(edWrapPos->text());
    } else if (const std::optional<int> w = WholeNumber(edWrapPos->PlainText()); w && *w >= 1) {
        v.WrapPos = *w;
    }
    struct TBox {
        TSsEdit* Box;
        int Max;
        int* Field;
    };
    const TBox boxes[] = {{ssEditCharPich, 10, &v.CharPich}, {ssEditRowPich, 20, &v.RowPich},
                          {ssEditTop, 999, &v.TopMargin},    {ssEditBottom, 999, &v.BottomMargin},
                          {ssEditLeft, 999, &v.LeftMargin},  {ssEditRight, 999, &v.RightMargin},
                          {ssEditLine, 30, &v.LineMargin}};
    for (const TBox& b : boxes) {
        const QString plain = b.Box->PlainText();
        const TSsCheck c = CheckAndFormat(plain, b.Box->EditOption(), QDateTime::currentDateTime());
        if (!c.Ok) return refuse(b.Box, c.Message);
        const std::optional<int> n = WholeNumber(plain);
        if (!n) return refuse(b.Box, QString::fromUtf8("入力値 %1 は，数値として認識できません").arg(plain));
        const QString range = RangeMessage(*n, b.Max);
        if (!range.isEmpty()) return refuse(b.Box, range);
        *b.Field = *n;
    }
    struct TText {
        QLineEdit* Edit;
        const char* Label;
        std::string* Field;
    };
    const TText texts[] = {{edBanHead, "行頭禁則文字", &v.BanHead},
                           {edBanEnd, "行末禁則文字", &v.BanEnd},
                           {edQuoteStr, "引用マーク", &v.QuoteStr},
                           {edHeader, "ヘッダ", &v.Header},
                           {edFooter, "フッタ", &v.Footer}};
    for (const TText& t : texts) {
        const cp932::FromUtf16Result r = cp932::FromUtf16(t.Edit->text().toStdU16String());
        if (r.unmappable)
            return refuse(t.Edit, QString::fromUtf8("%1 に Shift_JIS で表せない文字が含まれています。")
                                      .arg(QString::fromUtf8(t.Label)));
        *t.Field = r.bytes;
    }

    v.RemLastWin = radLastWin->isChecked();
    v.IME = chkIME->isChecked();
    v.FreeCaret = chkFreeCaret->isChecked();
    v.WordWrap = chkWordWrap->isChecked();
    v.JpnBanBreak = chkJpnBanBreak->isChecked();
    v.Cr = chkCr->isChecked();
    v.AnsiSpace = chkAnsiSpace->isChecked();
    v.WrapLine = chkWrapLine->isChecked();
    v.RowNum = chkRowNum->isChecked();
    v.ColIndicate = chkColIndicate->isChecked();
    v.DspQuote = chkDspQuote->isChecked();
    v.DspTag = chkDspTag->isChecked();
    v.HistoryNum = cmbHistory->currentIndex();
    v.AutoIndent = chkAutoIndent->isChecked();
    v.AutoJpnIndent = chkAutoJpnIndent->isChecked();
    v.TabSize = cmbTabSize->currentIndex() + 1;
    v.SoftTab = chkSoftTab->isChecked();
    v.Tab = chkTab->isChecked();
    v.DspURL = chkDspUrl->isChecked();
    v.OpenURL = chkOpenUrl->isChecked();
    v.SendMail = chkSendMail->isChecked();
    v.ClipHisOn = chkClipHisOn->isChecked();
    v.ClipHisNum = cmbClipHisNum->currentIndex() + 1;
    v.ClipMove = chkClipMove->isChecked();
    v.HisToClip = chkHisToClip->isChecked();
    v.FontColor = FSamples[lblColBasic].Text;
    v.Color = FSamples[lblColBasic].Back;
    v.ColURL = FSamples[lblColURL].Text;
    v.ColMail = FSamples[lblColMail].Text;
    v.ColQuote = FSamples[lblColQuote].Text;
    v.ColCr = FSamples[lblColCr].Text;
    v.ColSelText = FSamples[lblColSelect].Text;
    v.ColSelBrush = FSamples[lblColSelect].Back;
    v.ColRowNo = FSamples[lblColLeftMgn].Text;
    v.ColLeftMgn = FSamples[lblColLeftMgn].Back;
    v.DisplayName = edDFName->text().toStdString();
    v.DisplaySize = std::max(1, edDFSize->text().toInt());
    v.PrintName = edPFName->text().toStdString();
    v.PrintSize = std::max(1, edPFSize->text().toInt());
    v.LastFolderRem = radLastFolder->isChecked();
    if (!v.LastFolderRem) v.DefaultFolder = edFolder->text().toStdString();
    v.LineNumber = chkLineNumber->isChecked();
    v.HeaderAlign = cmbHeaderAlign->currentIndex();
    v.FooterAlign = cmbFooterAlign->currentIndex();
    return v;
}

void TPagesDlgOption::OKBtnClick() {
    const std::optional<TOptionValues> v = CheckedValues();
    if (!v) return;
    if (FHooks.Apply) FHooks.Apply(*v);
    accept();
}

} // namespace kolm::options
