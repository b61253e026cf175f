#include "PrintSub.h"

#include "PrintLines.h"

#include <editor/BusyCursor.h>
#include <editor/core/UpdateLock.h>

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kolm::print {

namespace {

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QLineEdit* PageBox(QWidget* parent, const char* name, const char* text) {
    auto* e = new QLineEdit(QString::fromLatin1(text), parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(4);
    e->setAttribute(Qt::WA_InputMethodEnabled, false);
    e->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhLatinOnly);
    e->setEnabled(false);
    return e;
}

} // namespace

TfrmPrint::TfrmPrint(const TPrintHost& host, QWidget* parent) : QDialog(parent), FHost(host) {
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(QStringLiteral("印刷"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    FPrinter = std::make_unique<TQtStringsPrinter>(this, *FHost.Boxes, FHost.Target);
    FPrinter->SetStoredValues();
    FPrinter->PreviewOver = FHost.MainWindow;

    auto* top = new QGridLayout(this);
    auto* printerBox = new QGroupBox(QStringLiteral("現在のプリンタ"), this);
    auto* printerLayout = new QHBoxLayout(printerBox);
    lblPrinterName = new QLabel(printerBox);
    lblPrinterName->setObjectName(QStringLiteral("lblPrinterName"));
    lblPrinterName->setMinimumWidth(200);
    btnSetPrinter = Button(printerBox, "btnSetPrinter", "プリンタ設定(&S)...");
    printerLayout->addWidget(lblPrinterName, 1);
    printerLayout->addWidget(btnSetPrinter);
    top->addWidget(printerBox, 0, 0, 1, 2);

    auto* rangeBox = new QGroupBox(QStringLiteral("印刷範囲"), this);
    auto* rangeLayout = new QGridLayout(rangeBox);
    radWhole = new QRadioButton(QStringLiteral("すべて(&A)"), rangeBox);
    radWhole->setObjectName(QStringLiteral("radWhole"));
    radWhole->setChecked(true);
    radLimited = new QRadioButton(QStringLiteral("ページ指定(&G)"), rangeBox);
    radLimited->setObjectName(QStringLiteral("radLimited"));
    edStartPage = PageBox(rangeBox, "edStartPage", "1");
    edLastPage = PageBox(rangeBox, "edLastPage", "9999");
    auto* startLabel = new QLabel(QStringLiteral("開始ページ(&B)："), rangeBox);
    startLabel->setBuddy(edStartPage);
    auto* lastLabel = new QLabel(QStringLiteral("終了ページ(&L)："), rangeBox);
    lastLabel->setBuddy(edLastPage);
    rangeLayout->addWidget(radWhole, 0, 0, 1, 2);
    rangeLayout->addWidget(radLimited, 1, 0, 1, 2);
    rangeLayout->addWidget(startLabel, 2, 0);
    rangeLayout->addWidget(edStartPage, 2, 1);
    rangeLayout->addWidget(lastLabel, 3, 0);
    rangeLayout->addWidget(edLastPage, 3, 1);
    top->addWidget(rangeBox, 1, 0, 2, 1);

    grpPageOption = new QGroupBox(QStringLiteral("印刷指定"), this);
    grpPageOption->setObjectName(QStringLiteral("grpPageOption"));
    auto* optionLayout = new QVBoxLayout(grpPageOption);
    grpPageOptionItems = new QButtonGroup(this);
    const char* const items[] = {"すべてのページ(&W)", "奇数ページ(&O)", "偶数ページ(&E)"};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(items[i]), grpPageOption);
        r->setObjectName(QStringLiteral("grpPageOption%1").arg(i));
        grpPageOptionItems->addButton(r, i);
        optionLayout->addWidget(r);
    }
    grpPageOptionItems->button(0)->setChecked(true);
    top->addWidget(grpPageOption, 1, 1);

    auto* copies = new QHBoxLayout;
    auto* copyLabel = new QLabel(QStringLiteral("印刷部数(&C)："), this);
    spnedCopyNum = new QSpinBox(this);
    spnedCopyNum->setObjectName(QStringLiteral("spnedCopyNum"));
    spnedCopyNum->setRange(1, 999);
    spnedCopyNum->setValue(1);
    copyLabel->setBuddy(spnedCopyNum);
    copies->addWidget(copyLabel);
    copies->addWidget(spnedCopyNum);
    copies->addStretch(1);
    top->addLayout(copies, 2, 1);

    auto* buttons = new QHBoxLayout;
    btnFont = Button(this, "btnFont", "フォント(&F)...");
    btnDetail = Button(this, "btnDetail", "詳細設定(&D)...");
    btnPreview = Button(this, "btnPreview", "プレビュー(&V)...");
    btnPrint = Button(this, "btnPrint", "印刷(&P)...");
    btnPrint->setDefault(true);
    btnCancel = Button(this, "btnCancel", "キャンセル");
    for (QPushButton* b : {btnFont, btnDetail, btnPreview, btnPrint, btnCancel})
        buttons->addWidget(b);
    top->addLayout(buttons, 3, 0, 1, 2);
    resize(QSize(424, 229).expandedTo(sizeHint()));

    if (!FHost.OpenOptions) {
        for (QPushButton* b : {btnFont, btnDetail}) {
            b->setEnabled(false);
            b->setToolTip(FHost.UnavailableTip);
        }
    }
    connect(btnFont, &QPushButton::clicked, this, [this] {
        if (FHost.OpenOptions) FHost.OpenOptions(this, TOptionsPage::Font);
    });
    connect(btnDetail, &QPushButton::clicked, this, [this] {
        if (FHost.OpenOptions) FHost.OpenOptions(this, TOptionsPage::Print);
    });
    connect(radWhole, &QRadioButton::clicked, this, &TfrmPrint::RangeClick);
    connect(radLimited, &QRadioButton::clicked, this, &TfrmPrint::RangeClick);
    connect(btnSetPrinter, &QPushButton::clicked, this, &TfrmPrint::btnSetPrinterClick);
    connect(btnPreview, &QPushButton::clicked, this, &TfrmPrint::btnPreviewClick);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmPrint::btnPrintClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(qApp, &QApplication::focusChanged, this, &TfrmPrint::FocusChanged);

    FPrinter->OnPreviewPrint = [this] {
        TfrmPrint again(FHost, FHost.MainWindow ? FHost.MainWindow : this);
        const bool printed = again.btnPrintClick();
        if (printed && FHost.PreviewPrinted) *FHost.PreviewPrinted = true;
        return printed;
    };
}

TfrmPrint::~TfrmPrint() = default;

void TfrmPrint::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    PrinterInfoLabelUpdate();
}

void TfrmPrint::PrinterInfoLabelUpdate() {
    lblPrinterName->setText(FPrinter->PaperInfo().GetPrinterName());
}

void TfrmPrint::RangeClick() {
    const bool on = radLimited->isChecked();
    edStartPage->setEnabled(on);
    edLastPage->setEnabled(on);
}

bool TfrmPrint::CheckBox(QLineEdit* box) {
    QString text;
    if (box->text().isEmpty())
        text = box == edStartPage ? StartEmptyText() : LastEmptyText();
    else {
        bool ok = false;
        box->text().toInt(&ok);
        if (!ok) text = NotNumberText();
    }
    if (text.isEmpty()) return true;
    FChecking = true;
    FHost.Boxes->Beep();
    FHost.Boxes->Warning(this, text);
    box->setFocus();
    box->selectAll();
    FChecking = false;
    return false;
}

void TfrmPrint::FocusChanged(QWidget* old, QWidget* now) {
    if (FChecking || !now || (old != edStartPage && old != edLastPage)) return;
    // Only a move to another control of this dialog checks: not a message box, another window or
    // Cancel, so an empty box never traps the user.
    if (now == btnCancel || now->window() != this || !old->isEnabled()) return;
    CheckBox(static_cast<QLineEdit*>(old));
}

std::vector<std::string> TfrmPrint::LineList() {
    TREDaruCore& ed = *FHost.Editor;
    TUpdateLock lock(ed, TUpdateLock::Quiet);
    TBusyCursor busy;
    return BuildLineList(ed);
}

void TfrmPrint::GetPrintInfo() {
    TQtStringsPrinter& p = *FPrinter;
    p.SetFileName(FHost.FileName ? FHost.FileName().toStdString() : std::string());
    const TPrintSettings s = FHost.ReadSettings ? FHost.ReadSettings() : TPrintSettings();
    p.SetFontName(s.PrintName);
    p.SetFontSize(s.PrintSize);
    p.SetMarginTop(s.TopMargin);
    p.SetMarginBottom(s.BottomMargin);
    p.SetMarginLeft(s.LeftMargin);
    p.SetMarginRight(s.RightMargin);
    p.SetMarginLine(s.LineMargin);
    p.SetLineNumber(s.LineNumber);
    p.SetHeader(s.Header);
    if (s.HeaderAlign >= 0 && s.HeaderAlign <= 3) p.SetHeaderAlign(THeaderAlign(s.HeaderAlign));
    p.SetFooter(s.Footer);
    if (s.FooterAlign >= 0 && s.FooterAlign <= 3) p.SetFooterAlign(THeaderAlign(s.FooterAlign));
}

bool TfrmPrint::EnsureOutputFile(bool& asked) {
    asked = false;
    if (FHost.Target) return true;
    QPrinter& printer = CurrentPrinter();
    if (printer.outputFormat() != QPrinter::PdfFormat || !printer.outputFileName().isEmpty()) return true;
    const QString name = FHost.FileName ? FHost.FileName() : QString();
    const QFileInfo info(name);
    const QString suggested = info.dir().filePath(info.completeBaseName() + QStringLiteral(".pdf"));
    const std::optional<QString> file =
        FHost.AskPdfFileName ? FHost.AskPdfFileName(this, suggested) : std::nullopt;
    if (!file || file->isEmpty()) return false;
    printer.setOutputFileName(*file);
    asked = true;
    return true;
}

bool TfrmPrint::btnPrintClick() {
    if (NothingToPrint(*FHost.Editor)) {
        FHost.Boxes->Information(this, NothingText());
        accept();
        return false;
    }
    int start = 1, last = 9999;
    if (radLimited->isChecked()) {
        bool ok1 = false, ok2 = false;
        start = edStartPage->text().toInt(&ok1);
        last = edLastPage->text().toInt(&ok2);
        if (!ok1 || !ok2) {
            FHost.Boxes->Beep();
            FHost.Boxes->Warning(this, NotNumberText());
            return false;
        }
    }
    bool asked = false;
    if (!EnsureOutputFile(asked)) return false;
    const std::vector<std::string> lines = LineList();
    GetPrintInfo();
    TQtStringsPrinter& p = *FPrinter;
    if (radWhole->isChecked()) {
        p.SetRangeOption(roWhole);
    } else {
        p.SetRangeOption(roLimited);
        p.SetStartPage(start);
        p.SetLastPage(last);
    }
    const int option = grpPageOptionItems->checkedId();
    p.SetPageOption(option == 1 ? poOdd : option == 2 ? poEven : poBoth);
    bool printed = true;
    for (int copy = 0; copy < spnedCopyNum->value() && printed; ++copy)
        printed = p.Print(lines);
    if (asked) CurrentPrinter().setOutputFileName(QString());
    accept();
    return printed;
}

void TfrmPrint::btnPreviewClick() {
    {
        const std::vector<std::string> lines = LineList();
        GetPrintInfo();
        FPrinter->SetRangeOption(roWhole);
        FPrinter->SetPageOption(poBoth);
        FPrinter->Preview(lines);
    }
    if (FHost.PreviewPrinted && *FHost.PreviewPrinted) {
        *FHost.PreviewPrinted = false;
        accept();
    }
}

void TfrmPrint::btnSetPrinterClick() {
    QPrintDialog dialog(&CurrentPrinter(), this);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.exec();
    PrinterInfoLabelUpdate();
}

} // namespace kolm::print
