// The print dialog: printer, page range, parity and copies; prints or previews the editor's
// document through its engine with the settings file's font, margins, header and footer.
#pragma once

#include "PrintHost.h"
#include "QtStringsPrinter.h"

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace kolm::print {

class TfrmPrint : public QDialog {
    Q_OBJECT

public:
    TfrmPrint(const TPrintHost& host, QWidget* parent);
    ~TfrmPrint() override;

    static QString NothingText() { return QStringLiteral("印刷する内容がありません。"); }
    static QString StartEmptyText() { return QStringLiteral("開始ページを指定してください。"); }
    static QString LastEmptyText() { return QStringLiteral("終了ページを指定してください。"); }
    static QString NotNumberText() {
        return QStringLiteral("適切な値が入力されませんでした。\r\n\r\n# 半角数字 # を入力してください。");
    }

    void GetPrintInfo();
    void PrinterInfoLabelUpdate();
    // True when every copy printed; the dialog closes unless the page boxes hold no number.
    bool btnPrintClick();
    void btnPreviewClick();
    void btnSetPrinterClick();

    TQtStringsPrinter& StringsPrinter1() { return *FPrinter; }

    QLabel* lblPrinterName = nullptr;
    QPushButton* btnSetPrinter = nullptr;
    QRadioButton* radWhole = nullptr;
    QRadioButton* radLimited = nullptr;
    QLineEdit* edStartPage = nullptr;
    QLineEdit* edLastPage = nullptr;
    QGroupBox* grpPageOption = nullptr;
    QButtonGroup* grpPageOptionItems = nullptr;
    QSpinBox* spnedCopyNum = nullptr;
    QPushButton* btnFont = nullptr;
    QPushButton* btnDetail = nullptr;
    QPushButton* btnPreview = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void RangeClick();
    // The check of a page box the focus left; false (focus put back) when it fails.
    bool CheckBox(QLineEdit* box);
    void FocusChanged(QWidget* old, QWidget* now);
    std::vector<std::string> LineList();
    // The PDF file of the current printer, asked for when it has none; false when cancelled.
    bool EnsureOutputFile(bool& asked);

    TPrintHost FHost;
    std::unique_ptr<TQtStringsPrinter> FPrinter;
    bool FChecking = false;
};

} // namespace kolm::print
