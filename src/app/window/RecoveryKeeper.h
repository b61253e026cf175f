// Keeps the recovery file of the window's document: a few seconds after a change the document is
// copied in slices of the event loop (TRecoverySnapshot) and a thread of its own writes the file,
// so neither typing nor a large document waits for the disk. The file goes when the document is
// saved or its changes are thrown away; WriteNow keeps the document at once, before the program
// is ended (SIGTERM, the end of the desktop session).
#pragma once

#include <app/recovery/RecoveryFolder.h>
#include <app/recovery/RecoverySnapshot.h>
#include <editor/core/REDaruCore.h>

#include <QObject>
#include <QString>
#include <QTimer>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace kolm::window {

class TRecoveryKeeper : public QObject {
    Q_OBJECT
public:
    // What the window adds to a record: the file name and the fold mode.
    using TDescribe = std::function<void(recovery::TRecoveryRecord&)>;

    TRecoveryKeeper(TREDaruCore& core, const QString& folder, int intervalMs, TDescribe describe,
                    QObject* parent = nullptr);
    // A document with changes not yet kept is written first; the files stay while it has changes,
    // otherwise they go.
    ~TRecoveryKeeper() override;

    // False with the reason when the folder is not safe: the window then works without recovery.
    bool Open(QString& why);
    recovery::TRecoveryFolder& Folder() { return FFolder; }

    // Every change of the document (cheap: it runs for each row a re-fold rewrites).
    void NoteChange();
    // Saved: nothing to recover until the next change.
    void Forget();
    // The changes were thrown away at the close: the file goes and stays gone.
    void Discard();
    // The document as it is now, written before this returns (removed when it has no changes).
    void WriteNow();
    // The document shown is the claimed file's: it becomes this copy's file, after what the thread
    // still has to do (a removal posted before must not take it).
    void Adopt(recovery::TRecoveryClaim& claim);

    // True while the editor re-folds in slices: every slice changes rows, so the copy waits.
    std::function<bool()> Busy;
    // Called on the window's thread when a write fails (the disk is full, the folder went).
    std::function<void(const QString& why)> OnError;
    // Successful writes so far (tests wait for one).
    int Writes() const { return FWrites; }

    // How long one slice of the copy runs, in nanoseconds.
    static constexpr std::int64_t kSliceNs = 6'000'000;

private:
    struct TJob {
        std::optional<recovery::TRecoveryRecord> Record; // empty: remove the file
    };
    void StartSnapshot();
    void RunSlice();
    void Post(TJob job);
    // Until the thread has done every job posted.
    void WaitIdle();
    void Work();

    TREDaruCore& FCore;
    TDescribe FDescribe;
    recovery::TRecoveryFolder FFolder;
    recovery::TRecoverySnapshot FSnapshot;
    QTimer FWait;          // from the first change to the copy
    QTimer FSlice;         // the copy's slices
    bool FChanged = false; // since the copy began
    bool FKept = false;    // the file holds the document as it is
    bool FDiscarded = false;
    int FWrites = 0;

    std::mutex FMutex;
    std::condition_variable FWake;
    std::condition_variable FIdle;
    std::optional<TJob> FPending;
    bool FBusy = false;
    bool FStop = false;
    std::thread FThread;
};

} // namespace kolm::window
