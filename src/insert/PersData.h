// The personal data window: sixteen entries (name, addresses, telephone numbers...) kept in section
// PersnalData as the file's UTF-8 text, each with a button that inserts it. Modeless, above the main
// window; closing it with changed entries asks whether to store them.
#pragma once

#include <QWidget>

#include <platform/MessageBoxes.h>
#include <platform/SettingsFile.h>

#include <array>
#include <functional>

class QAction;
class QLineEdit;
class QPushButton;

namespace kolm::insert {

class TfrmPersData : public QWidget {
    Q_OBJECT

public:
    TfrmPersData(TSettingsFile& settings, IMessageBoxes& boxes, QWidget* mainWindow);

    // Edit1 to Edit16 by number (1 to 16).
    QLineEdit* Edits(int n) const { return FEdits[std::size_t(n - 1)]; }
    QPushButton* Buttons(int n) const { return FButtons[std::size_t(n - 1)]; }
    // Ctrl+Enter here: the focus goes to the main window.
    QAction* alFocusMain = nullptr;

    // The close question when an entry differs from the file: Yes stores (a failed write is
    // reported and keeps the window), No discards, Cancel keeps it. True when it may close.
    bool QueryClose();
    // Writes all sixteen entries; a failed write is reported. True when written.
    bool btnUpdateClick();

    // An insert button: the text of its entry.
    std::function<void(const QString& text)> OnInsert;
    std::function<void()> OnFocusMain;
    std::function<void(int context)> OnHelp;

    static QString SaveQuestionText() { return QStringLiteral("登録内容の変更を保存しますか？"); }
    static QString WriteFailedText() { return QStringLiteral("設定ファイルに書き込めませんでした。"); }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void InsertPersData(int tag);

    TSettingsFile& FSettings;
    IMessageBoxes& FBoxes;
    std::array<QLineEdit*, 16> FEdits{};
    std::array<QPushButton*, 16> FButtons{};
};

} // namespace kolm::insert
