// The main window: one editor filling the client area, the menus, tool bar and status bar, and the
// window's life from start-up (settings applied in order) to shutdown (settings written back). The
// file commands are in FileCommands.cpp, the history in FileHistory.cpp; the edit, jump, fold-mode
// and paragraph commands are paraui::TEditCommands, find and replace TSearchCommands, the link,
// quote and tag colours THighlightBinding, all wired up in CommandWiring.cpp.
#pragma once

#include "ActionTable.h"
#include "AppSettings.h"
#include "FileHistory.h"
#include "StatusPanels.h"
#include "WindowServices.h"

#include <editor/REDaru.h>
#include <editor/core/EncodedFile.h>
#include <options/OptionDialogs.h>
#include <options/OptionValues.h>
#include <options/PagesDlgOption.h>
#include <platform/SettingsFile.h>
#include <print/PrintHost.h>

#include <QByteArray>
#include <QByteArrayList>
#include <QMainWindow>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <array>
#include <memory>
#include <optional>
#include <string>

class QMenu;
class QToolBar;

namespace kolm {
class TSearchCommands;
class TCountCommands;
class THighlightBinding;
namespace toolsui {
class TConvertCommands;
}
namespace paraui {
class TEditCommands;
}
namespace dictionary {
class TDictionaryCommands;
}
namespace recovery {
class TRecoveryClaim;
}
namespace insert {
class TInsertCommands;
class TUserTextCommands;
} // namespace insert
} // namespace kolm

namespace kolm::window {

class TMenuShortcuts;
class TRecoveryKeeper;

struct TWindowOptions {
    QString SettingsPath;  // empty: TSettingsFile::DefaultPath()
    QString ProgramPath;   // the program CreateNewEditor starts; empty: this process's program
    QString ProgramDir;    // where Readme.txt and the help book are looked for first; empty: the program's
    QByteArrayList Arguments;                // the files named on the command line, as given
    std::unique_ptr<IWindowDialogs> Dialogs; // empty: the real dialogs
    std::unique_ptr<ICopies> Copies;         // empty: the registry of running copies
    std::unique_ptr<options::IOptionDialogs> OptionDialogs; // empty: the real colour, font, folder dialogs
    std::optional<QRect> WorkArea;           // empty: the primary screen's available area
    QString RecoveryFolder;                  // empty: the user's (recovery/RecoveryFolder.h)
    int RecoveryIntervalMs = 3000;           // from a change to the recovery file that keeps it
};

class TFormMain : public QMainWindow {
    Q_OBJECT

public:
    explicit TFormMain(TWindowOptions options, QWidget* parent = nullptr);
    ~TFormMain() override;

    TREDaru& Editor() { return *FEditor; }
    TREDaruCore& Core() { return FEditor->Core(); }
    TActionTable& Actions() { return *FActions; }
    TStatusPanels& Panels() { return *FPanels; }
    TFileHistory& History() { return *FHistory; }
    TSettingsFile& Settings() { return FSettings; }
    const TAppSettings& StartSettings() const { return FStart; }
    IWindowDialogs& Dialogs() { return *FDialogs; }
    QToolBar* ToolBar() const { return FToolBar; }
    QMenu* PopupMenu() const { return FPopupMenu; }
    paraui::TEditCommands& Commands() { return *FCmds; }
    TSearchCommands& Search() { return *FSearch; }
    TCountCommands& Counts() { return *FCounts; }
    THighlightBinding& Highlight() { return *FHighlight; }
    dictionary::TDictionaryCommands& Dictionary() { return *FDictionary; }
    insert::TInsertCommands& Inserts() { return *FInsert; }
    insert::TUserTextCommands& UserTexts() { return *FUserTexts; }

    // ---- State of the window ----
    // The document's path as the system's bytes (platform/FileNames.h), or UntitledName().
    const QByteArray& FileName() const { return FFileName; }
    // The path as the caption shows it.
    QString ShownFileName() const;
    // The encoding of the document's file: what a save writes (with its byte order mark), and
    // whether the text is kept unconverted, for reading only. Set by every load.
    const TFileEncoding& FileEncoding() const { return FEncoding; }
    const QString& Folder() const { return FFolder; }
    int FoldMode() const { return FFoldMode; }
    int WrapPos() const { return FWrapPos; }
    int InstanceNo() const { return FInstanceNo; }
    int HistoryNum() const { return FHistoryNum; }
    bool SoftTab() const { return FSoftTab; }
    TImeMode ImeMode() const { return FImeMode; }
    bool ClipHisOn() const { return FClipHisOn; }
    const std::array<std::string, 10>& RegTxt() const { return FRegTxt; }
    // The document is empty: row 0 holds nothing, not even a paragraph end.
    bool IsDocumentEmpty() const;

    // ---- The life of the window ----
    // Opens the files of the command line (run once, when the window is first shown).
    void FormShow();
    // Re-folds for the window edge (mode 1) or the fixed column (mode 2); never counts as an edit.
    void FormResize();
    // The save prompt; false keeps the window open.
    bool FormClose();
    // Writes the window's keys back (once; also run by the destructor).
    void FormDestroy();
    void AppActivate();
    void AppDeactivate();
    // The long part of a hint in status panel 0.
    void DisplayHint(const QString& hint);
    int CountInstances();
    // Files dropped on the window: the first local file is opened (here when the document is empty,
    // else in a new copy).
    void DropUrls(const QList<QUrl>& urls);

    // ---- Recovery (RecoveryCommands.cpp) ----
    TRecoveryKeeper& Recovery() { return *FRecovery; }
    // The document kept in its recovery file now, before the program is ended.
    void WriteRecovery();
    // The program is being ended from outside (SIGTERM): the recovery file is written, and a box
    // that was open (the recovery question at start-up) decides nothing any more.
    void EndFromOutside();
    bool EndRequested() const { return FEndRequested; }
    // At start-up: the recovery files of copies that no longer run, offered one by one.
    void OfferRecoveries();
    static QString RecoveryQuestion(const QByteArray& file, qint64 time);

    // ---- File commands (FileCommands.cpp) ----
    void FileNew1Execute();
    void FileOpen1Execute();
    void FileCloseOpen1Execute();
    // True when the document was written (or a save as was accepted and written).
    bool FileSave1Execute();
    bool FileSaveAs1Execute();
    void FileFormatSave1Execute();
    // A copy of the document in the other encoding (code page 932 and UTF-8); the window keeps its
    // file (FileEncodings.cpp).
    void FileSaveOtherCode1Execute();
    void InsertFromFileExecute();
    void OpenReadme1Execute();
    void FileExit1Execute();
    // The document load steps; throws when the file cannot be read, with everything released.
    void LoadDocument(const QByteArray& file);
    // Starts another copy of the program (with the file, or a new document for an empty name).
    void CreateNewEditor(const QByteArray& file);
    bool ActivateOpenCopy(const QByteArray& file);
    // The whole file as bytes; throws when it cannot be read.
    static std::string ReadWholeFile(const QByteArray& file);
    void smnHistoryClick(const QByteArray& path);
    void AddHistory();

    // ---- Printing (CommandWiring.cpp) ----
    void FilePrint1Execute();
    void FilePrintPreview1Execute();
    // What the print dialog needs of this window.
    print::TPrintHost PrintHost();
    // Opens the options dialog on a page for the print dialog's font and detail buttons (the
    // window's own ShowOptions; tests put a stand-in). Empty: the buttons stay disabled.
    std::function<void(QWidget* parent, print::TOptionsPage page)> OpenOptionsPage;
    // Where print jobs go; nullptr: the current printer (tests set a stand-in).
    print::IPrintTarget* PrintTarget = nullptr;
    bool PreviewPrinted() const { return FPreviewPrinted; }

    // ---- Command surface ----
    void CommandActivate();
    // Runs the fold-mode command of the mode (as its menu item does).
    void SetFoldMode(int mode);
    void HelpContents1Execute();
    void HelpKeyWord1Execute();
    void HelpAbout1Execute();
    // Opens the help book at a context topic (the dialogs' help buttons).
    void ShowHelpContext(int number);
    // ---- The options dialog (OptionsCommands.cpp) ----
    // Opens the options dialog on a page, modal, over parent (nullptr: this window); true when it
    // was closed with OK (everything then applied and stored).
    bool ShowOptions(options::TOptionsPage page = options::TOptionsPage::Basic, QWidget* parent = nullptr);
    // The dialog as ShowOptions opens it, not yet shown (tests drive it themselves).
    std::unique_ptr<options::TPagesDlgOption> CreateOptionsDialog(options::TOptionsPage page,
                                                                  QWidget* parent = nullptr);
    // What the dialog starts from: the window's state and the settings file.
    options::TOptionValues CurrentOptions();
    // OK's effect: the values applied to the window and the editor, then written in one update.
    void ApplyOptions(const options::TOptionValues& v);

    // Cut, copy, delete and delete-everything-else follow the selection.
    void SetSelectionCommands(bool hasSelection);

    // Texts of the window that are used as they stand.
    static QString OpenFailedText() { return QStringLiteral("ファイルを開くことができませんでした。"); }
    static QString SaveFailedText() { return QStringLiteral("ファイルを保存することができませんでした。"); }
    static QString ModifiedText() { return QStringLiteral("変更あり"); }
    static QString SettingsReadOnlyText() {
        return QStringLiteral("設定ファイルが読み取り専用のため、設定は保存されません。");
    }
    static QString LeftOutText(std::size_t count);
    // The message for a UTF-8 file opened for reading only, and the question before a save leaves
    // characters out.
    static QString ReadOnlyUtf8Text(const QString& file, const TLoadedFile& loaded);
    static QString LeaveOutQuestion(std::size_t count, TEncoding target);
    static QString OpenFilter();
    static QString SaveFilter();

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void FormCreate();
    void CreateRecovery();
    void RecoverDocument(recovery::TRecoveryClaim& claim);
    // A command-line file that is a recovery file of the folder (another copy hands it over, the
    // user said Yes there) is recovered here: true.
    bool RecoverFromArgument(const QByteArray& arg);
    void ApplySettings(const TIniText& ini);
    // The steps start-up and the options dialog share: colours, font, view and editor options, the
    // link, quote, clipboard, folder and history fields.
    void ApplySharedSettings(const TAppSettings& s);
    // The settings as the file holds them, with the defaults of the window and the editor.
    TAppSettings ReadAppSettings(const TIniText& ini) const;
    void StoreOptions(const TAppSettings& s);
    void ReportSettingsWriteFailure();
    void ApplyFoldMode();
    // The fold column of the current mode: from the editor's width in mode 1, FWrapPos in mode 2.
    int FoldColumn() const;
    bool AllRowsFoldAt(int column);
    void ConnectEditor();
    void ConnectCommands();
    // The command objects: created before the settings are read, told them afterwards.
    void CreateCommands();
    void ApplyCommandSettings();
    void ConnectCommandObjects();
    void ConnectInsertCommands();
    void SetCaption();
    void SetModifiedPanel(bool modified);
    // The document's line end, set by every load, in its panel.
    void ShowLineEnd();
    void SetJumpEnabled(bool enabled);
    // Opens a chosen file here, in another copy, or by bringing the copy that shows it forward.
    void OpenInSomeWindow(const QByteArray& file);
    void DropFile(const QByteArray& file);
    void AfterLoad(const QByteArray& file);
    // The encoding a load found: read-only for unconverted text, the caption and its panel.
    void SetFileEncoding(const TFileEncoding& encoding);
    // The document's bytes for a save with the flags in target, or nothing when characters would
    // be left out and the user would rather not.
    std::optional<TEncodedText> EncodeForSave(std::uint8_t flags, const TFileEncoding& target);
    // Writes the document to name in target (code page text to the code page streams from the
    // rows); false when the user kept it from leaving characters out. Throws when writing fails.
    bool WriteDocument(const QByteArray& name, std::uint8_t flags, const TFileEncoding& target);
    // Where a save in place or a save as goes: the file's own encoding, the code page for text
    // that could not be converted.
    TFileEncoding SaveTarget() const;
    void NoteFolder(const QByteArray& file);
    void ReportOpenFailure();
    void ReportError(const std::exception& e);
    void ReportSaveFailure(const std::exception& e);
    QString DataFile(const QString& name) const;
    bool SameFileAsShown(const QByteArray& file) const;

    TWindowOptions FOptions;
    std::unique_ptr<IWindowDialogs> FDialogs;
    std::unique_ptr<ICopies> FCopies;
    std::unique_ptr<options::IOptionDialogs> FOptionDialogs;
    TSettingsFile FSettings;
    TAppSettings FStart; // the settings as read at start-up
    QString FProgramDir;

    TREDaru* FEditor = nullptr;
    QToolBar* FToolBar = nullptr;
    QMenu* FPopupMenu = nullptr;
    std::unique_ptr<TActionTable> FActions;
    std::unique_ptr<TStatusPanels> FPanels;
    std::unique_ptr<TFileHistory> FHistory;
    std::unique_ptr<TMenuShortcuts> FMenuShortcuts; // the keyboard page's view of the menu table
    std::unique_ptr<TRecoveryKeeper> FRecovery;
    QString FRecoveryFailure; // why there is no recovery file, said at start-up
    bool FEndRequested = false;
    // Children of the window.
    paraui::TEditCommands* FCmds = nullptr;
    TSearchCommands* FSearch = nullptr;
    toolsui::TConvertCommands* FConvert = nullptr;
    TCountCommands* FCounts = nullptr;
    THighlightBinding* FHighlight = nullptr;
    dictionary::TDictionaryCommands* FDictionary = nullptr;
    insert::TInsertCommands* FInsert = nullptr;
    insert::TUserTextCommands* FUserTexts = nullptr;

    // The state fields of the window.
    QByteArray FFileName;
    TFileEncoding FEncoding;
    QString FFolder;
    bool FLastFolderRem = true;
    int FFoldMode = 1;
    int FWrapPos = 70;
    int FInstanceNo = 1;
    int FHistoryNum = 10;
    std::array<std::string, 10> FRegTxt;
    bool FSoftTab = false;
    TColor FColLeftMgn = 0;
    TColor FColQuote = 0, FColURL = 0, FColMail = 0;
    bool FDspURL = true, FOpenURL = true, FSendMail = true;
    std::string FQuoteStr;
    bool FDspQuote = true, FDspTag = true;
    TImeMode FImeMode = imClose;
    bool FClipHisOn = true;
    int FClipHisNum = 20;
    bool FClipMove = true, FHisToClip = true;
    bool FPreviewPrinted = false;

    // What the panels and actions show, so the change handlers (run for every row of a re-fold)
    // touch the widgets only when something changes.
    bool FModifiedShown = false;
    bool FJumpShown = false;
    int FDocStateShown = -1; // CommandActivate's last "not empty", -1 before the first
    int FUndoShown = -1, FRedoShown = -1;

    bool FShown = false;
    bool FDestroying = false;
    bool FDestroyed = false;
};

} // namespace kolm::window
