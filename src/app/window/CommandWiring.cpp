// The command objects on the window: the edit, jump, fold-mode and paragraph commands, find and
// replace, the link, quote and tag colours, the editor's key and wheel handlers, and the command
// enabling by document emptiness. Their boxes go through the window's dialogs, so every box of the
// program is answered in one place.
#include <QAction>
#include <QWidget>

#include "FormMain.h"

#include <app/para/JapaneseOrder.h>
#include <app/paraui/CommandState.h>
#include <app/paraui/EditCommands.h>
#include <app/paraui/EditorInput.h>
#include <app/searchui/HighlightBinding.h>
#include <app/searchui/SearchCommands.h>
#include <app/toolsui/ConvertCommands.h>
#include <app/toolsui/CountCommands.h>
#include <dictionary/DictionaryCommands.h>
#include <insert/InsertCommands.h>
#include <insert/UserTextCommands.h>
#include <print/PrintSub.h>

#include <QFileInfo>
#include <QMenu>

namespace kolm::window {

QString TFormMain::LeftOutText(std::size_t count) {
    return QStringLiteral("Shift_JIS で表せない文字を %1 文字省きました。").arg(count);
}

// Makes the command objects with this window as the last argument. The order matters: FCounts
// takes *FSearch and FUserTexts takes *FInsert, so those two must exist first. The left-out
// handler must be set on ui before the lines that hand it on to FInsert and FUserTexts. Nothing is
// connected to an action here; ConnectCommandObjects does that and has to run afterwards.
void TFormMain::CreateCommands() {
    FCmds = new paraui::TEditCommands(*FEditor, *FDialogs, this, this);
    paraui::TParaUiQt& ui = FCmds->Ui();
    // The beep came first.
    ui.OnCharactersLeftOut = [this](std::size_t n) { FPanels->SetText(0, LeftOutText(n)); };

    FSearch = new TSearchCommands(*FEditor, *FDialogs, this);
    FConvert = new toolsui::TConvertCommands(*FEditor, *FDialogs, this, this);
    FCounts = new TCountCommands(*FEditor, *FDialogs, *FSearch, this);
    // The user's word list lives with the settings: an installed program's folder is not writable.
    FDictionary = new dictionary::TDictionaryCommands(
        *FEditor, *FDialogs, this, [this](const QString& name) { return DataFile(name); },
        [](const std::vector<std::string_view>& words) { return para::TJapaneseOrder().SortedOrder(words); });
    FDictionary->LoadDictionaries(QFileInfo(QString::fromStdString(FSettings.Path())).absolutePath() +
                                  QStringLiteral("/user.dic"));
    FInsert = new insert::TInsertCommands(*FEditor, *FDialogs, FSettings, this);
    FInsert->OnCharactersLeftOut = ui.OnCharactersLeftOut;
    FUserTexts = new insert::TUserTextCommands(*FEditor, *FDialogs, FSettings, *FInsert, FRegTxt, this);
    FUserTexts->OnCharactersLeftOut = ui.OnCharactersLeftOut;
}

// Pushes the window's setting fields into the command objects. It uses FHighlight, which is made
// only at the end of ConnectCommandObjects, so that call must come before the first use of this
// one.
void TFormMain::ApplyCommandSettings() {
    FCmds->SetFoldMode(FFoldMode);
    FCmds->SetWrapPos(FWrapPos);
    FCmds->SetQuoteStr(FQuoteStr);
    // Built afresh on each call and passed as a whole, so a member of THighlightOptions that is
    // not set here goes back to its default each time. A new highlight setting needs its line here
    // as well.
    app::THighlightOptions o;
    o.SoftTab = FSoftTab;
    o.DspQuote = FDspQuote;
    o.QuoteStr = FQuoteStr;
    o.ColQuote = FColQuote;
    o.DspTag = FDspTag;
    o.DspURL = FDspURL;
    o.OpenURL = FOpenURL;
    o.SendMail = FSendMail;
    o.ColURL = FColURL;
    o.ColMail = FColMail;
    FHighlight->SetOptions(o);
    FHighlight->SetFileName(ShownFileName());
    // Filled by position, so the four values must stay in the order in which the options type
    // declares them. Two exchanged on/off values would still compile.
    FUserTexts->SetClipOptions({FClipHisOn, FClipHisNum, FClipMove, FHisToClip});
}

// Joins the objects of CreateCommands to the actions and the window. The lambdas look actions up
// by name, so FActions must already hold them, and FPopupMenu must exist for
// ConnectInsertCommands.
void TFormMain::ConnectCommandObjects() {
    FCmds->Connect([this](const std::string& name) { return FActions->Action(name); });
    // The index into names is the fold mode, in the same order as the branches of SetFoldMode.
    // FFoldMode takes the mode as it comes, and only the lookup is clamped: mode 2 checks
    // EditoFoldNum1, and a mode of 5 would check it too. setChecked emits toggled but not
    // triggered, so a slot on triggered does not run a second time.
    connect(FCmds, &paraui::TEditCommands::FoldModeChanged, this, [this](int mode) {
        static const char* const names[] = {"EditDontFold1", "EditFoldWindow1", "EditoFoldNum1"};
        FFoldMode = mode;
        FActions->Action(names[std::clamp(mode, 0, 2)])->setChecked(true);
    });
    connect(FCmds, &paraui::TEditCommands::JumpToLastEditDisabled, this, [this] { SetJumpEnabled(false); });
    connect(FCmds, &paraui::TEditCommands::ModifiedCleared, this, [this] { SetModifiedPanel(false); });
    connect(FCmds, &paraui::TEditCommands::CommandFailed, this, [this](const QString& what) {
        FDialogs->Beep();
        FDialogs->Error(this, what);
    });

    connect(FActions->Action("SearchFind1"), &QAction::triggered, FSearch, &TSearchCommands::SearchFind1);
    connect(FActions->Action("SearchFindNext1"), &QAction::triggered, FSearch,
            &TSearchCommands::SearchFindNext1);
    connect(FActions->Action("SearchReplace1"), &QAction::triggered, FSearch,
            &TSearchCommands::SearchReplace1);
    connect(FSearch, &TSearchCommands::findNextAvailable, this,
            [this](bool on) { FActions->SetEnabled("SearchFindNext1", on); });

    FConvert->Connect([this](const std::string& name) { return FActions->Action(name); });
    connect(FActions->Action("ChCount"), &QAction::triggered, FCounts, &TCountCommands::ChCount);
    connect(FActions->Action("WordCount"), &QAction::triggered, FCounts, &TCountCommands::WordCount);
    connect(FActions->Action("TargetCount"), &QAction::triggered, FCounts, &TCountCommands::TargetCount);
    connect(FActions->Action("ManuscriptCount"), &QAction::triggered, FCounts,
            &TCountCommands::ManuscriptCount);
    connect(FActions->Action("ToolSum"), &QAction::triggered, FCounts, &TCountCommands::ToolSum);
    connect(FCounts, &TCountCommands::targetCountAvailable, this,
            [this](bool on) { FActions->SetEnabled("TargetCount", on); });

    // The print code has its own page enum, translated here to that of the options dialog: Font
    // goes to Font and every other value to Print. PrintHost hands this function on, so it must be
    // set before a print dialog is made.
    OpenOptionsPage = [this](QWidget* parent, print::TOptionsPage page) {
        ShowOptions(page == print::TOptionsPage::Font ? options::TOptionsPage::Font : options::TOptionsPage::Print,
                    parent);
    };
    connect(FActions->Action("FilePrint1"), &QAction::triggered, this, [this] { FilePrint1Execute(); });
    connect(FActions->Action("FilePrintPreview1"), &QAction::triggered, this,
            [this] { FilePrintPreview1Execute(); });
    connect(FActions->Action("ToolSpell"), &QAction::triggered, FDictionary,
            &dictionary::TDictionaryCommands::ToolSpell);
    connect(FActions->Action("ToolEngToJap"), &QAction::triggered, FDictionary,
            &dictionary::TDictionaryCommands::ToolEngToJap);
    connect(FActions->Action("ToolJapToEng"), &QAction::triggered, FDictionary,
            &dictionary::TDictionaryCommands::ToolJapToEng);
    // The dictionary reports by signal where the edit and insert objects take a handler; both ways
    // end in the same text on panel 0.
    connect(FDictionary, &dictionary::TDictionaryCommands::charactersLeftOut, this,
            [this](std::size_t n) { FPanels->SetText(0, LeftOutText(n)); });
    ConnectInsertCommands();

    paraui::InstallEditorHooks(*FEditor);
    // After the window's own editor handlers: the binding keeps and calls them.
    FHighlight = new THighlightBinding(*FEditor, this);
}

// Gathers what a print dialog needs from the window, anew for each dialog. The lambdas hold this
// and several members are plain pointers into the window, so the host must not outlive it.
print::TPrintHost TFormMain::PrintHost() {
    print::TPrintHost h;
    h.Editor = &FEditor->Core();
    h.MainWindow = this;
    h.Boxes = FDialogs.get();
    // Reads the settings at the time of the call, so a change written since the dialog opened is
    // seen at the next call. The struct starts from its defaults and a missing key leaves them
    // alone: without a TopMargin key the margin is 15. Sanitize has to follow the read, since it
    // replaces values that have the right kind but cannot be used.
    h.ReadSettings = [this] {
        TAppSettings a;
        ReadSettings(FSettings.Snapshot(), a);
        Sanitize(a);
        print::TPrintSettings s;
        s.PrintName = a.PrintName;
        s.PrintSize = a.PrintSize;
        s.TopMargin = a.TopMargin;
        s.BottomMargin = a.BottomMargin;
        s.LeftMargin = a.LeftMargin;
        s.RightMargin = a.RightMargin;
        s.LineMargin = a.LineMargin;
        s.LineNumber = a.LineNumber;
        s.Header = a.Header;
        s.HeaderAlign = a.HeaderAlign;
        s.Footer = a.Footer;
        s.FooterAlign = a.FooterAlign;
        return s;
    };
    h.AskPdfFileName = [this](QWidget* parent, const QString& suggested) {
        TFileDialogRequest r;
        r.Title = QStringLiteral("PDF ファイルに印刷");
        r.Folder = suggested;
        r.Filter = QStringLiteral("PDF (*.pdf)");
        r.DefaultSuffix = QStringLiteral("pdf");
        r.Save = true;
        return FDialogs->SaveFileName(parent, r);
    };
    h.OpenOptions = OpenOptionsPage;
    h.UnavailableTip = NotAvailableText();
    // A function and not a string, so the dialog gets the name shown when it asks.
    h.FileName = [this] { return ShownFileName(); };
    // Points at a member of the window, so what is stored there outlasts the dialog, which is a
    // local object in both print commands.
    h.PreviewPrinted = &FPreviewPrinted;
    h.Target = PrintTarget;
    return h;
}

void TFormMain::FilePrint1Execute() {
    print::TfrmPrint dialog(PrintHost(), this);
    dialog.exec();
}

// Goes straight to the preview handler of a dialog that is not run with exec here, so preview and
// printing share the same host and settings. The dialog is destroyed on return, so the preview
// must be finished when btnPreviewClick comes back.
void TFormMain::FilePrintPreview1Execute() {
    print::TfrmPrint dialog(PrintHost(), this);
    dialog.btnPreviewClick();
}

void TFormMain::ConnectInsertCommands() {
    using insert::TInsertCommands;
    using insert::TUserTextCommands;
    // The receiver is also the context of the connection, so Qt drops the connection when that
    // object is destroyed.
    const auto on = [this](const char* name, auto* receiver, auto slot) {
        connect(FActions->Action(name), &QAction::triggered, receiver, slot);
    };
    on("alInsertMark", FInsert, &TInsertCommands::alInsertMark);
    on("alInsertSeparator", FInsert, &TInsertCommands::alInsertSeparator);
    on("alInsertSeason", FInsert, &TInsertCommands::alInsertSeason);
    on("alInsertCliche", FInsert, &TInsertCommands::alInsertCliche);
    on("alInsertCode", FInsert, &TInsertCommands::alInsertCode);
    on("InsertDateTime", FInsert, &TInsertCommands::InsertDateTime);
    on("alInsertCalendar", FInsert, &TInsertCommands::alInsertCalendar);
    on("RegTxtEdit", FUserTexts, &TUserTextCommands::RegTxtEditExecute);
    on("alInsertPersData", FUserTexts, &TUserTextCommands::alInsertPersDataExecute);
    on("alFocusPersData", FUserTexts, &TUserTextCommands::alFocusPersDataExecute);
    on("alInsertClipHis", FUserTexts, &TUserTextCommands::alInsertClipHisExecute);
    // Ctrl+Enter on the main keys and on the keypad; never a line break. Qt keeps these keys alive
    // while the personal data window (a tool window of this one) is active, so the command also
    // serves that window's way back.
    FActions->Action("alFocusPersData")
        ->setShortcuts(
            {QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key_Return)),
             QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key_Enter)),
             QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter))});

    std::array<QAction*, 10> commands{};
    for (int n = 0; n < 10; ++n) {
        commands[std::size_t(n)] = FActions->Action("InsertRegTxt_" + std::to_string(n));
        // n is captured by value because the slot runs long after the loop has ended.
        // InsertRegTxt_3 therefore inserts text 3, and the number in the action name must stay
        // equal to the index.
        connect(commands[std::size_t(n)], &QAction::triggered, FUserTexts,
                [this, n] { FUserTexts->InsertRegTxt(n); });
    }
    // Both submenus get items of their own: the captions differ, and the commands keep their
    // shortcuts while an item shows "未登録".
    QMenu* mainMenu = FActions->Menu("RegTxt");
    const auto mainItems = FUserTexts->OwnRegTxtItems(mainMenu, commands, QStringLiteral("RegTxt_"));
    // The item list is copied into the lambda, since the local one is gone by the time the menu
    // opens. The update runs before each showing, so the items need no refresh at other times.
    connect(mainMenu, &QMenu::aboutToShow, this,
            [this, mainItems] { FUserTexts->UpdateRegTxtMenu(mainItems, false); });
    // A popup menu without this submenu gives a null pointer and is passed over. The commands
    // themselves are already connected above and do not depend on it.
    if (QMenu* popup = FPopupMenu->findChild<QMenu*>(QStringLiteral("RegTxtPop"))) {
        const auto popItems = FUserTexts->OwnRegTxtItems(popup, commands, QStringLiteral("RegTxtPop_"));
        connect(popup, &QMenu::aboutToShow, this,
                [this, popItems] { FUserTexts->UpdateRegTxtMenu(popItems, true); });
    }
    FUserTexts->OnAvailable = [this](const char* action, bool on) { FActions->SetEnabled(action, on); };
    FUserTexts->OnHelp = [this](int context) { ShowHelpContext(context); };
}

void TFormMain::CommandActivate() {
    // Run for every row a re-fold rewrites: the actions are touched only when emptiness changes.
    const bool hasText = !IsDocumentEmpty();
    // FDocStateShown holds 0 or 1 for the state last applied. The load steps set it to -1, which
    // equals neither, so the first call after a load applies the state even when emptiness is the
    // same as before. Typing into a document that already has text stops here.
    if (FDocStateShown == int(hasText)) return;
    FDocStateShown = int(hasText);
    paraui::ComputeCommandState(*FEditor).Apply(
        [this](const std::string& action, bool on) { FActions->SetEnabled(action, on); },
        [this](const std::string& item, bool on) { FActions->SetItemEnabled(item, on); });
}

// Runs the fold command itself instead of setting a value. FFoldMode is not written here; the
// FoldModeChanged handler stores it and checks the action. Out-of-range modes go to the nearest
// end, as in that handler: -1 runs EditDontFold1, and 7 runs EditoFoldNum1.
void TFormMain::SetFoldMode(int mode) {
    if (mode <= 0)
        FCmds->EditDontFold1();
    else if (mode == 1)
        FCmds->EditFoldWindow1();
    else
        FCmds->EditoFoldNum1();
}

} // namespace kolm::window
