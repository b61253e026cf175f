// The program's main window on the offscreen platform, for the benchmarks that run as the program
// runs: its settings in a folder of its own, one running copy, boxes that answer yes and keep the
// last message, and an open dialog that offers OpenPath (the sample unless a benchmark says else).
#pragma once

#include <app/paraui/EditCommands.h>
#include <app/window/FormMain.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>
#include <string>

namespace kolm::bench {

inline QString OpenPath = QString::fromLocal8Bit(KOLM_SAMPLE);
inline QString LastMessage;

struct TBenchDialogs : window::IWindowDialogs {
    void Beep() override {}
    TAnswer AskYesNoCancel(QWidget*, const QString&) override { return TAnswer::No; }
    bool AskYesNo(QWidget*, const QString&) override { return true; }
    bool AskOkCancel(QWidget*, const QString&) override { return true; }
    void Information(QWidget*, const QString& text, const QString& = QString()) override { LastMessage = text; }
    void Warning(QWidget*, const QString& text) override { LastMessage = text; }
    void Error(QWidget*, const QString& text) override { LastMessage = text; }
    std::optional<QString> Input(QWidget*, const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> OpenFileName(QWidget*, const window::TFileDialogRequest&) override { return OpenPath; }
    std::optional<QString> SaveFileName(QWidget*, const window::TFileDialogRequest&) override {
        return std::nullopt;
    }
    void About(QWidget*) override {}
};

struct TOneCopy : window::ICopies {
    int CountInstances() override { return 1; }
    bool ActivateOpenCopy(const QByteArray&) override { return false; }
    bool CreateNewEditor(const QByteArray&) override { return false; }
    void SetCurrentFile(const QByteArray&) override {}
};

// A shown main window; `settings` is the settings file it starts from (empty: none), recoveryMs
// the wait from a change to its recovery file (0: the window's own).
class TBenchWindow {
public:
    explicit TBenchWindow(const std::string& settings = {}, int recoveryMs = 0) {
        if (!settings.empty()) {
            QFile f(FDir.filePath(QStringLiteral("kolmeditor.ini")));
            if (!f.open(QIODevice::WriteOnly) || f.write(settings.data(), qint64(settings.size())) != qint64(settings.size()))
                throw std::runtime_error("cannot write the benchmark's settings file");
        }
        window::TWindowOptions o;
        o.SettingsPath = FDir.filePath(QStringLiteral("kolmeditor.ini"));
        o.ProgramDir = FDir.path();
        o.ProgramPath = QStringLiteral("/nonexistent/kolmeditor");
        o.Dialogs = std::make_unique<TBenchDialogs>();
        o.Copies = std::make_unique<TOneCopy>();
        o.WorkArea = QRect(0, 0, 1920, 1080);
        if (recoveryMs > 0) o.RecoveryIntervalMs = recoveryMs;
        Form = std::make_unique<window::TFormMain>(std::move(o));
        Form->show();
        QApplication::processEvents();
    }
    // Closed as the user closes it: the close question answers No, so the changes are thrown away
    // with their recovery file (the next window would otherwise recover the document).
    ~TBenchWindow() {
        Form->close();
        Form->FormDestroy();
    }
    TBenchWindow(const TBenchWindow&) = delete;
    TBenchWindow& operator=(const TBenchWindow&) = delete;

    // An action, as the menu runs it.
    void Trigger(const char* action) {
        Form->Actions().Action(action)->trigger();
        QApplication::processEvents();
    }

    int Column() { return Form->Commands().WindowEdgeColumn(); }
    void ResizeTo(int width) {
        Form->resize(width, Form->height());
        // The window system's answer comes through the event loop.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    // The window width whose edge folds at the column (found on the empty document, where a
    // resize costs nothing).
    int WidthFor(int column) {
        int lo = 100, hi = 8000;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            ResizeTo(mid);
            if (Column() < column)
                lo = mid + 1;
            else
                hi = mid;
        }
        ResizeTo(lo);
        if (Column() != column) throw std::runtime_error("no window width folds at the column");
        return lo;
    }

private:
    QTemporaryDir FDir; // before the window, which writes its settings there as it goes

public:
    std::unique_ptr<window::TFormMain> Form;
};

} // namespace kolm::bench
