// The main window's find and replace commands on Qt: the two dialogs, the message boxes, the
// hourglass and the editor's scroll bars around replace all. The commands themselves are
// app::TFindReplace; this class carries text across the code page boundary and shows the results.
#pragma once

// Qt's headers come first: moc reads these headers as C++17 and trips over <compare> otherwise.
#include <QObject>
#include <QPointer>
#include <QString>

#include "app/searchui/SearchDialog.h"

#include <app/text/Search.h>
#include <editor/REDaru.h>
#include <editor/BusyCursor.h>
#include <platform/MessageBoxes.h>

#include <functional>
#include <optional>
#include <string>

namespace kolm {

class TSearchCommands : public QObject, public app::ISearchUi {
    Q_OBJECT

public:
    // A child of `window` (may be null); the dialogs become its tool windows. The messages are
    // the window's message boxes.
    TSearchCommands(TREDaru& editor, IMessageBoxes& boxes, QWidget* window);
    ~TSearchCommands() override;

    // FIgnoreCase and SearchText of the window (the occurrence count searches the same way).
    app::TFindReplace& FindReplace() { return FFindReplace; }
    TSearchDialog& FindDialog1() { return *FFindDialog; }
    TSearchDialog& ReplaceDialog1() { return *FReplaceDialog; }

    // Dialog text (the occurrence count's too) as code page 932; nothing (after a beep and a warning) when it holds
    // characters the code page cannot hold.
    std::optional<std::string> DocumentText(const QString& text, bool replacement);

    // ---- ISearchUi ----
    bool ConfirmReplace(const std::string& question) override;
    void Message(app::TSearchMessage kind, const std::string& text) override;
    void Beep() override;
    void BeginBusy() override;
    void EndBusy() override;

public slots:
    // Puts the selection into the find dialog and shows it.
    void SearchFind1();
    // Finds the find dialog's text again, from the caret.
    void SearchFindNext1();
    // Puts the selection into the replace dialog and shows it.
    void SearchReplace1();

signals:
    // True once the find dialog was shown: the window enables SearchFindNext1.
    void findNextAvailable(bool available);

private:
    void FindDialog1Find();
    void ReplaceDialog1Find();
    void ReplaceDialog1Replace();
    void ReplaceDialog1ReplaceAll();

    // The selected text up to its first line break, for a dialog's one-line find text.
    QString SelectionForDialog() const;
    // Over the dialog whose button asked, else over the window.
    QWidget* BoxParent() const;

    TREDaru& FEditor;
    IMessageBoxes& FBoxes;
    app::TFindReplace FFindReplace;
    QPointer<TSearchDialog> FFindDialog;
    QPointer<TSearchDialog> FReplaceDialog;
    QPointer<QWidget> FWindow;
    TScrollStyle FSavedBars = ssBoth;
    TBusyCursorDepth FBusy;
};

} // namespace kolm
