// Registered texts, personal data and the clipboard history.
#include "insert/UserTextCommands.h"

#include <cp932/Convert.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

namespace kolm::insert {

// Runs the commands that put the user's own texts into the editor and keeps the clipboard history.
// Clipboard changes go from the detector to ZuClipDetector1ClipChange, which records them while
// the history is on; a menu offers them, and FInsert calls HistoryItemChosen back for the chosen
// one. The two windows are held by QPointer, so null means closed, and OnAvailable turns each
// window's command off and on with it. The editor, the settings and the text array are references
// and must outlive this object.
TUserTextCommands::TUserTextCommands(TREDaru& editor, IMessageBoxes& boxes, TSettingsFile& settings,
                                     TInsertCommands& insert, std::array<std::string, 10>& regTxt,
                                     QWidget* window)
    : QObject(window), FEditor(editor), FBoxes(boxes), FSettings(settings), FInsert(insert), FRegTxt(regTxt),
      FWindow(window) {
    FDetector = new TZuClipDetector(this);
    FDetector->setObjectName(QStringLiteral("ZuClipDetector1"));
    FDetector->SetOnClipChange([this] { ZuClipDetector1ClipChange(); });
    FInsert.OnHistoryItem = [this](QAction* item) { HistoryItemChosen(item); };
}

// ---- Registered texts ----

std::array<QAction*, 10> TUserTextCommands::OwnRegTxtItems(QMenu* submenu,
                                                           const std::array<QAction*, 10>& actions,
                                                           const QString& namePrefix) {
    // An item and its command are separate actions because UpdateRegTxtMenu disables the item of
    // an empty text, and a disabled QAction ignores its shortcut; the command keeps its own state.
    std::array<QAction*, 10> items{};
    for (int n = 0; n < 10; ++n) {
        QAction* command = actions[std::size_t(n)];
        auto* item = new QAction(command->text(), submenu);
        item->setObjectName(namePrefix + QString::number(n));
        item->setStatusTip(command->statusTip());
        item->setProperty("Command", QVariant::fromValue<QObject*>(command));
        connect(item, &QAction::triggered, command, &QAction::trigger);
        // Inserted before the command it replaces, so the item takes over that place before the
        // command leaves the submenu.
        submenu->insertAction(command, item);
        submenu->removeAction(command);
        items[std::size_t(n)] = item;
    }
    return items;
}

void TUserTextCommands::UpdateRegTxtMenu(const std::array<QAction*, 10>& items, bool contextMenu) {
    for (int n = 0; n < 10; ++n) {
        QAction* item = items[std::size_t(n)];
        const std::string& text = FRegTxt[std::size_t(n)];
        item->setEnabled(!text.empty());
        QString caption = QString::fromStdU16String(
            cp932::ToUtf16(contextMenu ? RegTxtPopupCaption(n, text) : RegTxtMainCaption(n, text)));
        // The command's shortcut, shown in the shortcut column of the main menu.
        const auto* command = qobject_cast<QAction*>(item->property("Command").value<QObject*>());
        // The shortcut goes into the caption as text, since setting it on the item as well could
        // make the key ambiguous with the command's. A caption X with Ctrl+1 becomes X, a tab and
        // Ctrl+1.
        if (!contextMenu && command && !command->shortcut().isEmpty())
            caption += QLatin1Char('\t') + command->shortcut().toString(QKeySequence::NativeText);
        item->setText(caption);
    }
}

void TUserTextCommands::InsertRegTxt(int n) {
    if (n < 0 || n > 9) return;
    FEditor.Core().SetSelText(FRegTxt[std::size_t(n)]);
}

void TUserTextCommands::RegTxtEditExecute() {
    if (FTxtRegForm) return;
    auto* form = new TFormTxtReg(FRegTxt, FWindow);
    FTxtRegForm = form;
    form->OnCharactersLeftOut = [this](std::size_t n) {
        FBoxes.Beep();
        if (OnCharactersLeftOut) OnCharactersLeftOut(n);
    };
    // Closing deletes the form, and destroyed then makes the command available again, whichever
    // way it was closed. With this as context the call is dropped if this object goes first.
    connect(form, &QObject::destroyed, this, [this] {
        if (OnAvailable) OnAvailable("RegTxtEdit", true);
    });
    if (OnAvailable) OnAvailable("RegTxtEdit", false);
    // The size must be settled before the form is centred: a main centre of (500, 400) and a form
    // of 400 by 300 give the corner (300, 250).
    form->adjustSize();
    if (FWindow) {
        const QRect main = FWindow->frameGeometry();
        form->move(main.center() - QPoint(form->width() / 2, form->height() / 2));
    }
    form->show();
    form->activateWindow();
}

// ---- Personal data ----

void TUserTextCommands::alInsertPersDataExecute() {
    if (FPersDataForm) return;
    auto* form = new TfrmPersData(FSettings, FBoxes, FWindow);
    FPersDataForm = form;
    form->OnInsert = [this](const QString& text) { FInsert.InsertConverted(text); };
    form->OnFocusMain = [this] {
        if (!FWindow) return;
        FWindow->activateWindow();
        FEditor.SetFocus();
    };
    form->OnHelp = [this](int context) {
        if (OnHelp) OnHelp(context);
    };
    connect(form, &QObject::destroyed, this, [this] {
        if (OnAvailable) OnAvailable("alInsertPersData", true);
    });
    if (OnAvailable) OnAvailable("alInsertPersData", false);
    form->show();
    form->activateWindow();
    if (FWindow) {
        // At the main window's top right, once the window's frame is known.
        const QRect main = FWindow->frameGeometry();
        // The right edges line up: main left 100 and width 800 with a form 300 wide give x = 600.
        form->move(main.left() + main.width() - form->frameGeometry().width(), main.top());
    }
}

void TUserTextCommands::alFocusPersDataExecute() {
    if (!FPersDataForm) return;
    // From the window itself the command leads back to the main window through alFocusMain; from
    // elsewhere it goes to the first entry.
    if (FPersDataForm->isActiveWindow()) {
        FPersDataForm->alFocusMain->trigger();
        return;
    }
    FPersDataForm->activateWindow();
    FPersDataForm->raise();
    FPersDataForm->Edits(1)->setFocus();
}

bool TUserTextCommands::QueryCloseMain() {
    // The window goes with the main window; when the main window stays (its own question was
    // cancelled) the personal data window stays as it is.
    return !FPersDataForm || FPersDataForm->QueryClose();
}

// ---- Clipboard history ----

void TUserTextCommands::SetClipOptions(const TClipOptions& o) {
    FClip = o;
    FClipHistory.SetMax(o.ClipHisNum);
    // Switched off, the history is emptied as well, so alInsertClipHisExecute then finds nothing
    // to show.
    if (!o.ClipHisOn) FClipHistory.Clear();
}

void TUserTextCommands::ZuClipDetector1ClipChange() {
    if (!FClip.ClipHisOn) return;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data || !data->hasText()) return;
    FClipHistory.Record(data->text().toStdU16String());
}

void TUserTextCommands::alInsertClipHisExecute() {
    if (FClipHistory.Empty()) {
        FBoxes.Beep();
        FBoxes.Information(FWindow, NoHistoryText());
        return;
    }
    FInsert.EmptyPopup();
    QMenu* menu = FInsert.PopupMenu2();
    const auto& entries = FClipHistory.Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The row carries the entry itself rather than its index, so HistoryItemChosen finds it
        // whatever order the history has by then.
        const std::string caption = MenuCaption(i, ClipLabelOf(*entries[i]));
        FInsert.AddLeaf(menu, QString::fromStdU16String(cp932::ToUtf16(caption)),
                        QVariant::fromValue(entries[i]), 1);
    }
    FInsert.PopupAtCaret();
}

void TUserTextCommands::HistoryItemChosen(QAction* item) {
    if (!FClip.ClipMove) return;
    const TClipEntry entry = item->data().value<TClipEntry>();
    // Data of another type yields an empty entry, which must not be dereferenced below.
    if (!entry) return;
    if (FClip.HisToClip)
        // The change notice moves it to the top.
        QGuiApplication::clipboard()->setText(QString::fromStdU16String(*entry), QClipboard::Clipboard);
    else
        FClipHistory.MoveToTop(entry);
}

} // namespace kolm::insert
