// The insertion commands in the main window on the offscreen platform, run as the program runs:
// the symbol menu built and shown at the caret, a 10 MB clipboard text recorded while the history
// holds 36 large entries, the history menu of 36 entries of 10 MB each, and the calendar window
// opened and shown.
#include <app/window/FormMain.h>
#include <insert/Calendar.h>
#include <insert/InsertCommands.h>
#include <insert/UserTextCommands.h>

#include "BenchWindow.h"
#include "ProcessCpu.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace kolm;

constexpr int kLarge = 10 * 1024 * 1024; // characters of one large clipboard text

// A large text whose first characters tell it apart: Japanese prose-like, with ASCII and breaks.
QString LargeText(int n) {
    QString s = QStringLiteral("%1 ").arg(n);
    const QString piece = QStringLiteral("日本語の文章です。English words and 数字 12345\r\n");
    s.reserve(kLarge);
    while (s.size() + piece.size() <= kLarge)
        s += piece;
    s.resize(kLarge, QLatin1Char('x'));
    return s;
}

// One window for the history benchmarks: its history holds 36 entries of 10 MB each.
bench::TBenchWindow& HistoryWindow() {
    static bench::TBenchWindow* w = [] {
        auto* win = new bench::TBenchWindow;
        win->Form->Settings().WriteInteger("Clipboard", "ClipHisNum", 36);
        win->Form->UserTexts().SetClipOptions({true, 36, true, true});
        for (int i = 0; i < 36; ++i) {
            QGuiApplication::clipboard()->setText(LargeText(i));
            QApplication::processEvents();
        }
        return win;
    }();
    return *w;
}

void BM_SymbolMenuBuiltAndShown(benchmark::State& state) {
    bench::TBenchWindow w;
    QMenu* popup = w.Form->Inserts().PopupMenu2();
    bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        w.Trigger("alInsertMark");
        if (!popup->isVisible() || popup->actions().size() != 20) state.SkipWithError("no symbol menu");
        cpu.Pause();
        popup->hide();
        QApplication::processEvents();
        cpu.Resume();
    }
    cpu.Report();
}
BENCHMARK(BM_SymbolMenuBuiltAndShown)->Unit(benchmark::kMillisecond);

void BM_RecordLargeClipboardText(benchmark::State& state) {
    bench::TBenchWindow& w = HistoryWindow();
    const QString texts[2] = {LargeText(100), LargeText(101)};
    int i = 0;
    bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        QGuiApplication::clipboard()->setText(texts[i++ % 2]);
        QApplication::processEvents();
    }
    cpu.Report();
    if (w.Form->UserTexts().ClipHistory().Entries().size() != 36) state.SkipWithError("history not full");
}
BENCHMARK(BM_RecordLargeClipboardText)->Unit(benchmark::kMillisecond);

void BM_HistoryMenuOf36LargeEntries(benchmark::State& state) {
    bench::TBenchWindow& w = HistoryWindow();
    QMenu* popup = w.Form->Inserts().PopupMenu2();
    bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        w.Trigger("alInsertClipHis");
        if (!popup->isVisible() || popup->actions().size() != 36) state.SkipWithError("no history menu");
        cpu.Pause();
        popup->hide();
        QApplication::processEvents();
        cpu.Resume();
    }
    cpu.Report();
}
BENCHMARK(BM_HistoryMenuOf36LargeEntries)->Unit(benchmark::kMillisecond);

void BM_CalendarWindowOpen(benchmark::State& state) {
    bench::TBenchWindow w;
    bench::TProcessCpu cpu(state);
    for (auto _ : state) {
        // As the command opens it: created, filled from the settings, shown.
        insert::TfrmCalendar form(w.Form->Settings(), insert::Now().Date, w.Form.get());
        form.show();
        QApplication::processEvents();
        cpu.Pause();
        form.hide();
        cpu.Resume();
    }
    cpu.Report();
}
BENCHMARK(BM_CalendarWindowOpen)->Unit(benchmark::kMillisecond);

} // namespace
