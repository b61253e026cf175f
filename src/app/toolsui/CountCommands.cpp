// The counting and sum commands with their boxes.
#include "app/toolsui/CountCommands.h"

#include <QCheckBox>
#include <QLineEdit>

#include <app/searchui/SearchCommands.h>
#include <app/tools/Count.h>
#include <app/tools/ManuscriptCount.h>
#include <app/tools/Sum.h>
#include <editor/core/UpdateLock.h>

namespace kolm {

namespace {

// Runs the counting functions on the editor's core and shows their results in message boxes, with
// CR LF in the texts turned into the plain line feed Qt uses. The simple counts hold an update
// lock while they read and release it before the box opens. The occurrence count takes two steps:
// TargetCount opens a modeless dialog, and its button leads to CountTarget, which counts, reports
// and closes it. FForm follows the dialog's life and turns null when it is deleted.
QString BoxText(const std::string& utf8) {
    QString s = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

} // namespace

TCountCommands::TCountCommands(TREDaru& editor, IMessageBoxes& boxes, TSearchCommands& search,
                               QWidget* window)
    : QObject(window), FEditor(editor), FBoxes(boxes), FSearch(search), FWindow(window) {}

void TCountCommands::ChCount() {
    TUpdateLock lock(FEditor.Core());
    const app::TCharCount c = app::CountChars(FEditor.Core());
    lock.Unlock();
    FBoxes.Beep();
    FBoxes.Information(FWindow, BoxText(app::CharCountText(c)), QString::fromUtf8(app::CharCountCaption));
}

void TCountCommands::WordCount() {
    TUpdateLock lock(FEditor.Core());
    const std::int64_t words = app::CountWords(FEditor.Core());
    lock.Unlock();
    FBoxes.Beep();
    FBoxes.Information(FWindow, BoxText(app::WordCountText(words)), QString::fromUtf8(app::WordCountCaption));
}

void TCountCommands::ManuscriptCount() {
    TUpdateLock lock(FEditor.Core());
    const app::TManuscriptCount c = app::CountManuscript(FEditor.Core());
    lock.Unlock();
    FBoxes.Beep();
    FBoxes.Information(FWindow, BoxText(app::ManuscriptCountText(c)),
                       QString::fromUtf8(app::ManuscriptCountCaption));
}

void TCountCommands::TargetCount() {
    // One dialog at a time; a further call leaves the open one as it is.
    if (FForm) return;
    FForm = new TFormTxtCount(FWindow);
    connect(FForm, &TFormTxtCount::countClicked, this, &TCountCommands::CountTarget);
    // Qt clears QPointers before it emits destroyed, so FForm is already null when receivers hear
    // that the command is available again.
    connect(FForm, &QObject::destroyed, this, [this] { emit targetCountAvailable(true); });
    emit targetCountAvailable(false);
    FForm->show();
    FForm->raise();
    FForm->activateWindow();
    FForm->edTarget->setFocus();
}

void TCountCommands::CountTarget() {
    if (!FForm) return;
    FEditor.FinishFold(); // the count window's button is no action of the window
    const QString typed = FForm->edTarget->text();
    const auto target = FSearch.DocumentText(typed, false);
    // Without a usable search text the dialog stays open for another try.
    if (!target) return;
    std::int64_t count = 0;
    {
        TUpdateLock lock(FEditor.Core());
        // The window's find setting: find next keeps it.
        app::TFindReplace& find = FSearch.FindReplace();
        // The box asks for case to matter, the setting for case to be ignored, hence the negation.
        find.SetIgnoreCase(!FForm->chkCase->isChecked());
        count = app::CountOccurrences(FEditor.Core(), *target, find.IgnoreCase());
    }
    // The dialog stays on top of other windows and could cover the result box. Hiding does not
    // free it; the close below does.
    FForm->hide();
    FBoxes.Beep();
    // Shows the text as typed, in UTF-8, not the converted `target` that was searched for.
    FBoxes.Information(FWindow, BoxText(app::OccurrenceCountText(typed.toStdString(), count)),
                       QString::fromUtf8(app::OccurrenceCountCaption));
    // Tested again because the dialog may have been deleted while the box was open.
    if (FForm) FForm->close();
}

// Only the Done case reads r.Sum, which is incomplete after a refused row.
void TCountCommands::ToolSum() {
    const app::TSumResult r = app::SumRows(FEditor.Core());
    switch (r.Status) {
    case app::TSumStatus::TooManyDecimals:
        FBoxes.Information(FWindow, QString::fromUtf8(app::TooManyDecimalsText));
        return;
    case app::TSumStatus::NotANumber:
        FBoxes.Beep();
        FBoxes.Warning(FWindow, QString::fromUtf8(app::NotANumberText));
        return;
    case app::TSumStatus::Done:
        FBoxes.Beep();
        FBoxes.Information(FWindow, QString::fromStdString(app::SumText(r.Sum)),
                           QString::fromUtf8(app::SumCaption));
        return;
    }
}

} // namespace kolm
