// Registry entries, liveness checks and the local-socket line protocol between running copies.
#include "platform/RunningCopies.h"

#include "platform/FileNames.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSaveFile>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kolm {
namespace {

constexpr char kMagic[] = "kolmeditor-copy 1";
constexpr int kMaxEntrySize = 64 * 1024;
constexpr int kConnectionMs = 5000;
constexpr int kConnectMs = 500;

std::atomic<unsigned> gNextSerial{0};

QByteArray Encode(const QByteArray& path) {
    return path.toPercentEncoding("/");
}

// Canonical when the file exists, else absolute and cleaned.
QByteArray CanonicalBytes(const QByteArray& path) {
    if (path.isEmpty()) return {};
    const QByteArray canonical = CanonicalFileName(path);
    return canonical.isEmpty() ? AbsoluteFileName(path) : canonical;
}

// Starts the program with the arguments byte for byte (QProcess would pass them through the
// locale's codec, which cannot carry a name that is not UTF-8). The program runs in a session of
// its own as the child of a child that ends at once, so nobody has to wait for it. False when it
// could not be started.
bool StartDetached(const QByteArray& program, const QByteArrayList& args) {
    // Everything the children need is made before the fork: they only call async-signal-safe functions.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.constData()));
    for (const QByteArray& a : args)
        argv.push_back(const_cast<char*>(a.constData()));
    argv.push_back(nullptr);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return false;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (child == 0) {
        ::setsid();
        const pid_t program = ::fork();
        if (program == 0) {
            ::execv(argv[0], argv.data());
            const int err = errno;
            (void)!::write(report[1], &err, sizeof err); // an exec that worked closes the pipe unwritten
            ::_exit(127);
        }
        ::_exit(program < 0 ? 1 : 0);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int err = 0;
    ssize_t got;
    while ((got = ::read(report[0], &err, sizeof err)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
}

// Process start time in clock ticks since boot (field 22 of /proc/<pid>/stat), 0 when unknown.
// Together with the pid it names one process, even after the pid is reused.
quint64 ProcessStart(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray stat = f.read(4096);
    const qsizetype close = stat.lastIndexOf(')'); // the command name may hold spaces and ')'
    if (close < 0) return 0;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    constexpr int kStartAfterName = 22 - 3; // fields after the name start with field 3
    if (fields.size() <= kStartAfterName) return 0;
    bool ok = false;
    const quint64 start = fields[kStartAfterName].toULongLong(&ok);
    return ok ? start : 0;
}

bool ProcessAlive(qint64 pid, quint64 start) {
    if (pid <= 0 || pid > INT_MAX) return false;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return false;
    const quint64 now = ProcessStart(pid);
    return start == 0 || now == 0 || now == start;
}

// A server that accepts a connection is alive, whatever its entry says (a copy in another pid
// namespace sees different pids).
bool SocketAnswers(const QString& path) {
    const QByteArray p = QFile::encodeName(path);
    sockaddr_un addr{};
    if (p.size() >= qsizetype(sizeof addr.sun_path)) return false;
    addr.sun_family = AF_UNIX;
    memcpy(addr.sun_path, p.constData(), size_t(p.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

// "<pid>-<n>" with both parts decimal; the pid, or 0 when the name is not ours.
qint64 PidOfStem(const QString& stem) {
    const qsizetype dash = stem.indexOf(u'-');
    if (dash <= 0 || dash + 1 >= stem.size()) return 0;
    bool okPid = false, okSerial = false;
    const qint64 pid = stem.left(dash).toLongLong(&okPid);
    stem.mid(dash + 1).toUInt(&okSerial);
    const bool digitsOnly =
        std::all_of(stem.begin(), stem.end(), [](QChar c) { return c == u'-' || (c >= u'0' && c <= u'9'); });
    return okPid && okSerial && digitsOnly && pid > 0 ? pid : 0;
}

struct TParsedEntry {
    bool ok = false;
    qint64 pid = 0;
    quint64 start = 0;
    QByteArray file;
};

TParsedEntry ReadEntry(const QString& path) {
    TParsedEntry e;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return e;
    const QByteArray data = f.read(kMaxEntrySize + 1);
    if (data.size() > kMaxEntrySize) return e;
    const QList<QByteArray> lines = data.split('\n');
    if (lines.isEmpty() || lines[0] != kMagic) return e;
    for (const QByteArray& line : lines) {
        if (line.startsWith("pid "))
            e.pid = line.mid(4).toLongLong();
        else if (line.startsWith("start "))
            e.start = line.mid(6).toULongLong();
        else if (line.startsWith("file "))
            e.file = QByteArray::fromPercentEncoding(line.mid(5));
    }
    e.ok = e.pid > 0;
    return e;
}

} // namespace

TRunningCopies::TRunningCopies(QObject* parent) : TRunningCopies(DefaultFolder(), parent) {}

TRunningCopies::TRunningCopies(const QString& folder, QObject* parent)
    : QObject(parent), FFolder(QDir::cleanPath(folder)),
      FStem(QStringLiteral("%1-%2").arg(::getpid()).arg(gNextSerial++)) {}

TRunningCopies::~TRunningCopies() {
    Unregister();
}

QString TRunningCopies::DefaultFolder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/')) return QFile::decodeName(runtime) + QStringLiteral("/kolmeditor");
    return QStringLiteral("/tmp/kolmeditor-%1").arg(::getuid());
}

QString TRunningCopies::PathOf(const QString& stem, const char* suffix) const {
    return FFolder + u'/' + stem + QLatin1String(suffix);
}

bool TRunningCopies::FolderIsSafe() {
    const QByteArray dir = QFile::encodeName(FFolder);
    if (::mkdir(dir.constData(), 0700) == 0) ::chmod(dir.constData(), 0700); // whatever the umask took away
    struct stat st {};
    return ::lstat(dir.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

bool TRunningCopies::Register() {
    if (FServer) return true;
    if (!FolderIsSafe()) return false;
    const QString socketPath = PathOf(FStem, ".sock");
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(socketPath); // left by an earlier process with this pid
    if (!server->listen(socketPath)) {
        delete server;
        return false;
    }
    FServer = server;
    connect(FServer, &QLocalServer::newConnection, this, &TRunningCopies::Accept);
    if (!PublishEntry()) {
        Unregister();
        return false;
    }
    return true;
}

void TRunningCopies::Unregister() {
    if (!FServer) return;
    QFile::remove(PathOf(FStem, ".copy"));
    FServer->close();
    delete FServer;
    FServer = nullptr;
    QFile::remove(PathOf(FStem, ".sock"));
}

bool TRunningCopies::PublishEntry() {
    QSaveFile f(PathOf(FStem, ".copy"));
    if (!f.open(QIODevice::WriteOnly)) return false;
    QByteArray data = kMagic;
    data += "\npid " + QByteArray::number(::getpid());
    data += "\nstart " + QByteArray::number(ProcessStart(::getpid()));
    data += "\nfile " + Encode(FFile) + "\n";
    f.write(data);
    return f.commit();
}

void TRunningCopies::SetCurrentFile(const QByteArray& path) {
    FFile = CanonicalBytes(path);
    if (FServer) PublishEntry();
}

std::vector<TRunningCopies::TEntry> TRunningCopies::OtherLiveCopies() {
    std::vector<TEntry> live;
    QDir dir(FFolder);
    const QStringList copies = dir.entryList({QStringLiteral("*.copy")}, QDir::Files);
    std::set<QString> stems;
    for (const QString& name : copies) {
        const QString stem = name.chopped(5);
        if (PidOfStem(stem) == 0) continue;
        stems.insert(stem);
        if (stem == FStem) continue;
        const TParsedEntry e = ReadEntry(dir.filePath(name));
        const QString socketPath = PathOf(stem, ".sock");
        const bool alive = e.ok && e.pid == PidOfStem(stem) && ProcessAlive(e.pid, e.start);
        if (alive || SocketAnswers(socketPath)) {
            live.push_back({stem, e.file});
            continue;
        }
        QFile::remove(dir.filePath(name));
        QFile::remove(socketPath);
    }
    // A socket without an entry: a copy that died before publishing one, unless it is still starting.
    const QStringList sockets = dir.entryList({QStringLiteral("*.sock")}, QDir::System);
    for (const QString& name : sockets) {
        const QString stem = name.chopped(5);
        if (PidOfStem(stem) != 0 && stem != FStem && !stems.count(stem) && !SocketAnswers(dir.filePath(name)))
            QFile::remove(dir.filePath(name));
    }
    return live;
}

int TRunningCopies::CountInstances() {
    if (!FolderIsSafe()) return 1;
    return 1 + int(OtherLiveCopies().size());
}

bool TRunningCopies::ActivateOpenCopy(const QByteArray& path) {
    const QByteArray want = CanonicalBytes(path);
    if (want.isEmpty()) return false;
    if (want == FFile) {
        emit activateRequested();
        return true;
    }
    if (!FolderIsSafe()) return false;
    for (const TEntry& e : OtherLiveCopies())
        if (e.file == want && AskToActivate(e.stem, want)) return true;
    return false;
}

bool TRunningCopies::AskToActivate(const QString& stem, const QByteArray& file) {
    QLocalSocket socket;
    socket.connectToServer(PathOf(stem, ".sock"));
    if (!socket.waitForConnected(kConnectMs)) return false;
    socket.write("activate " + Encode(file) + "\n");
    socket.flush();

    // The answer may come from a copy in this very process, so wait in an event loop, not blocking.
    QByteArray answer;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
        answer += socket.read(64 - answer.size());
        if (answer.contains('\n') || answer.size() >= 64) loop.quit();
    });
    timeout.start(kReplyMs);
    if (!answer.contains('\n')) loop.exec(QEventLoop::ExcludeUserInputEvents);
    return answer.startsWith("ok\n");
}

void TRunningCopies::Accept() {
    while (FServer && FServer->hasPendingConnections()) {
        QLocalSocket* socket = FServer->nextPendingConnection();
        auto pending = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, pending] { Serve(socket, *pending); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(kConnectionMs, socket, [socket] { socket->abort(); });
    }
}

void TRunningCopies::Serve(QLocalSocket* socket, QByteArray& pending) {
    while (socket->bytesAvailable() > 0) {
        pending += socket->read(kMaxLine + 1 - pending.size());
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0;) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            if (line.startsWith("activate ")) {
                const bool shown = !FFile.isEmpty() && QByteArray::fromPercentEncoding(line.mid(9)) == FFile;
                socket->write(shown ? "ok\n" : "no\n");
                socket->flush();
                if (shown) emit activateRequested();
            }
        }
        if (pending.size() > kMaxLine) {
            socket->abort(); // longer than any request of ours
            return;
        }
    }
}

bool TRunningCopies::CreateNewEditor(const QString& programPath, const QByteArray& filePath) {
    QByteArrayList args;
    if (!filePath.isEmpty()) args << (filePath.startsWith('/') ? filePath : AbsoluteFileName(filePath));
    return StartDetached(QFile::encodeName(programPath), args);
}

} // namespace kolm
