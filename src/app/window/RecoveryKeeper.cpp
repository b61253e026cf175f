// The recovery file's timers, slices and writing thread.
#include "RecoveryKeeper.h"

#include <QDateTime>
#include <QFile>

#include <exception>

namespace kolm::window {

// Copies the edited document in short slices on the keeper's own thread and passes finished
// records to one worker thread for the disk work. A change starts FWait, its timeout starts a
// snapshot, FSlice drives the snapshot to its end, and Post leaves the record in a single slot
// that Work empties; a job without a record removes the file. FMutex guards the slot, FBusy and
// FStop, while the other flags stay on the keeper's thread, which is why results come back as
// queued calls. Open must succeed before jobs are accepted.
TRecoveryKeeper::TRecoveryKeeper(TREDaruCore& core, const QString& folder, int intervalMs, TDescribe describe,
                                 QObject* parent)
    : QObject(parent), FCore(core), FDescribe(std::move(describe)),
      FFolder(QFile::encodeName(folder).toStdString()) {
    FWait.setSingleShot(true);
    FWait.setInterval(intervalMs);
    connect(&FWait, &QTimer::timeout, this, [this] { StartSnapshot(); });
    FSlice.setInterval(0);
    connect(&FSlice, &QTimer::timeout, this, [this] { RunSlice(); });
}

TRecoveryKeeper::~TRecoveryKeeper() {
    FWait.stop();
    FSlice.stop();
    if (FFolder.IsOpen() && !FDiscarded && FCore.Edited())
        WriteNow();
    else if (FFolder.IsOpen())
        Post({});
    // The last job is finished before the stop is asked for, so the file is in its final state
    // when the folder is closed or left.
    WaitIdle();
    {
        // Set under the mutex so that the worker cannot miss it between testing its condition and
        // going to sleep.
        std::lock_guard lock(FMutex);
        FStop = true;
    }
    FWake.notify_all();
    if (FThread.joinable()) FThread.join();
    // With changes kept the files stay for the next start; the lock goes with the folder object.
    if (FFolder.IsOpen() && (FDiscarded || !FCore.Edited())) FFolder.Close();
}

bool TRecoveryKeeper::Open(QString& why) {
    std::string reason;
    if (!FFolder.Open(reason)) {
        why = QString::fromLocal8Bit(reason.c_str());
        return false;
    }
    // Started only once the folder is open, so a joinable thread also tells Post that jobs can be
    // carried out.
    FThread = std::thread([this] { Work(); });
    return true;
}

void TRecoveryKeeper::NoteChange() {
    FChanged = true;
    FKept = false;
    // A running wait is not restarted, so steady typing cannot put the copy off. With an interval
    // of 5000 ms, changes at 0 and 3000 still lead to a copy at 5000.
    if (!FWait.isActive() && !FSlice.isActive() && FFolder.IsOpen() && !FDiscarded) FWait.start();
}

void TRecoveryKeeper::Forget() {
    FWait.stop();
    FSlice.stop();
    // Without the cancel, a half-made copy could finish later and bring back the file that the job
    // below removes.
    FSnapshot.Cancel();
    FKept = false;
    if (FFolder.IsOpen()) Post({});
}

void TRecoveryKeeper::Discard() {
    FDiscarded = true;
    Forget();
}

void TRecoveryKeeper::StartSnapshot() {
    if (!FCore.Edited() || FDiscarded) {
        Post({});
        return;
    }
    if (Busy && Busy()) {
        FWait.start();
        return;
    }
    // Cleared before the copy starts, so a change noted from here on makes RunSlice begin again.
    FChanged = false;
    FSnapshot.Start(FCore);
    FSlice.start();
    RunSlice();
}

void TRecoveryKeeper::RunSlice() {
    if (!FSnapshot.Running()) {
        FSlice.stop();
        return;
    }
    if (Busy && Busy()) {
        FSnapshot.Cancel();
        FSlice.stop();
        FWait.start();
        return;
    }
    // A change between two slices: the copy begins again, so it never mixes two states.
    if (FChanged) {
        if (!FCore.Edited()) {
            FSnapshot.Cancel();
            FSlice.stop();
            Post({});
            return;
        }
        FChanged = false;
        FSnapshot.Start(FCore);
    }
    if (!FSnapshot.Step(FCore, kSliceNs)) return;
    FSlice.stop();
    recovery::TRecoveryRecord record = FSnapshot.Take();
    record.Time = QDateTime::currentSecsSinceEpoch();
    if (FDescribe) FDescribe(record);
    // Set when the record is posted, not when it is on disk; a failed write clears it again
    // through the queued report.
    FKept = true;
    Post({std::move(record)});
}

void TRecoveryKeeper::WriteNow() {
    if (!FFolder.IsOpen()) return;
    FWait.stop();
    FSlice.stop();
    if (FDiscarded || !FCore.Edited()) {
        // This branch ends in a removal, and the one below is skipped when FKept is set. Either
        // way the wait at the end also covers a job posted earlier.
        FSnapshot.Cancel();
        Post({});
    } else if (!FKept) {
        FSnapshot.Start(FCore);
        // The unlimited time budget takes the copy to its end in one call, without going back to
        // the event loop.
        FSnapshot.Step(FCore, INT64_MAX);
        recovery::TRecoveryRecord record = FSnapshot.Take();
        record.Time = QDateTime::currentSecsSinceEpoch();
        if (FDescribe) FDescribe(record);
        FKept = true;
        FChanged = false;
        Post({std::move(record)});
    }
    WaitIdle();
}

void TRecoveryKeeper::Adopt(recovery::TRecoveryClaim& claim) {
    WaitIdle();
    FFolder.Adopt(claim);
    FKept = true;
}

void TRecoveryKeeper::Post(TJob job) {
    if (!FThread.joinable()) return;
    {
        std::lock_guard lock(FMutex);
        // Only the newest state matters: a job not yet begun is replaced.
        FPending = std::move(job);
    }
    FWake.notify_all();
}

void TRecoveryKeeper::WaitIdle() {
    std::unique_lock lock(FMutex);
    // Both tests are needed: while the worker carries out a job the slot is already empty, and
    // only FBusy shows that work is going on.
    FIdle.wait(lock, [this] { return !FPending && !FBusy; });
}

void TRecoveryKeeper::Work() {
    for (;;) {
        TJob job;
        {
            std::unique_lock lock(FMutex);
            FWake.wait(lock, [this] { return FPending || FStop; });
            // A pending job goes before a stop, so the thread does not leave one undone.
            if (!FPending) return;
            job = std::move(*FPending);
            FPending.reset();
            FBusy = true;
        }
        QString failure;
        // An exception leaving the thread function would end the program, so it becomes a text for
        // OnError.
        try {
            if (job.Record)
                FFolder.Write(*job.Record);
            else
                FFolder.RemoveOwn();
        } catch (const std::exception& e) {
            failure = QString::fromLocal8Bit(e.what());
        }
        const bool wrote = job.Record && failure.isEmpty();
        // Reported on the window's thread; the keeper waits for this thread before it goes.
        QMetaObject::invokeMethod(
            this,
            [this, wrote, failure] {
                if (wrote) ++FWrites;
                if (failure.isEmpty()) return;
                FKept = false;
                if (OnError) OnError(failure);
            },
            Qt::QueuedConnection);
        {
            std::lock_guard lock(FMutex);
            FBusy = false;
        }
        FIdle.notify_all();
    }
}

} // namespace kolm::window
