// The occurrence-count window: the string to count, whether case matters, and the count and close
// buttons. A window of its own over the main window, always on top and never modal; it only
// collects input, TCountCommands counts.
#pragma once

// Qt's headers come first: moc reads these headers as C++17 and trips over <compare> otherwise.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kolm {

class TFormTxtCount : public QDialog {
    Q_OBJECT

public:
    // Freed when it closes, however it closes (close button, Escape, the title bar, after counting).
    explicit TFormTxtCount(QWidget* mainWindow);

    QLineEdit* edTarget = nullptr;
    QPushButton* btnCount = nullptr;
    QPushButton* btnClose = nullptr;
    QCheckBox* chkCase = nullptr;

signals:
    void countClicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool FPlaced = false;
};

} // namespace kolm
