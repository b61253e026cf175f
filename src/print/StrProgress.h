// The progress window of a layout: a label, a bar and Cancel. Application-modal; closing it or
// Esc is Cancel. It repaints and lets events run at most every 50 ms, so Cancel acts at once
// while a long layout stays fast.
#pragma once

#include <print/layout/StringsPrinter.h>

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kolm::print {

class TFormStrProgress : public QDialog, public ILayoutProgress {
    Q_OBJECT

public:
    explicit TFormStrProgress(QWidget* owner);

    static QString CaptionText() { return QStringLiteral("しばらくお待ち下さい......"); }

    void ShowProgress(const std::string& text) override;
    bool UpdateProgress(const std::string& text, int maximum, int position) override;
    void CloseProgress() override;

    bool Cancelled() const { return FCancelled; }
    // Runs after the window is shown and at every refresh (tests press Cancel from here).
    std::function<void()> OnRefresh;

    QLabel* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* Button1 = nullptr;

public slots:
    void reject() override;

private:
    bool FCancelled = false;
    QElapsedTimer FSinceRefresh;
};

} // namespace kolm::print
