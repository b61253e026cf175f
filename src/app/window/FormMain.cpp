// The main window's composition, start-up steps 1 to 5, editor events, resizing, activation, dropped
// files, the close prompt and shutdown.
#include "FormMain.h"

#include "HelpWindow.h"
#include "MenuShortcuts.h"
#include "RecoveryKeeper.h"

#include <app/para/FoldMode.h>
#include <app/para/ParaFrame.h>
#include <app/paraui/EditCommands.h>
#include <insert/UserTextCommands.h>
#include <platform/FileNames.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QResizeEvent>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QUrl>

// The help book and the icon are built into the library; a static library registers them itself.
static void InitWindowResources() { Q_INIT_RESOURCE(window); }

namespace kolm::window {

namespace {

QByteArray Untitled() {
    return UntitledName();
}

} // namespace

TFormMain::TFormMain(TWindowOptions options, QWidget* parent)
    : QMainWindow(parent), FOptions(std::move(options)),
      FSettings(FOptions.SettingsPath.isEmpty() ? TSettingsFile::DefaultPath() : FOptions.SettingsPath.toStdString()) {
    FDialogs = FOptions.Dialogs ? std::move(FOptions.Dialogs) : MakeQtDialogs();
    const QString program =
        FOptions.ProgramPath.isEmpty() ? QCoreApplication::applicationFilePath() : FOptions.ProgramPath;
    FProgramDir = FOptions.ProgramDir.isEmpty() ? QFileInfo(program).absolutePath() : FOptions.ProgramDir;
    // Registering first: this window then counts itself among the copies.
    FCopies = FOptions.Copies ? std::move(FOptions.Copies) : MakeRunningCopies(program);
    InitWindowResources();
    if (QGuiApplication::windowIcon().isNull())
        QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/kolmeditor.png")));
    FormCreate();
}

TFormMain::~TFormMain() {
    FormDestroy();
    // The editor's handlers point into this window.
    TREDaruCore& ed = Core();
    ed.OnChange = nullptr;
    ed.OnStatusChange = nullptr;
    ed.OnUndoChange = nullptr;
    ed.OnSelect = nullptr;
    ed.OnDisSelect = nullptr;
    FEditor->OnCharsLeftOut = nullptr;
    // The registered-text and personal data windows may still be open: they go after the actions.
    FUserTexts->OnAvailable = nullptr;
    FUserTexts->OnHelp = nullptr;
    // It reads the editor's core as it goes (a document with changes is kept once more).
    FRecovery.reset();
}

void TFormMain::FormCreate() {
    // 1. The designed window and its parts; the editor fills the client area.
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("KolmEditor"));
    resize(704, 500);
    FEditor = new TREDaru(this);
    FEditor->setObjectName(QStringLiteral("Editor"));
    ApplyMainWindowDesign(*FEditor);
    setCentralWidget(FEditor);
    FEditor->installEventFilter(this);
    FActions = std::make_unique<TActionTable>(this, menuBar());
    // Every command acts on the whole document as it is: a re-fold in slices is finished first
    // (connected before the commands themselves, so it runs before them).
    for (QAction* a : findChildren<QAction*>())
        connect(a, &QAction::triggered, FEditor, &TREDaru::FinishFold);
    FToolBar = addToolBar(QStringLiteral("ToolBar1"));
    FToolBar->setObjectName(QStringLiteral("ToolBar1"));
    FToolBar->setMovable(false);
    FToolBar->setIconSize(QSize(22, 22));
    FActions->BuildToolBar(FToolBar);
    FPanels = std::make_unique<TStatusPanels>(statusBar());
    statusBar()->setSizeGripEnabled(true);
    FPopupMenu = FActions->BuildPopupMenu(this);
    FEditor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FEditor, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { FPopupMenu->popup(FEditor->mapToGlobal(p)); });
    setAcceptDrops(true);
    FPreviewPrinted = false;
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive)
            AppActivate();
        else if (s == Qt::ApplicationInactive)
            AppDeactivate();
    });
    FCopies->OnActivateRequested = [this] {
        if (isMinimized())
            showNormal();
        raise();
        activateWindow();
    };

    // 3. The history follows the File menu's last separator.
    FHistory = std::make_unique<TFileHistory>(FSettings, FActions->Menu("mmnFile"), FActions->Item("smnFileSeparater"));
    FHistory->OnClick = [this](const QByteArray& path) { smnHistoryClick(path); };

    // 4. A new document.
    FFileName = Untitled();
    SetCaption();
    FPanels->SetText(1, QString());
    FPanels->SetText(2, TStatusPanels::CaretText(0, 0));
    FPanels->SetText(3, QStringLiteral("挿入"));
    ShowLineEnd();
    FPanels->SetText(5, TStatusPanels::EncodingText(FEncoding.Encoding));
    Core().SetInsertMode(true);
    CreateCommands();
    CreateRecovery();

    // 6. Settings, one consistent reading of the file; the cascade number of this copy.
    const TIniText ini = FSettings.Snapshot();
    // Eight places, 0 to 140 pixels: the eighth copy still steps on, the ninth starts again at 20.
    FInstanceNo = CountInstances();
    if (FInstanceNo > 8)
        FInstanceNo -= 7;
    ApplySettings(ini);
    // 17.
    ApplyFoldMode();

    ConnectEditor();
    ConnectCommands();
    ConnectCommandObjects();
    ApplyCommandSettings();
    // The start-up state of the commands: an empty document, nothing selected, nothing to undo.
    FDocStateShown = -1;
    CommandActivate();
    SetSelectionCommands(false);
    SetJumpEnabled(false);
}

void TFormMain::ConnectEditor() {
    TREDaruCore& ed = Core();
    // These run for every row a re-fold rewrites: they touch the widgets only on a change.
    ed.OnChange = [this] {
        FCmds->NoteChange();
        FRecovery->NoteChange();
        // A re-fold in slices shows on the screen as it goes, and it is no edit: the panel is left
        // as the resize rule sets it when the re-fold is done. An unfold is an edit.
        if (!FEditor->FoldPending() || FCmds->Unfolding()) SetModifiedPanel(true);
        SetJumpEnabled(true);
        CommandActivate();
    };
    ed.OnStatusChange = [this] {
        const TPoint c = Core().CaretPos();
        FPanels->SetText(2, TStatusPanels::CaretText(c.Y, c.X));
        FPanels->SetText(3, Core().InsertMode() ? QStringLiteral("挿入") : QStringLiteral("上書き"));
    };
    ed.OnUndoChange = [this](bool canUndo, bool canRedo) {
        if (FUndoShown != int(canUndo)) {
            FUndoShown = int(canUndo);
            FActions->SetEnabled("EditUndo1", canUndo);
        }
        if (FRedoShown != int(canRedo)) {
            FRedoShown = int(canRedo);
            FActions->SetEnabled("EditRedo1", canRedo);
        }
    };
    ed.OnSelect = [this] { SetSelectionCommands(true); };
    ed.OnDisSelect = [this] { SetSelectionCommands(false); };
    // The widget has beeped already.
    FEditor->OnCharsLeftOut = [this](std::size_t n) { FPanels->SetText(0, LeftOutText(n)); };
}

void TFormMain::ConnectCommands() {
    const auto on = [this](const char* name, auto fn) {
        connect(FActions->Action(name), &QAction::triggered, this, fn);
    };
    on("FileNew1", [this] { FileNew1Execute(); });
    on("FileOpen1", [this] { FileOpen1Execute(); });
    on("FileCloseOpen1", [this] { FileCloseOpen1Execute(); });
    on("FileSave1", [this] { FileSave1Execute(); });
    on("FileSaveAs1", [this] { FileSaveAs1Execute(); });
    on("FileFormatSave1", [this] { FileFormatSave1Execute(); });
    on("FileSaveOtherCode1", [this] { FileSaveOtherCode1Execute(); });
    on("InsertFromFile", [this] { InsertFromFileExecute(); });
    on("OpenReadme1", [this] { OpenReadme1Execute(); });
    on("FileExit1", [this] { FileExit1Execute(); });
    on("HelpContents1", [this] { HelpContents1Execute(); });
    on("HelpKeyWord1", [this] { HelpKeyWord1Execute(); });
    on("HelpAbout1", [this] { HelpAbout1Execute(); });
    on("ToolOption1", [this] { ShowOptions(); });
}

bool TFormMain::IsDocumentEmpty() const { return FEditor->Core().Rows(0).empty(); }

QString TFormMain::ShownFileName() const {
    return DisplayFileName(FFileName);
}

void TFormMain::SetCaption() {
    const QString encoding = FEncoding.Encoding == TEncoding::Utf8 ? QStringLiteral(" [UTF-8]") : QString();
    setWindowTitle(QStringLiteral("KolmEditor - ") + ShownFileName() + encoding);
}

void TFormMain::SetModifiedPanel(bool modified) {
    if (FModifiedShown == modified && FPanels->Text(1) == (modified ? ModifiedText() : QString()))
        return;
    FModifiedShown = modified;
    FPanels->SetText(1, modified ? ModifiedText() : QString());
}

void TFormMain::ShowLineEnd() {
    FPanels->SetText(4, TStatusPanels::LineEndText(Core().LineEnd()));
}

void TFormMain::SetJumpEnabled(bool enabled) {
    if (FJumpShown == enabled)
        return;
    FJumpShown = enabled;
    FActions->SetEnabled("alJumpToLastEditPos", enabled);
}

void TFormMain::SetSelectionCommands(bool hasSelection) {
    for (const char* a : {"EditCut1", "EditCopy1", "EditDelete1", "EditDeleteElse1"})
        FActions->SetEnabled(a, hasSelection);
}

int TFormMain::CountInstances() { return std::max(1, FCopies->CountInstances()); }

void TFormMain::DisplayHint(const QString& hint) { FPanels->SetText(0, LongHint(hint)); }

// ---- Show, resize, activation ----

void TFormMain::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!FShown) {
        FShown = true;
        FormShow();
    }
}

void TFormMain::FormShow() {
    if (!FOptions.Arguments.isEmpty()) {
        for (const QByteArray& arg : FOptions.Arguments) {
            if (RecoverFromArgument(arg)) continue;
            if (!IsRegularFile(arg)) break;
            try {
                LoadDocument(AbsoluteFileName(arg));
            } catch (...) {
                ReportOpenFailure();
                break;
            }
        }
    } else {
        AddHistory();
    }
    OfferRecoveries();
    SetSelectionCommands(false);
    FEditor->SetFocus();
    // Nothing this window changes will be kept: said once, while there is time to act on it.
    if (FSettings.ReadOnly()) FPanels->SetText(0, SettingsReadOnlyText());
}

bool TFormMain::eventFilter(QObject* watched, QEvent* e) {
    if (watched == FEditor && e->type() == QEvent::Resize && !FDestroying && FCmds) {
        // A resize that leaves the fold column where every row already is would re-fold nothing:
        // skipped, so dragging the window edge over a large document stays quick.
        const int column = FoldColumn();
        if (FFoldMode == 0 || column != FEditor->DefWrapPos() || !AllRowsFoldAt(column))
            FormResize();
    }
    return QMainWindow::eventFilter(watched, e);
}

int TFormMain::FoldColumn() const {
    if (FFoldMode != 1)
        return FWrapPos;
    return FCmds->WindowEdgeColumn();
}

bool TFormMain::AllRowsFoldAt(int column) {
    TREDaruCore& ed = Core();
    for (int r = 0; r < ed.RowCount(); ++r)
        if (ed.RowAttr(r).WrapPos != column)
            return false;
    return true;
}

void TFormMain::FormResize() {
    if (FDestroying || !FEditor || !FCmds)
        return;
    const bool modified = FEditor->Edited();
    const auto done = [this, modified] {
        if (!modified) {
            FEditor->SetEdited(false);
            SetModifiedPanel(false);
            SetJumpEnabled(false);
        }
    };
    if (FFoldMode == 0) {
        done();
        return;
    }
    // With nothing to undo or redo the re-fold needs no records (they would hold the whole
    // document twice). After edits it is recorded, so that undo finds the rows its records name.
    const bool record = Core().Recording() && (Core().CanUndo() || Core().CanRedo());
    FCmds->StartRefold(FoldColumn(), record, done);
}

void TFormMain::AppActivate() {
    // A program can switch the input method on and off for a widget but not open or close the
    // desktop's input method: the mode is kept and handed to the editor, which enables it.
    FEditor->SetImeMode(FImeMode);
    if (FEditor->hasFocus())
        FEditor->SetFocus();
}

void TFormMain::AppDeactivate() {
    // The desktop does not tell a program whether its input method is open; the mode the editor
    // has is what was last set.
    if (FEditor->ImeMode() == imOpen || FEditor->ImeMode() == imClose)
        FImeMode = FEditor->ImeMode();
}

bool TFormMain::event(QEvent* e) {
    if (e->type() == QEvent::StatusTip) {
        DisplayHint(static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    return QMainWindow::event(e);
}

// ---- Dropped files ----

void TFormMain::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasUrls())
        for (const QUrl& u : e->mimeData()->urls())
            if (u.isLocalFile()) {
                e->acceptProposedAction();
                return;
            }
}

void TFormMain::dropEvent(QDropEvent* e) {
    e->acceptProposedAction();
    DropUrls(e->mimeData()->urls());
}

void TFormMain::DropUrls(const QList<QUrl>& urls) {
    for (const QUrl& u : urls) {
        if (u.isLocalFile()) {
            DropFile(LocalFileBytes(u));
            return;
        }
    }
}

void TFormMain::DropFile(const QByteArray& file) {
    if (!IsDocumentEmpty()) {
        CreateNewEditor(file);
        return;
    }
    try {
        LoadDocument(file);
    } catch (...) {
        ReportOpenFailure();
    }
    raise();
    activateWindow();
}

// ---- Closing ----

void TFormMain::closeEvent(QCloseEvent* e) {
    if (FormClose())
        e->accept();
    else
        e->ignore();
}

bool TFormMain::FormClose() {
    // The personal data window's question first: its Cancel keeps both windows.
    if (!FUserTexts->QueryCloseMain()) return false;
    if (!FEditor->Edited())
        return true;
    FDialogs->Beep();
    const TAnswer a =
        FDialogs->AskYesNoCancel(this, ShownFileName() + QStringLiteral(" への変更を保存しますか？"));
    if (a == TAnswer::Cancel)
        return false;
    if (a == TAnswer::No) {
        FRecovery->Discard();
        return true;
    }
    const bool saved = FileSave1Execute();
    // A cancelled save as, and also a save that failed, keep the window and its changes.
    if (!saved || FFileName == Untitled()) {
        if (!FEditor->Edited())
            FEditor->SetEdited(true);
        FModifiedShown = false;
        SetModifiedPanel(true);
        return false;
    }
    return true;
}

void TFormMain::FormDestroy() {
    if (FDestroyed)
        return;
    FDestroyed = true;
    FDestroying = true;
    const bool maximized = isMaximized();
    const QRect frame(pos(), size());
    const int foldMode = FFoldMode, wrapPos = FWrapPos;
    const auto regTxt = FRegTxt;
    const bool lastFolderRem = FLastFolderRem;
    const std::string folder = FFolder.toStdString();
    // One locked write; a file that cannot be written is not reported here (a read-only one was at
    // start-up).
    FSettings.Update([&](TIniText& ini) {
        if (ini.ReadBool("Form", "RemLastWin", true)) {
            if (maximized) {
                ini.WriteBool("Form", "Maximized", true);
            } else {
                ini.WriteBool("Form", "Maximized", false);
                ini.WriteInteger("Form", "Top", frame.top());
                ini.WriteInteger("Form", "Left", frame.left());
                ini.WriteInteger("Form", "Width", frame.width());
                ini.WriteInteger("Form", "Height", frame.height());
            }
        }
        ini.WriteInteger("Basic", "FoldLine", foldMode);
        ini.WriteInteger("Basic", "WrapPos", wrapPos);
        for (int i = 0; i < 10; ++i)
            ini.WriteCp932("RegTxt", "Text" + std::to_string(i), regTxt[std::size_t(i)]);
        ini.WriteBool("Basic", "LastFolderRem", lastFolderRem);
        ini.WriteString("Basic", "DefaultFolder", folder);
    });
    THelpWindow::CloseHelp();
}

// ---- Help ----

void TFormMain::HelpContents1Execute() {
    THelpWindow::Instance(FProgramDir, this)->ShowContents();
}

void TFormMain::HelpKeyWord1Execute() {
    THelpWindow::Instance(FProgramDir, this)->ShowKeywordSearch();
}

void TFormMain::ShowHelpContext(int number) {
    THelpWindow::Instance(FProgramDir, this)->ShowContext(number);
}

void TFormMain::HelpAbout1Execute() { FDialogs->About(this); }

} // namespace kolm::window
