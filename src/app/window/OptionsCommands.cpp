// The options dialog on the window: what it starts from, and OK's effect on the window, the editor,
// the command objects and the settings file.
#include "FormMain.h"

#include "MenuShortcuts.h"

#include <app/para/ParaFrame.h>
#include <app/paraui/EditCommands.h>
#include <editor/BusyCursor.h>
#include <editor/core/UpdateLock.h>

#include <QAction>

namespace kolm::window {

namespace {

// Moves option values between the running window, the options dialog and the settings.
// CurrentOptions starts from a settings snapshot and lays the window's and editor's live values
// over it; the dialog built from that result hands values back through its Apply hook.
// ApplyOptions merges them into a fresh snapshot, applies that to the window and editor, stores
// it, and last decides whether the rows must be folded again. The two copy functions share one
// field list, so a field added there travels both ways.
void CopyToOptions(const TAppSettings& s, options::TOptionValues& v) {
#define KOLM_COPY(type, name) v.name = s.name;
    KOLM_OPTION_FIELDS(KOLM_COPY)
#undef KOLM_COPY
}

// Writes just the fields in KOLM_OPTION_FIELDS. The rest of s stays as it was, so the caller must
// fill s from the settings first.
void CopyFromOptions(const options::TOptionValues& v, TAppSettings& s) {
#define KOLM_COPY(type, name) s.name = v.name;
    KOLM_OPTION_FIELDS(KOLM_COPY)
#undef KOLM_COPY
}

// The keys OK writes, in its order. Fold mode, fold width and the folder are written at exit.
const char* const OptionKeys[][2] = {
    {"Display", "SoftTab"},       {"Display", "Cr"},         {"Display", "Tab"},
    {"Display", "AnsiSpace"},     {"Display", "WrapLine"},   {"Display", "RowNum"},
    {"Display", "ColIndicate"},   {"Basic", "WordWrap"},     {"Basic", "FreeCaret"},
    {"Basic", "JpnBanBreak"},     {"Basic", "BanHead"},      {"Basic", "BanEnd"},
    {"Form", "RemLastWin"},       {"Font", "DisplayName"},   {"Font", "DisplaySize"},
    {"Font", "PrintName"},        {"Font", "PrintSize"},     {"Display", "CharPich"},
    {"Display", "RowPich"},       {"Display", "TabSize"},    {"Display", "AutoIndent"},
    {"Display", "AutoJpnIndent"}, {"Basic", "IME"},          {"Print", "TopMargin"},
    {"Print", "BottomMargin"},    {"Print", "LeftMargin"},   {"Print", "RightMargin"},
    {"Print", "LineMargin"},      {"Print", "LineNumber"},   {"Print", "Header"},
    {"Print", "HeaderAlign"},     {"Print", "Footer"},       {"Print", "FooterAlign"},
    {"Display", "HistoryNum"},    {"Color", "FontColor"},    {"Color", "Color"},
    {"Color", "ColURL"},          {"Color", "ColMail"},      {"Color", "ColQuote"},
    {"Color", "ColCr"},           {"Color", "ColSelText"},   {"Color", "ColSelBrush"},
    {"Color", "ColRowNo"},        {"Color", "ColLeftMgn"},   {"Link", "DspURL"},
    {"Link", "OpenURL"},          {"Link", "SendMail"},      {"Display", "QuoteStr"},
    {"Display", "DspQuote"},      {"Display", "DspTag"},     {"Clipboard", "ClipHisOn"},
    {"Clipboard", "ClipHisNum"},  {"Clipboard", "ClipMove"}, {"Clipboard", "HisToClip"},
};

} // namespace

// Values held live win over the settings, so a fold mode switched since the last store shows as it
// is now. A field not assigned after the copy, such as RowNum, shows what the settings hold.
options::TOptionValues TFormMain::CurrentOptions() {
    const TAppSettings file = ReadAppSettings(FSettings.Snapshot());
    options::TOptionValues v;
    CopyToOptions(file, v);
    const TREDaru& ed = *FEditor;
    v.FoldLine = FFoldMode;
    v.WrapPos = FWrapPos;
    v.CharPich = ed.CharPich();
    v.RowPich = ed.RowPich();
    v.TabSize = ed.TabSize();
    v.SoftTab = FSoftTab;
    v.FontColor = ed.FontColor();
    v.Color = ed.Color();
    v.ColURL = FColURL;
    v.ColMail = FColMail;
    v.ColQuote = FColQuote;
    v.ColCr = ed.ColCr();
    v.ColSelText = ed.ColSelText();
    v.ColSelBrush = ed.ColSelBrush();
    v.ColRowNo = ed.ColRowNo();
    v.ColLeftMgn = FColLeftMgn;
    v.DspURL = FDspURL;
    v.OpenURL = FOpenURL;
    v.SendMail = FSendMail;
    v.QuoteStr = FQuoteStr;
    v.DspQuote = FDspQuote;
    v.DspTag = FDspTag;
    v.LastFolderRem = FLastFolderRem;
    v.DefaultFolder = FFolder.toStdString();
    v.HistoryNum = FHistoryNum;
    v.ClipHisOn = FClipHisOn;
    v.ClipHisNum = FClipHisNum;
    v.ClipMove = FClipMove;
    v.HisToClip = FHisToClip;
    return v;
}

std::unique_ptr<options::TPagesDlgOption> TFormMain::CreateOptionsDialog(options::TOptionsPage page,
                                                                         QWidget* parent) {
    // Made at the first dialog and reused by later ones. A supplied set is moved out of FOptions,
    // so from then on FOptionDialogs is its sole owner.
    if (!FOptionDialogs)
        FOptionDialogs =
            FOptions.OptionDialogs ? std::move(FOptions.OptionDialogs) : options::MakeQtOptionDialogs();
    if (!FMenuShortcuts)
        FMenuShortcuts =
            std::make_unique<TMenuShortcuts>(*FActions, FSettings, [this] { ReportSettingsWriteFailure(); });
    // The hooks carry raw pointers and lambdas that capture this. The window keeps ownership of
    // what they point to and must outlive the dialog.
    options::TOptionsHooks hooks;
    hooks.Boxes = FDialogs.get();
    hooks.Pickers = FOptionDialogs.get();
    hooks.Shortcuts = FMenuShortcuts.get();
    hooks.ShowHelpContext = [this](int context) { ShowHelpContext(context); };
    hooks.Apply = [this](const options::TOptionValues& v) { ApplyOptions(v); };
    // The dialog has both a parent and a unique_ptr. The caller must let the unique_ptr go before
    // the parent is destroyed, or the dialog would be deleted twice.
    auto dlg = std::make_unique<options::TPagesDlgOption>(CurrentOptions(), std::move(hooks),
                                                          parent ? parent : this);
    dlg->ShowPage(page);
    return dlg;
}

// The result only tells how the dialog closed. The values themselves reach the window through the
// Apply hook, not through this return.
bool TFormMain::ShowOptions(options::TOptionsPage page, QWidget* parent) {
    const std::unique_ptr<options::TPagesDlgOption> dlg = CreateOptionsDialog(page, parent);
    return dlg->exec() == QDialog::Accepted;
}

void TFormMain::ReportSettingsWriteFailure() {
    FDialogs->Beep();
    FDialogs->Error(this, QStringLiteral("設定ファイル %1 に書き込めませんでした。")
                              .arg(QString::fromStdString(FSettings.Path())));
}

void TFormMain::ApplyOptions(const options::TOptionValues& v) {
    TBusyCursor busy;
    TREDaru& ed = *FEditor;
    // Read again rather than kept from when the dialog opened, so settings outside the option list
    // go through ApplySharedSettings with their current values.
    TAppSettings s = ReadAppSettings(FSettings.Snapshot());
    CopyFromOptions(v, s);
    // These old values must be taken before ApplySharedSettings, which changes the live ones; the
    // fold decision at the end compares the two sets.
    const int oldMode = FFoldMode;
    const int oldColumn = FoldColumn();
    const bool foldRules = ed.Options() & (aoWordWrap | aoJpnBanBreak);
    const std::string oldHead = ed.BanHead(), oldEnd = ed.BanEnd();
    const int oldTab = ed.TabSize();
    {
        TUpdateLock lock(Core());
        // The input method setting is left to the next start.
        ApplySharedSettings(s);
        // Has to follow ApplySharedSettings so that the fixed margin of 10 is what remains when
        // row numbers are off.
        if (!v.RowNum) ed.SetLeftMgn(10);
        ed.SetTopMgn(0);
        FHistory->Trim(FHistoryNum);
    }
    // Storing comes after applying, so a failed write is reported while the window already runs
    // with the new options.
    StoreOptions(s);
    ApplyCommandSettings();

    // The fold mode through its command when it changed; otherwise a re-fold only when something
    // that decides where rows break changed.
    const bool rulesChanged = foldRules != bool(ed.Options() & (aoWordWrap | aoJpnBanBreak)) ||
                              oldHead != ed.BanHead() || oldEnd != ed.BanEnd() || oldTab != ed.TabSize();
    // FFoldMode already holds the new mode here. It is put back so that SetFoldMode sees a real
    // change: going from 0 to 1, the field returns to 0 and SetFoldMode(1) makes the switch.
    if (FFoldMode != oldMode) {
        const int mode = FFoldMode;
        FFoldMode = oldMode;
        SetFoldMode(mode);
    } else if (FFoldMode != 0 &&
               (rulesChanged || FoldColumn() != oldColumn || !AllRowsFoldAt(FoldColumn()))) {
        // Reached with an unchanged, nonzero fold mode. A tab size going from 4 to 8 is enough,
        // even at the same fold column, because it counts as a changed rule.
        FormResize();
    }
    ed.RepaintAll();
}

void TFormMain::StoreOptions(const TAppSettings& s) {
    const bool currentWindow = !s.RemLastWin;
    const bool maximized = isMaximized();
    // For a top-level window pos() includes the window frame and size() does not, so this
    // rectangle mixes the two on purpose of storage: outer corner, inner extent.
    const QRect frame(pos(), size());
    const bool ok = FSettings.Update([&](TIniText& ini) {
        for (const auto& [section, key] : OptionKeys) {
            // The result of FindKey is dereferenced unchecked, so a pair added to OptionKeys must
            // also be one that FindKey knows.
            WriteKey(ini, s, *FindKey(section, key));
            // The window's place is stored at once when it is to be the default.
            if (std::string_view(key) == "RemLastWin" && currentWindow) {
                ini.WriteBool("Form", "Maximized", maximized);
                // A maximized window leaves the stored position and size alone, so the keys for
                // its normal place are not replaced by the maximized extent.
                if (!maximized) {
                    ini.WriteInteger("Form", "Top", frame.top());
                    ini.WriteInteger("Form", "Left", frame.left());
                    ini.WriteInteger("Form", "Width", frame.width());
                    ini.WriteInteger("Form", "Height", frame.height());
                }
            }
        }
    });
    if (!ok) ReportSettingsWriteFailure();
}

} // namespace kolm::window
