// The options dialog: its construction, the filling, the dependencies between controls and the
// buttons. The pages are built in OptionPages.cpp, the checks are in OptionChecks.cpp.
#include "PagesDlgOption.h"

#include "HotKeyEdit.h"
#include "OptionDialogs.h"
#include "OptionText.h"
#include "SsEdit.h"
#include "UpDown.h"

#include <cp932/Convert.h>
#include <editor/Colors.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kolm::options {

// Puts the options dialog together, fills it from its own copy of the values and keeps dependent
// controls in step. The order in the constructor matters: the Build methods create the widgets,
// then these are named and connected, and only then does FormShow fill them. FormShow also runs
// the handlers that later answer the user's clicks, so the first display follows the dependencies
// too. The colours behind the sample labels are kept in FSamples, since a label shows only their
// resolved form. Pickers, messages and help are reached through FHooks, and a cancelled picker
// changes nothing.
TPagesDlgOption::TPagesDlgOption(const TOptionValues& values, TOptionsHooks hooks, QWidget* parent)
    : QDialog(parent), FValues(values), FHooks(std::move(hooks)) {
    setObjectName(QStringLiteral("PagesDlgOption"));
    setWindowTitle(U("KolmEditor のオプション"));
    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("PageControl1"));
    // A page tab takes the focus when clicked, so leaving a field for it runs the field's check.
    Pages->tabBar()->setFocusPolicy(Qt::StrongFocus);
    // The calls follow the tab order. ShowPage and HelpContext convert between tab index and
    // TOptionsPage by a plain cast, so moving a call here also means changing the enum and the
    // table of help contexts.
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
    // As the default button, OK is also triggered by Enter when the focused control doesn't use
    // the key itself.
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
    // Every pointer in the table is dereferenced, so all pages must be built by now. A new control
    // needs its row here to get an object name.
    for (const auto& [w, name] : named)
        w->setObjectName(QString::fromLatin1(name));
    // Connected before the filling, so a check box that changes during FormShow already runs its
    // handler. The handlers must therefore cope with a dialog that is only partly filled.
    Connect();
    SetupLeaveChecks();
    FormShow();
    Pages->setCurrentWidget(tabBasic);
}

// ---- Filling ----

void TPagesDlgOption::FormShow() {
    const TOptionValues& v = FValues;
    // 1.
    cmbFoldLine->setCurrentIndex(std::clamp(v.FoldLine, 0, 2));
    edWrapPos->setText(QString::number(v.WrapPos));
    // Setting the index in code doesn't emit activated, so the handler is called directly. False
    // leaves the two fields of banned characters alone; BanBreakChange sets them at the end.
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
    // This and the next three samples are paired with the basic background v.Color, having no
    // background setting of their own. PickSampleColor keeps that pairing when the basic
    // background changes.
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
    // Document text such as the quote mark, the banned characters, the header and the footer is
    // stored in code page 932 and needs FromCp932. Font names and the folder are UTF-8 and use
    // fromStdString; swapping the two would garble Japanese text.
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
    // These calls are needed besides the signals: toggled fires only on a change, so a box that
    // was already in its stored state has not run its handler.
    AutoIndentChange();
    SoftTabChange();
    DspUrlChange();
    ClipChange();
    FolderChange();
}

// ---- Dependencies ----

void TPagesDlgOption::Connect() {
    // activated reports a choice by the user, even of the same row, and not a change made in code.
    // That is why this path can pass true while FormShow passes false.
    connect(cmbFoldLine, qOverload<int>(&QComboBox::activated), this, [this] { FoldLineChange(true); });
    connect(chkJpnBanBreak, &QCheckBox::toggled, this, [this] { BanBreakChange(); });
    connect(chkAutoIndent, &QCheckBox::toggled, this, [this] { AutoIndentChange(); });
    connect(chkSoftTab, &QCheckBox::toggled, this, [this] { SoftTabChange(); });
    connect(chkDspUrl, &QCheckBox::toggled, this, [this] { DspUrlChange(); });
    connect(chkClipHisOn, &QCheckBox::toggled, this, [this] { ClipChange(); });
    // Both check boxes lead to ClipChange because the state of chkHisToClip depends on the two
    // together.
    connect(chkClipMove, &QCheckBox::toggled, this, [this] { ClipChange(); });
    // One of the two radio buttons is enough: they exclude each other, so choosing the other one
    // toggles this one as well.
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

// Mode 0 is no wrapping, which disables word wrap and the line-break rule; the character count is
// open only in mode 2. With picked set, the fields of banned characters follow as well and need
// both a wrapping mode and the checked rule. Going from mode 2 to 1 thus closes only the count.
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

// Full-width spaces are indented only along with tabs and half-width spaces. Turning the first
// option off therefore clears the second as well as disabling it, and turning it on again doesn't
// bring the check back. Stored values of off and on show as off and off.
void TPagesDlgOption::AutoIndentChange() {
    if (!chkAutoIndent->isChecked()) chkAutoJpnIndent->setChecked(false);
    chkAutoJpnIndent->setEnabled(chkAutoIndent->isChecked());
}

// Only the enabled state changes here; chkTab keeps its check while disabled, so it is still there
// when soft tabs are turned off again.
void TPagesDlgOption::SoftTabChange() {
    chkTab->setEnabled(!chkSoftTab->isChecked());
}

void TPagesDlgOption::DspUrlChange() {
    chkOpenUrl->setEnabled(chkDspUrl->isChecked());
    chkSendMail->setEnabled(chkDspUrl->isChecked());
}

// The dependency has two levels: the history switch opens the count and the move option, and the
// last box needs the switch and the move option together. With the switch off and the move option
// still checked, the last box is disabled.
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
    // The unresolved TColor pair is what gets remembered, as it can't be recovered from the style
    // sheet. Later picks start from this entry, so sample colours must be changed through this
    // method and not on the label.
    FSamples[label] = colors;
    const QPalette pal = palette();
    // name() gives the colour as #rrggbb, a form style sheets accept. Passing both strings to a
    // single arg() fills the two places in one step.
    label->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background-color: %2; }")
            .arg(ResolveColor(colors.Text, pal).name(), ResolveColor(colors.Back, pal).name()));
}

// Changes one half of a sample's colour pair and draws it again. FormShow must have stored the
// pair first, since operator[] would otherwise create a fresh entry. FHooks.Pickers is used
// without a test, so whoever opens the dialog has to supply it.
void TPagesDlgOption::PickSampleColor(QLabel* label, bool back) {
    TSample s = FSamples[label];
    const std::optional<TColor> c = FHooks.Pickers->PickColor(this, back ? s.Back : s.Text);
    if (!c) return;
    (back ? s.Back : s.Text) = *c;
    // The changed pair is stored before the loop below, which reads the other samples from the
    // same map and replaces only their backgrounds, keeping each text colour.
    SetSample(label, s);
    // The basic background is the background of the samples drawn on the editor's background.
    if (back && label == lblColBasic)
        for (QLabel* l : {lblColURL, lblColMail, lblColQuote, lblColCr})
            SetSample(l, {FSamples[l].Text, *c});
}

// Serves both font groups. The flag chooses the fields and is also passed on as fixedOnly, so the
// display font is picked from the reduced list and the print font from every family. The read-only
// fields are the only place the choice is kept, which is why the current font is rebuilt from
// their text.
void TPagesDlgOption::PickFont(bool display) {
    QLineEdit* name = display ? edDFName : edPFName;
    QLineEdit* size = display ? edDFSize : edPFSize;
    QFont current(name->text());
    // Text that isn't a number reads as 0, which QFont doesn't accept as a point size, so 1 is the
    // lowest value passed on.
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
    // The percent signs reach the user as they stand, because U only decodes UTF-8 and does no
    // formatting. The tabs line up the explanations.
    return U("ヘッダ と フッタ には以下の キーワード が利用できます。\n\n"
             "　%p\tページ番号\n"
             "　%f\tパス付きファイル名\n"
             "　%F\tパス無しファイル名\n"
             "　%y\t年\n"
             "　%m\t月\n"
             "　%d\t日\n"
             "　%t\t時間");
}

// The table is indexed by page, so its nine entries must stay in tab order: the third page, index
// 2, gives 41. There is no range check, and a new page needs its own entry here.
int TPagesDlgOption::HelpContext(TOptionsPage page) {
    static const int contexts[] = {25, 21, 41, 52, 45, 26, 27, 28, 35};
    return contexts[int(page)];
}

void TPagesDlgOption::HelpBtnClick() {
    // The help hook is optional; when it is empty, the button does nothing.
    if (FHooks.ShowHelpContext) FHooks.ShowHelpContext(HelpContext(TOptionsPage(Pages->currentIndex())));
}

void TPagesDlgOption::ShowPage(TOptionsPage page) {
    Pages->setCurrentIndex(int(page));
}

} // namespace kolm::options
