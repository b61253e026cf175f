// The options dialog on the main window, offscreen, as the program runs it: opening it, OK with
// nothing changed on the 100 MB sample folding at the window edge, OK with a new fixed fold width
// beside the same whole-document re-fold done by resizing the window, and switching groups on the
// keyboard page.
#include <app/paraui/EditCommands.h>
#include <app/window/FormMain.h>
#include <options/PagesDlgOption.h>
#include <options/SsEdit.h>

#include "BenchWindow.h"
#include "ProcessCpu.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

using namespace kolm;
using options::TOptionsPage;

class TWindow : public bench::TBenchWindow {
public:
    using TBenchWindow::TBenchWindow;
    // The sample open, folding at the window edge at 70 columns; the width for 40 kept.
    void OpenAt70() {
        At40 = WidthFor(40);
        ResizeTo(WidthFor(70));
        Trigger("FileOpen1");
    }
    int At40 = 0;
};

void Report(benchmark::State& state, TWindow& win) {
    state.counters["rows"] = double(win.Form->Core().RowCount());
    state.counters["wrap"] = double(win.Form->Editor().DefWrapPos());
}

void BM_OptionsDialogOpen(benchmark::State& state) {
    TWindow win;
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        auto d = win.Form->CreateOptionsDialog(TOptionsPage::Basic);
        d->show();
        QApplication::processEvents();
        cpu.Pause();
        d.reset();
        QApplication::processEvents();
        cpu.Resume();
    }
    cpu.Report();
}
BENCHMARK(BM_OptionsDialogOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_OptionsOkUnchanged(benchmark::State& state) {
    TWindow win;
    win.OpenAt70();
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        cpu.Pause();
        auto d = win.Form->CreateOptionsDialog(TOptionsPage::Basic);
        d->show();
        QApplication::processEvents();
        cpu.Resume();
        d->OKBtnClick();
        QApplication::processEvents();
    }
    cpu.Report();
    Report(state, win);
}
BENCHMARK(BM_OptionsOkUnchanged)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Fixed width 70, then OK with 40: the dialog's share is what this takes beyond the resize below.
void BM_OptionsOkNewFoldWidth(benchmark::State& state) {
    std::unique_ptr<TWindow> win;
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        cpu.Pause();
        win = std::make_unique<TWindow>();
        win->OpenAt70();
        for (int width : {70, 40}) {
            auto d = win->Form->CreateOptionsDialog(TOptionsPage::Basic);
            d->cmbFoldLine->setCurrentIndex(2);
            emit d->cmbFoldLine->activated(2);
            d->edWrapPos->setText(QString::number(width));
            if (width == 40) cpu.Resume();
            d->OKBtnClick();
            QApplication::processEvents();
            win->Form->Editor().FinishFold(); // the re-fold runs in slices of the event loop
        }
        cpu.Pause();
        if (win->Form->Editor().DefWrapPos() != 40) throw std::runtime_error("the fold width did not change");
        Report(state, *win);
        win.reset();
        cpu.Resume();
    }
    cpu.Report();
}
BENCHMARK(BM_OptionsOkNewFoldWidth)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The same whole-document re-fold from 70 to 40 by resizing the window at the window edge.
void BM_WindowResizeRefold70To40(benchmark::State& state) {
    std::unique_ptr<TWindow> win;
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        cpu.Pause();
        win = std::make_unique<TWindow>();
        win->OpenAt70();
        cpu.Resume();
        win->ResizeTo(win->At40);
        win->Form->Editor().FinishFold();
        cpu.Pause();
        Report(state, *win);
        win.reset();
        cpu.Resume();
    }
    cpu.Report();
}
BENCHMARK(BM_WindowResizeRefold70To40)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_OptionsGroupSwitch(benchmark::State& state) {
    TWindow win;
    auto d = win.Form->CreateOptionsDialog(TOptionsPage::Keyboard);
    d->show();
    QApplication::processEvents();
    int group = 0;
    kolm::bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        group = (group + 1) % d->listGroup->count();
        d->listGroup->setCurrentRow(group);
        QApplication::processEvents();
    }
    cpu.Report();
}
BENCHMARK(BM_OptionsGroupSwitch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

} // namespace
