// The options dialog's checks: a field checked as the focus leaves it, a click the refused leave
// kept out, and OK checking every field before it hands the values to the window.
#include "PagesDlgOption.h"

#include "OptionText.h"

#include "SsEdit.h"

#include <cp932/Convert.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <algorithm>

namespace kolm::options {

// Checks the dialog's fields at two moments and gathers them into one TOptionValues.
// SetupLeaveChecks hooks the number boxes, so that leaving one runs WrapPosExit or RangeExit; a
// refusal goes through Reject, which leads back to the field and remembers in FRejectedNext where
// the focus was going, and eventFilter then swallows that click. OKBtnClick lets CheckedValues
// test the fields again and applies the values only when none was refused. SetupLeaveChecks must
// run once the widgets exist, since the event filter is put only on those it finds.
void TPagesDlgOption::SetupLeaveChecks() {
    // Cancel must work with a bad value in a box, so moving to it is exempt from the checks.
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
    // Qt moves the focus before it delivers the press, so the refusal has already happened when
    // the press arrives here. It is swallowed once, and the pointer is cleared so that the next
    // press works.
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
    // Read before ShowField moves the focus back; a focus still on the field means no other widget
    // was about to take it.
    FRejectedNext = QApplication::focusWidget() != field ? QApplication::focusWidget() : nullptr;
    ShowField(field);
    FHooks.Boxes->Warning(this, message);
}

void TPagesDlgOption::ShowField(QWidget* field) {
    // Climbs from the field to the tab page that holds it, since a field on a hidden page cannot
    // take the focus.
    for (QWidget* w = field; w; w = w->parentWidget())
        if (Pages->indexOf(w) >= 0) Pages->setCurrentWidget(w);
    field->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(field)) e->selectAll();
}

namespace {

// The whole number of a field, when its text is one.
std::optional<int> WholeNumber(const QString& text) {
    bool ok = false;
    // " 12 " gives 12; "1.5", an empty text and a number too large for int give none.
    const QString t = text.trimmed();
    const int v = t.toInt(&ok);
    if (!ok || t.isEmpty()) return std::nullopt;
    return v;
}

// An empty message means the text is accepted: 1 passes, 0 and abc do not. No upper limit is
// checked here.
QString WrapPosMessage(const QString& text) {
    if (text.trimmed().isEmpty()) return QString::fromUtf8("折り返し文字数を指定してください。");
    const std::optional<int> v = WholeNumber(text);
    if (!v || *v < 1)
        return QString::fromUtf8("適切な値が入力されませんでした。\r\n\r\n# 半角数字 # を入力してください。");
    return QString();
}

// The limit itself is allowed: with max 10, 10 passes and 11 is refused.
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
    // These limits have to match the table in CheckedValues, or a value could pass on leaving the
    // box and be refused by OK.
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
        // No click is waiting to be swallowed here, so a widget remembered by an earlier refusal
        // is forgotten.
        FRejectedNext = nullptr;
        ShowField(field);
        FHooks.Boxes->Warning(this, msg);
        return std::nullopt;
    };
    // Works on a copy of the current values: a refusal drops it whole, and what no field sets
    // keeps its old value.
    TOptionValues v = FValues;
    v.FoldLine = cmbFoldLine->currentIndex();
    // A disabled box is never refused, since the user could not correct it: its number is taken
    // when it is at least 1, otherwise the old WrapPos stays.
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
    // The range test needs a number, so it comes last: for the line margin 30 is stored and 31 is
    // refused.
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
        // Refused rather than shortened, unlike TFormTxtReg, which drops such characters and
        // reports their count.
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
    // Index 0 stands for 1, so index 3 means 4; HistoryNum above keeps the bare index.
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
    // toInt gives 0 for text that is no number, so the size is raised to at least 1.
    v.DisplaySize = std::max(1, edDFSize->text().toInt());
    v.PrintName = edPFName->text().toStdString();
    v.PrintSize = std::max(1, edPFSize->text().toInt());
    v.LastFolderRem = radLastFolder->isChecked();
    // Otherwise the folder from FValues is kept, so it is still there when the user switches back.
    if (!v.LastFolderRem) v.DefaultFolder = edFolder->text().toStdString();
    v.LineNumber = chkLineNumber->isChecked();
    v.HeaderAlign = cmbHeaderAlign->currentIndex();
    v.FooterAlign = cmbFooterAlign->currentIndex();
    return v;
}

// A refused check leaves the dialog open with the focus on the field; otherwise Apply gets the
// values before accept closes the dialog.
void TPagesDlgOption::OKBtnClick() {
    const std::optional<TOptionValues> v = CheckedValues();
    if (!v) return;
    if (FHooks.Apply) FHooks.Apply(*v);
    accept();
}

} // namespace kolm::options
