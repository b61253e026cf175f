// A whole-document re-fold run in slices of the event loop, so that the window keeps painting and
// answering while a large document re-folds, and finished at once when something needs all of it.
#include "BusyCursor.h"
#include "REDaru.h"

#include <editor/core/Scoped.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace kolm {

namespace {
constexpr qint64 kSliceNs = 15'000'000;
constexpr qint64 kPieceNs = 100'000'000;
constexpr qint64 kProgressAfterMs = 500;
} // namespace

void TREDaru::RunInSlices(std::function<bool(int, bool)> run, std::function<double()> progress) {
    FSliceRun = std::move(run);
    FSliceProgress = std::move(progress);
    ++FSliceWork;
    if (FFinishing) return;
    FSliceTimer->start();
    // At once, with this event: a small document is done; on a large one the rows on the screen
    // show the new fold, and the rest follows from the event loop.
    if (FCore.RowCount() <= FSliceRows) {
        RunSlice();
    } else {
        const std::function<bool(int, bool)> screen = FSliceRun;
        screen(0, true);
    }
}

void TREDaru::RunSlice() {
    if (!FSliceRun || FFinishing) return;
    const unsigned work = FSliceWork;
    const std::function<bool(int, bool)> run = FSliceRun;
    // The screen's part (putting back what it showed, then after the slice's rows the screen's
    // rows again) is not timed: far from where the work is, it can cost as much as a slice, and
    // counting it would leave the slices hardly any rows.
    bool done = run(0, false);
    QElapsedTimer clock;
    clock.start();
    if (!done) done = run(FSliceRows, false);
    if (!done && work == FSliceWork) {
        // A slice that ran its rows tells how many fit into the time of one.
        const qint64 ns = std::max<qint64>(clock.nsecsElapsed(), 1);
        FSliceRows = int(std::clamp<qint64>(qint64(FSliceRows) * kSliceNs / ns, 64, 1 << 20));
        done = run(0, true);
    }
    if (work != FSliceWork) return;
    if (done) {
        FSliceRun = nullptr;
        FSliceProgress = nullptr;
        FSliceTimer->stop();
    } else {
        FSliceTimer->start();
    }
}

void TREDaru::FinishFold() {
    if (!FSliceRun || FFinishing) return;
    const Scoped<bool> finishing(FFinishing, true);
    FSliceTimer->stop();
    const TBusyCursor busy(true);
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QProgressDialog> bar;
    // Pieces of about a tenth of a second: the progress bar moves, and the pieces cost little.
    int rows = FSliceRows;
    while (FSliceRun) {
        const unsigned work = FSliceWork;
        const qint64 start = clock.nsecsElapsed();
        if (std::function<bool(int, bool)>(FSliceRun)(rows, false) && work == FSliceWork) break;
        const qint64 ns = std::max<qint64>(clock.nsecsElapsed() - start, 1);
        rows = int(std::clamp<qint64>(qint64(rows) * kPieceNs / ns, 64, 1 << 22));
        if (clock.elapsed() < kProgressAfterMs) continue;
        if (!bar) {
            // Not modal: a modal bar would run the event loop with the user's input in it.
            bar = std::make_unique<QProgressDialog>(QStringLiteral("文書全体を折り返しています..."),
                                                    QString(), 0, 1000, window());
            bar->setCancelButton(nullptr);
            bar->setMinimumDuration(0);
            bar->show();
        }
        bar->setValue(int(std::clamp(FSliceProgress ? FSliceProgress() : 0.0, 0.0, 1.0) * 1000));
        // Paint the window and the bar; the user's input waits until the fold is done.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    FSliceRun = nullptr;
    FSliceProgress = nullptr;
}

} // namespace kolm
