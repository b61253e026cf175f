// The registry of running copies of the program for one user: counting them, finding the copy that
// shows a file and asking it to come to the front, and starting another copy.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <vector>

class QLocalServer;
class QLocalSocket;

namespace kolm {

// Each registered copy has, in the registry folder (0700, owned by the user):
//   <pid>-<n>.copy   its entry, replaced atomically: "kolmeditor-copy 1", "pid <pid>",
//                    "start <process start time in clock ticks>", "file <path>", one per line
//   <pid>-<n>.sock   its local server
// Paths travel percent-encoded (all but A-Z a-z 0-9 - . _ ~ /), so no path can break a line.
//
// On the socket, one request per line, at most kMaxLine bytes:
//   "activate <path>"  the receiver answers "ok" and emits activateRequested() when it still shows
//                      that file (its canonical path), else "no".
// Unknown requests get no answer; an over-long line closes the connection, and so do five seconds.
//
// An entry whose process is gone (or whose pid now belongs to a later process) and whose socket
// accepts no connection is stale: it is removed the next time the registry is read.
class TRunningCopies : public QObject {
    Q_OBJECT
public:
    explicit TRunningCopies(QObject* parent = nullptr);
    explicit TRunningCopies(const QString& folder, QObject* parent = nullptr);
    ~TRunningCopies() override;

    // $XDG_RUNTIME_DIR/kolmeditor, or /tmp/kolmeditor-<uid> when that is not set.
    static QString DefaultFolder();
    const QString& Folder() const { return FFolder; }

    // Starts listening and publishes the entry. False when the folder is not safe (not a real
    // directory, owned by someone else, open to others) or the server cannot listen; the copy then
    // still works alone.
    bool Register();
    void Unregister();
    bool IsRegistered() const { return FServer != nullptr; }

    // The file this copy shows (empty for a new document), published as its canonical path. Paths
    // are the file name bytes (platform/FileNames.h).
    void SetCurrentFile(const QByteArray& path);

    // This copy and every other live registered copy of this user.
    int CountInstances();
    // When a copy (this one included) shows `path`, asks it to come to the front and returns true.
    // Waits up to kReplyMs for the answer in a local event loop that leaves user input queued.
    bool ActivateOpenCopy(const QByteArray& path);
    // Starts another copy without waiting; arguments are passed as a list, byte for byte, never
    // through a shell. A relative file path is made absolute, so it cannot be taken for an option.
    static bool CreateNewEditor(const QString& programPath, const QByteArray& filePath = QByteArray());

    static constexpr int kMaxLine = 16 * 1024;
    static constexpr int kReplyMs = 1000;

signals:
    void activateRequested();

private:
    struct TEntry {
        QString stem; // "<pid>-<n>"
        QByteArray file;
    };
    bool FolderIsSafe();
    bool PublishEntry();
    std::vector<TEntry> OtherLiveCopies();
    bool AskToActivate(const QString& stem, const QByteArray& file);
    void Accept();
    void Serve(QLocalSocket* socket, QByteArray& pending);
    QString PathOf(const QString& stem, const char* suffix) const;

    QString FFolder;
    QString FStem;
    QByteArray FFile; // canonical path, as file name bytes
    QLocalServer* FServer = nullptr;
};

} // namespace kolm
