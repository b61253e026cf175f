// The non-modal find and replace dialogs: a find text (and a replace text), match case and whole
// word, and the find next / replace / replace all / close buttons. Searching is always forward,
// so there is no direction choice. The dialog only collects input; TSearchCommands acts on it.
#pragma once

// Qt's headers come first: moc reads these headers as C++17 and trips over <compare> otherwise.
#include <QDialog>
#include <QString>

#include <app/text/Search.h>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kolm {

class TSearchDialog : public QDialog {
    Q_OBJECT

public:
    enum TKind { skFind, skReplace };

    // A tool window of `parent`, so it stays above the main window without blocking it.
    TSearchDialog(TKind kind, QWidget* parent = nullptr);

    TKind Kind() const { return FKind; }
    QString FindText() const;
    void SetFindText(const QString& text);
    // Empty for the find dialog.
    QString ReplaceText() const;
    app::TFindOptions Options() const;

    // Shows the dialog, or brings it to the front, with the find text selected for typing over.
    void Present();

    QLineEdit* edFind = nullptr;
    QLineEdit* edReplace = nullptr; // replace dialog only
    QCheckBox* chkMatchCase = nullptr;
    QCheckBox* chkWholeWord = nullptr;
    QPushButton* btnFindNext = nullptr;
    QPushButton* btnReplace = nullptr;    // replace dialog only
    QPushButton* btnReplaceAll = nullptr; // replace dialog only
    QPushButton* btnClose = nullptr;

signals:
    void findClicked();
    void replaceClicked();
    void replaceAllClicked();

private:
    void UpdateButtons();

    TKind FKind;
    bool FPlaced = false; // shown once: it opens again where it was
};

} // namespace kolm
