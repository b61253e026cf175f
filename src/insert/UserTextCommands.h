// The user's own texts on the window: the ten registered texts (Ctrl+0 to Ctrl+9, their submenus and
// their window), the personal data window and the clipboard history with its pop-up menu.
#pragma once

// Qt's headers come first: moc reads these headers as C++17 and trips over <compare> otherwise.
#include <QObject>
#include <QPointer>
#include <QString>

#include "insert/ClipHistory.h"
#include "insert/InsertCommands.h"
#include "insert/PersData.h"
#include "insert/TxtReg.h"
#include "insert/ZuClipDetector.h"

#include <editor/REDaru.h>
#include <platform/MessageBoxes.h>
#include <platform/SettingsFile.h>

#include <array>
#include <functional>
#include <string>

class QAction;
class QMenu;

namespace kolm::insert {

struct TClipOptions {
    bool ClipHisOn = true;
    int ClipHisNum = 20;
    bool ClipMove = true;
    bool HisToClip = true;
};

class TUserTextCommands : public QObject {
    Q_OBJECT

public:
    // regTxt: the window's registered texts (code page 932), written to the file at exit.
    TUserTextCommands(TREDaru& editor, IMessageBoxes& boxes, TSettingsFile& settings, TInsertCommands& insert,
                      std::array<std::string, 10>& regTxt, QWidget* window);

    // The submenu's ten items get own actions that run the commands `actions` (whose shortcuts
    // act even while an item shows "未登録"); returns them, numbered 0 to 9.
    std::array<QAction*, 10> OwnRegTxtItems(QMenu* submenu, const std::array<QAction*, 10>& actions,
                                            const QString& namePrefix);
    // Captions and states of a registered-text submenu's items (main menu or context menu).
    void UpdateRegTxtMenu(const std::array<QAction*, 10>& items, bool contextMenu);

    void SetClipOptions(const TClipOptions& o);
    const TClipHistory& ClipHistory() const { return FClipHistory; }
    TZuClipDetector& ZuClipDetector1() { return *FDetector; }
    TfrmPersData* PersDataForm() const { return FPersDataForm; }
    TFormTxtReg* TxtRegForm() const { return FTxtRegForm; }

    // The main window is asked to close: the personal data window's question comes first.
    bool QueryCloseMain();

    static QString NoHistoryText() { return QStringLiteral("クリップボード履歴はありません。"); }

    // Whether a command can run now (its window is not open).
    std::function<void(const char* action, bool enabled)> OnAvailable;
    std::function<void(int context)> OnHelp;
    std::function<void(std::size_t count)> OnCharactersLeftOut;

public slots:
    void InsertRegTxt(int n);
    void RegTxtEditExecute();
    void alInsertPersDataExecute();
    void alFocusPersDataExecute();
    void alInsertClipHisExecute();
    // The clipboard changed: its text goes into the history.
    void ZuClipDetector1ClipChange();
    // After a history item inserted its entry.
    void HistoryItemChosen(QAction* item);

private:
    TREDaru& FEditor;
    IMessageBoxes& FBoxes;
    TSettingsFile& FSettings;
    TInsertCommands& FInsert;
    std::array<std::string, 10>& FRegTxt;
    QPointer<QWidget> FWindow;
    QPointer<TFormTxtReg> FTxtRegForm;
    QPointer<TfrmPersData> FPersDataForm;
    TZuClipDetector* FDetector = nullptr;
    TClipHistory FClipHistory;
    TClipOptions FClip;
};

} // namespace kolm::insert
