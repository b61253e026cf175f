// Find and replace on Qt: the dialogs' buttons run the commands of app::TFindReplace, whose
// messages become message boxes over the dialog that asked.
#include "app/searchui/SearchCommands.h"

#include <cp932/Convert.h>

#include <QApplication>

namespace kolm {

namespace {

QString FromDocument(std::string_view bytes) {
    return QString::fromStdU16String(cp932::ToUtf16(bytes));
}

} // namespace

TSearchCommands::TSearchCommands(TREDaru& editor, IMessageBoxes& boxes, QWidget* window)
    : QObject(window), FEditor(editor), FBoxes(boxes), FFindReplace(editor.Core(), *this), FWindow(window) {
    FFindDialog = new TSearchDialog(TSearchDialog::skFind, window);
    FReplaceDialog = new TSearchDialog(TSearchDialog::skReplace, window);
    connect(FFindDialog, &TSearchDialog::findClicked, this, &TSearchCommands::FindDialog1Find);
    connect(FReplaceDialog, &TSearchDialog::findClicked, this, &TSearchCommands::ReplaceDialog1Find);
    connect(FReplaceDialog, &TSearchDialog::replaceClicked, this, &TSearchCommands::ReplaceDialog1Replace);
    connect(FReplaceDialog, &TSearchDialog::replaceAllClicked, this,
            &TSearchCommands::ReplaceDialog1ReplaceAll);
}

TSearchCommands::~TSearchCommands() {
    // With a window the window would delete them too; the pointers know when it did.
    delete FFindDialog.data();
    delete FReplaceDialog.data();
}

// ---- Menu commands ----

QString TSearchCommands::SelectionForDialog() const {
    const TSelArea& sel = FEditor.Core().SelArea();
    if (!sel.HasSel() && !sel.HasRowSel()) return {};
    // A line break cannot be typed into the one-line find text, and no occurrence can hold the
    // CR LF that the selected text gives for a paragraph end.
    std::string text = FEditor.Core().SelText();
    text.erase(std::min(text.find_first_of("\r\n"), text.size()));
    return FromDocument(text);
}

void TSearchCommands::SearchFind1() {
    const QString sel = SelectionForDialog();
    if (!sel.isEmpty()) FFindDialog->SetFindText(sel);
    FFindDialog->Present();
    emit findNextAvailable(true);
}

void TSearchCommands::SearchFindNext1() {
    if (FFindDialog->FindText().isEmpty()) {
        // Nothing was searched for yet: ask for the text instead of reporting it not found.
        SearchFind1();
        return;
    }
    const auto text = DocumentText(FFindDialog->FindText(), false);
    if (!text) return;
    FFindReplace.FindNext(*text, FFindDialog->Options().WholeWord);
}

void TSearchCommands::SearchReplace1() {
    const QString sel = SelectionForDialog();
    if (!sel.isEmpty()) FReplaceDialog->SetFindText(sel);
    FReplaceDialog->Present();
}

// ---- Dialog buttons ----
// The dialogs' buttons are no actions of the window: each finishes a re-fold under way itself,
// as every command on the whole document does.

void TSearchCommands::FindDialog1Find() {
    FEditor.FinishFold();
    if (const auto text = DocumentText(FFindDialog->FindText(), false))
        FFindReplace.Find(*text, FFindDialog->Options());
}

void TSearchCommands::ReplaceDialog1Find() {
    FEditor.FinishFold();
    if (const auto text = DocumentText(FReplaceDialog->FindText(), false))
        FFindReplace.Find(*text, FReplaceDialog->Options());
}

void TSearchCommands::ReplaceDialog1Replace() {
    FEditor.FinishFold();
    const auto find = DocumentText(FReplaceDialog->FindText(), false);
    if (!find) return;
    const auto replacement = DocumentText(FReplaceDialog->ReplaceText(), true);
    if (!replacement) return;
    FFindReplace.DoReplace(*find, *replacement, FReplaceDialog->Options());
}

void TSearchCommands::ReplaceDialog1ReplaceAll() {
    FEditor.FinishFold();
    const auto find = DocumentText(FReplaceDialog->FindText(), false);
    if (!find) return;
    const auto replacement = DocumentText(FReplaceDialog->ReplaceText(), true);
    if (!replacement) return;
    FFindReplace.DoReplaceAll(*find, *replacement, FReplaceDialog->Options());
}

std::optional<std::string> TSearchCommands::DocumentText(const QString& text, bool replacement) {
    auto r = cp932::FromUtf16(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())));
    if (r.unmappable == 0) return std::move(r.bytes);
    // Searching for the text without those characters would find something else.
    Beep();
    FBoxes.Warning(BoxParent(),
                   replacement
                       ? QStringLiteral("置換後の文字列に Shift_JIS で表せない文字が含まれています。")
                       : QStringLiteral("検索する文字列に Shift_JIS で表せない文字が含まれています。"));
    return std::nullopt;
}

// ---- ISearchUi ----

QWidget* TSearchCommands::BoxParent() const {
    return QApplication::activeWindow() ? QApplication::activeWindow() : FWindow.data();
}

bool TSearchCommands::ConfirmReplace(const std::string& question) {
    return FBoxes.AskOkCancel(BoxParent(), QString::fromStdString(question));
}

void TSearchCommands::Message(app::TSearchMessage, const std::string& text) {
    FBoxes.Information(BoxParent(), QString::fromStdString(text));
}

void TSearchCommands::Beep() {
    FBoxes.Beep();
}

void TSearchCommands::BeginBusy() {
    FBusy.Begin();
    if (FBusy.Depth() > 1) return;
    FSavedBars = FEditor.ScrollBars();
    FEditor.SetScrollBars(ssNone);
}

void TSearchCommands::EndBusy() {
    if (FBusy.Depth() == 1) FEditor.SetScrollBars(FSavedBars);
    FBusy.End();
}

} // namespace kolm
