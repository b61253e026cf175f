// TPagesDlgOption: the options dialog, nine pages over a copy of the settings. It checks each
// numeric field when the focus leaves it, and OK checks every field before anything is applied;
// the window applies and stores what OK hands it. The keyboard page changes the menu's shortcuts
// at once (KeyboardPage.cpp).
#pragma once

#include "OptionValues.h"

#include <platform/MessageBoxes.h>

#include <QDialog>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace kolm::options {

class IOptionDialogs;
class IShortcutTable;
class THotKeyEdit;
class TSsEdit;
class TUpDown;
struct TShortcutItem;

enum class TOptionsPage { Basic, Display, Link, Clipboard, Color, Font, Folder, Print, Keyboard };

// What the dialog needs of the window.
struct TOptionsHooks {
    IMessageBoxes* Boxes = nullptr;
    IOptionDialogs* Pickers = nullptr;
    IShortcutTable* Shortcuts = nullptr;
    std::function<void(int context)> ShowHelpContext;
    // Applies the values to the window and stores them; run by OK once every field is good.
    std::function<void(const TOptionValues&)> Apply;
};

class TPagesDlgOption : public QDialog {
public:
    TPagesDlgOption(const TOptionValues& values, TOptionsHooks hooks, QWidget* parent = nullptr);

    // Fills the controls from the values (run by the constructor).
    void FormShow();
    // Checks every field; applies, stores and closes with OK when all are good.
    void OKBtnClick();
    void HelpBtnClick();
    // The values of the controls, or nullopt after the first bad field's message (its page shown,
    // the focus in it).
    std::optional<TOptionValues> CheckedValues();
    void ShowPage(TOptionsPage page);
    static int HelpContext(TOptionsPage page);
    static QString HeaderHintText();

    // ---- The keyboard page ----
    void listGroupClick();
    void listCommandClick();
    void hotNewKeyChange();
    void edCurrKeyClick();
    void edCurrKeyExit(QWidget* next);
    void btnDeleteKeyClick();
    void btnAssignKeyClick();
    bool ShortcutInUse(const QString& text) const;
    static QString InUseText(const QString& key);

    QTabWidget* Pages = nullptr;
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr, *HelpBtn = nullptr;
    QWidget *tabBasic = nullptr, *tabDisplay = nullptr, *tabLink = nullptr, *tabClipboard = nullptr,
            *tabColor = nullptr, *tabFont = nullptr, *tabFolder = nullptr, *tabPrint = nullptr,
            *tabKeyboard = nullptr;
    // Basic
    QRadioButton *radLastWin = nullptr, *radCurrWin = nullptr;
    QComboBox* cmbFoldLine = nullptr;
    TSsEdit* edWrapPos = nullptr;
    QCheckBox *chkIME = nullptr, *chkFreeCaret = nullptr, *chkWordWrap = nullptr, *chkJpnBanBreak = nullptr;
    QLineEdit *edBanHead = nullptr, *edBanEnd = nullptr;
    // Display
    QCheckBox *chkCr = nullptr, *chkAnsiSpace = nullptr, *chkWrapLine = nullptr, *chkRowNum = nullptr,
              *chkColIndicate = nullptr, *chkDspQuote = nullptr, *chkDspTag = nullptr,
              *chkAutoIndent = nullptr, *chkAutoJpnIndent = nullptr, *chkSoftTab = nullptr, *chkTab = nullptr;
    QLineEdit* edQuoteStr = nullptr;
    QComboBox *cmbHistory = nullptr, *cmbTabSize = nullptr;
    TSsEdit *ssEditCharPich = nullptr, *ssEditRowPich = nullptr;
    TUpDown *updnCharPich = nullptr, *updnRowPich = nullptr;
    // Link
    QCheckBox *chkDspUrl = nullptr, *chkOpenUrl = nullptr, *chkSendMail = nullptr;
    // Clipboard
    QCheckBox *chkClipHisOn = nullptr, *chkClipMove = nullptr, *chkHisToClip = nullptr;
    QLabel* lblClipHisNum = nullptr;
    QComboBox* cmbClipHisNum = nullptr;
    // Colour
    QLabel *lblColBasic = nullptr, *lblColURL = nullptr, *lblColMail = nullptr, *lblColQuote = nullptr,
           *lblColCr = nullptr, *lblColSelect = nullptr, *lblColLeftMgn = nullptr;
    // Font
    QLineEdit *edDFName = nullptr, *edDFSize = nullptr, *edPFName = nullptr, *edPFSize = nullptr;
    QPushButton *btnDFChange = nullptr, *btnPFChange = nullptr;
    // Folder
    QRadioButton *radLastFolder = nullptr, *radFixedFolder = nullptr;
    QLineEdit* edFolder = nullptr;
    QPushButton* btnFolder = nullptr;
    // Print
    TSsEdit *ssEditTop = nullptr, *ssEditBottom = nullptr, *ssEditLeft = nullptr, *ssEditRight = nullptr,
            *ssEditLine = nullptr;
    TUpDown *updnTop = nullptr, *updnBottom = nullptr, *updnLeft = nullptr, *updnRight = nullptr,
            *updnLine = nullptr;
    QCheckBox* chkLineNumber = nullptr;
    QLineEdit *edHeader = nullptr, *edFooter = nullptr;
    QComboBox *cmbHeaderAlign = nullptr, *cmbFooterAlign = nullptr;
    QToolButton* spbHeaderHint = nullptr;
    // Keyboard
    QListWidget *listGroup = nullptr, *listCommand = nullptr;
    THotKeyEdit* hotNewKey = nullptr;
    QLineEdit* edCurrKey = nullptr;
    QPushButton *btnAssignKey = nullptr, *btnDeleteKey = nullptr;
    QPlainTextEdit* memoHint = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct TSample {
        TColor Text;
        TColor Back;
    };
    void BuildBasic();
    void BuildDisplay();
    void BuildLink();
    void BuildClipboard();
    void BuildColor();
    void BuildFont();
    void BuildFolder();
    void BuildPrint();
    void BuildKeyboard();
    void Connect();
    void FillKeyboard();

    TSsEdit* NumberBox(int maxLength);
    void SetupLeaveChecks();
    // The owner's checks of leaving a field; false after the message.
    bool WrapPosExit(TSsEdit* box);
    bool RangeExit(TSsEdit* box);
    void Reject(QWidget* field, const QString& message);
    void ShowField(QWidget* field);

    void FoldLineChange(bool picked);
    void BanBreakChange();
    void AutoIndentChange();
    void SoftTabChange();
    void DspUrlChange();
    void ClipChange();
    void FolderChange();

    void SetSample(QLabel* label, TSample colors);
    void PickSampleColor(QLabel* label, bool back);
    void PickFont(bool display);
    void PickFolder();

    // The items the current group lists, in order, with their displayed names.
    std::vector<std::pair<int, QString>> GroupCommands(int groupItem) const;
    QString DisplayedName(const TShortcutItem& item) const;

    TOptionValues FValues;
    TOptionsHooks FHooks;
    std::map<QLabel*, TSample> FSamples;
    QWidget* FRejectedNext = nullptr; // where a refused leave wanted to go
    int FGroupItem = -1;              // the current group menu (index into the table's items)
    int FCommandItem = -1;            // the current command item
    std::vector<int> FCommandRows;    // listCommand's rows: their items
};

} // namespace kolm::options
