// The registry of running copies: two copies in this process see each other, find the one showing a
// file and bring it forward; stale entries go; the socket takes only well-formed requests; another
// copy is started with the file as one argument.
#include "platform/RunningCopies.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kolm {
namespace {

// Runs the event loop until `done` holds, giving up after a generous bound for a busy machine.
constexpr int kWaitMs = 60000;
// The registry objects and the sockets live in this process and need a running event loop, so a
// plain sleep would stall what is being waited for. Each pass spins the loop for 10 ms and then
// tests `done` again. The condition is checked once more after the time limit, so a result that
// arrives in the last pass still counts.
bool WaitUntil(const std::function<bool()>& done, int ms = kWaitMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

// Tests that change the working folder give it back before their temporary folder goes.
struct TCwdGuard {
    // Taken when the guard is created; the destructor puts it back even when a failed ASSERT
    // returns from the test early.
    QString saved = QDir::currentPath();
    ~TCwdGuard() { QDir::setCurrent(saved); }
};

// Returns void because gtest's ASSERT macros need that. A failure ends this helper but not the
// test that called it.
void Touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

void WriteEntry(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// Builds an entry by hand in the form the registry reads: a header line, then pid, start and file.
// The name is percent-encoded except for '/', so a line break in it becomes %0A and cannot start a
// new line.
QByteArray EntryText(qint64 pid, quint64 start, const QString& file) {
    return "kolmeditor-copy 1\npid " + QByteArray::number(pid) + "\nstart " + QByteArray::number(start) +
           "\nfile " + QFile::encodeName(file).toPercentEncoding("/") + "\n";
}

// A socket file with nobody listening, as a crashed copy leaves it.
void DeadSocket(const QString& path) {
    // The zeroed structure supplies the NUL that ends the path, since the copy below brings none.
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray p = QFile::encodeName(path);
    memcpy(addr.sun_path, p.constData(), size_t(p.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // bind creates the file and close does not remove it. As listen was not called, connecting to
    // it is refused.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
}

// Yields a pid whose process has just ended: the child leaves at once, and waitpid reaps it.
// Without the wait it would linger as a zombie and its pid would still exist.
qint64 DeadPid() {
    const pid_t pid = ::fork();
    // _exit skips the exit handlers and buffered output that the child inherited from the test
    // program.
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

TEST(RunningCopies, TwoCopiesSeeEachOtherAndTheOneShowingAFileComesForward) {
    const TCwdGuard cwd;
    QTemporaryDir tmp;
    const QString folder = tmp.filePath("reg");
    const QString fileA = tmp.filePath("a.txt");
    const QString fileB = tmp.filePath("b c\nodd;name.txt"); // a line break cannot break an entry
    Touch(fileA);
    Touch(fileB);
    ASSERT_TRUE(QFile::link(fileB, tmp.filePath("link.txt")));

    // Both objects share one pid and one folder, so their entries have to differ by more than the
    // pid.
    TRunningCopies a(folder), b(folder);
    int raisedA = 0, raisedB = 0;
    QObject::connect(&a, &TRunningCopies::activateRequested, [&] { ++raisedA; });
    QObject::connect(&b, &TRunningCopies::activateRequested, [&] { ++raisedB; });
    ASSERT_TRUE(a.Register());
    ASSERT_TRUE(b.Register());
    EXPECT_EQ(a.CountInstances(), 2);
    EXPECT_EQ(b.CountInstances(), 2);
    a.SetCurrentFile(QFile::encodeName(fileA));
    b.SetCurrentFile(QFile::encodeName(fileB));

    EXPECT_TRUE(a.ActivateOpenCopy(QFile::encodeName(fileB)));
    // The signal in b may arrive after the call in a has returned, so the count is waited for.
    EXPECT_TRUE(WaitUntil([&] { return raisedB == 1; }));
    EXPECT_TRUE(a.ActivateOpenCopy(QFile::encodeName(tmp.filePath("link.txt")))); // same file, other name
    ASSERT_TRUE(QDir::setCurrent(tmp.path()));
    // Needs the working folder set just above: the relative name with its ".." must lead to the
    // same file as b's absolute one.
    EXPECT_TRUE(a.ActivateOpenCopy("reg/../b c\nodd;name.txt"));
    // Three by now: the direct name, the link and the relative path.
    EXPECT_TRUE(WaitUntil([&] { return raisedB == 3; }));
    EXPECT_TRUE(a.ActivateOpenCopy(QFile::encodeName(fileA))); // this very copy
    // Checked without running the event loop, so a request for a copy's own file has to emit the
    // signal within the call.
    EXPECT_EQ(raisedA, 1);

    EXPECT_FALSE(a.ActivateOpenCopy(QFile::encodeName(tmp.filePath("c.txt"))));
    // A name that is not UTF-8 is found by its bytes, and only by them.
    const QByteArray latin1 = QFile::encodeName(tmp.path()) + "/caf\xe9.txt";
    Touch(QFile::decodeName(latin1)); // the name Qt makes of it: its U+FFFD in UTF-8
    // No file with these exact bytes was created; the one on disk has U+FFFD in its name. The
    // match therefore has to work on the bytes, and the decoded name must fail below although that
    // file exists.
    b.SetCurrentFile(latin1);
    EXPECT_TRUE(a.ActivateOpenCopy(latin1));
    EXPECT_TRUE(WaitUntil([&] { return raisedB == 4; }));
    EXPECT_FALSE(a.ActivateOpenCopy(QFile::encodeName(QFile::decodeName(latin1))));
    EXPECT_FALSE(a.ActivateOpenCopy(QByteArray()));
    // Setting a new file replaces the old one, so fileB is no longer found even though it still
    // exists. The new name need not exist on disk.
    b.SetCurrentFile(QFile::encodeName(tmp.filePath("new.txt")));
    EXPECT_FALSE(a.ActivateOpenCopy(QFile::encodeName(fileB)));

    TRunningCopies unregistered(folder);
    // A copy counts itself even without an entry of its own, so two entries give 3.
    EXPECT_EQ(unregistered.CountInstances(), 3); // itself and the two others
    b.Unregister();
    EXPECT_EQ(a.CountInstances(), 1);
    EXPECT_FALSE(a.ActivateOpenCopy(QFile::encodeName(tmp.filePath("new.txt"))));
    EXPECT_EQ(raisedA, 1);
    // Still 4: the searches that failed above must not have raised b.
    EXPECT_EQ(raisedB, 4);
}

TEST(RunningCopies, StaleEntriesAreRemovedAndNotCounted) {
    QTemporaryDir tmp;
    const QString folder = tmp.filePath("reg");
    TRunningCopies a(folder);
    ASSERT_TRUE(a.Register());
    const qint64 dead = DeadPid();
    const auto in = [&](const QString& name) { return folder + u'/' + name; };
    const QString d = QString::number(dead), me = QString::number(::getpid());

    WriteEntry(in(d + "-0.copy"), EntryText(dead, 1, "/x.txt")); // its process is gone
    DeadSocket(in(d + "-0.sock"));
    // The pid belongs to this live process, so a running pid alone must not keep an entry.
    WriteEntry(in(me + "-900.copy"), EntryText(::getpid(), 12345, "/x.txt")); // the pid was reused
    WriteEntry(in(d + "-1.copy"), "not an entry at all");
    DeadSocket(in(d + "-2.sock")); // died before publishing its entry
    WriteEntry(in("notes.txt"), "kept");
    WriteEntry(in("x-y.copy"), "not a name of ours: kept");
    // Another pid namespace: the pid means nothing here, but its server answers.
    QLocalServer other;
    // Listening makes this entry count as alive despite its dead pid; the -0 entry above has the
    // same pid but a socket nobody serves.
    ASSERT_TRUE(other.listen(in(d + "-3.sock")));
    WriteEntry(in(d + "-3.copy"), EntryText(dead, 1, "/y.txt"));

    // This call does the cleaning as well as the counting, so it has to come before the folder is
    // listed.
    EXPECT_EQ(a.CountInstances(), 2); // itself and the one in another namespace
    // Qt lists sockets under QDir::System; with QDir::Files alone a leftover socket would go
    // unnoticed.
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::System);
    left.sort();
    QStringList expected = {d + "-3.copy", d + "-3.sock", QString::fromLatin1("notes.txt"),
                            QString::fromLatin1("x-y.copy")};
    // The pattern also matches the planted "-900" entry, so a size of 2 shows that it is gone.
    const QStringList own = QDir(folder).entryList({me + "-*"}, QDir::Files | QDir::System);
    EXPECT_EQ(own.size(), 2) << own.join(u' ').toStdString(); // a's entry and socket
    expected += own;
    expected.sort();
    EXPECT_EQ(left, expected) << left.join(u' ').toStdString();
}

TEST(RunningCopies, OnlyASafeFolderIsUsed) {
    QTemporaryDir tmp;
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
    };
    const Case cases[] = {
        {"open to others",
         [](const QString& p) {
             ::mkdir(QFile::encodeName(p), 0700);
             ::chmod(QFile::encodeName(p), 0755);
         }},
        {"a link to a good folder",
         [&](const QString& p) {
             ::mkdir(QFile::encodeName(tmp.filePath("good")), 0700);
             // The target has mode 0700 and would do by itself, so it is the link that has to be
             // refused.
             QFile::link(tmp.filePath("good"), p);
         }},
        {"a file", [](const QString& p) { Touch(p); }},
        {"owned by someone else",
         [](const QString& p) {
             ::mkdir(QFile::encodeName(p), 0700);
             // Giving a folder away takes root rights. For an ordinary user chown fails, and the
             // row then tests an open mode, so it expects a refusal either way.
             if (::chown(QFile::encodeName(p), 65534, 65534) != 0)
                 ::chmod(QFile::encodeName(p), 0777); // not root: fail the mode test instead
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString folder = tmp.filePath(QString::number(n++));
        c.make(folder);
        TRunningCopies copy(folder);
        // With a refused folder the copy still works alone: it does not register, counts just
        // itself and finds no other.
        EXPECT_FALSE(copy.Register()) << c.name;
        EXPECT_EQ(copy.CountInstances(), 1) << c.name;
        EXPECT_FALSE(copy.ActivateOpenCopy(QFile::encodeName(tmp.path()))) << c.name;
    }
    const QString fresh = tmp.filePath("fresh");
    TRunningCopies copy(fresh);
    EXPECT_TRUE(copy.Register());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(fresh), &st), 0);
    // A missing folder is created, with access for the owner and nobody else.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // qgetenv returns a null array for an unset variable, so the restore below can tell unset from
    // set but empty.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", "/run/user/1234");
    EXPECT_EQ(TRunningCopies::DefaultFolder(), QStringLiteral("/run/user/1234/kolmeditor"));
    qunsetenv("XDG_RUNTIME_DIR");
    // Without a runtime folder the name falls back to /tmp, where the user id keeps different
    // users apart.
    EXPECT_EQ(TRunningCopies::DefaultFolder(), QStringLiteral("/tmp/kolmeditor-%1").arg(::getuid()));
    if (!saved.isNull()) qputenv("XDG_RUNTIME_DIR", saved);
}

TEST(RunningCopies, TheSocketTakesOnlyWellFormedRequests) {
    QTemporaryDir tmp;
    const QString folder = tmp.filePath("reg");
    const QString file = tmp.filePath("shown.txt");
    Touch(file);
    TRunningCopies a(folder);
    int raised = 0;
    QObject::connect(&a, &TRunningCopies::activateRequested, [&] { ++raised; });
    ASSERT_TRUE(a.Register());
    a.SetCurrentFile(QFile::encodeName(file));
    // The socket's name is chosen by the registry, so it is looked up in the folder.
    const QStringList sockets = QDir(folder).entryList({QStringLiteral("*.sock")}, QDir::System);
    ASSERT_EQ(sockets.size(), 1);
    const QString socketPath = folder + u'/' + sockets[0];
    // Requests carry the canonical path, so the match holds even if the temporary folder is
    // reached through a link.
    const QByteArray encoded = QFile::encodeName(QFileInfo(file).canonicalFilePath()).toPercentEncoding("/");

    QLocalSocket client;
    client.connectToServer(socketPath);
    ASSERT_TRUE(client.waitForConnected(kWaitMs));
    QByteArray answers;
    QObject::connect(&client, &QLocalSocket::readyRead, [&] { answers += client.readAll(); });
    // Three parts in one write: an unknown request that gets no answer, a well-formed one for a
    // file nobody shows, answered with "no", and the start of a third that must be held until its
    // line end arrives.
    client.write("hello there\nactivate %2Fsomewhere%2Felse\nactiv");
    client.flush();
    // "no" and its line end make 3 bytes. Waiting for them keeps the two writes apart, so the
    // split line really comes in pieces; "ok" then brings the total to 6.
    ASSERT_TRUE(WaitUntil([&] { return answers.size() >= 3; }));
    client.write("ate " + encoded + "\n"); // the rest of a line that came in two pieces
    client.flush();
    ASSERT_TRUE(WaitUntil([&] { return answers.size() >= 6; }));
    EXPECT_EQ(answers, "no\nok\n"); // nothing for the unknown request
    EXPECT_EQ(raised, 1);

    QLocalSocket flood;
    flood.connectToServer(socketPath);
    ASSERT_TRUE(flood.waitForConnected(kWaitMs));
    // The line exceeds the limit by 100 bytes and a valid request follows it. The server must drop
    // the connection without acting on that request, so the count stays at 1.
    flood.write(QByteArray(TRunningCopies::kMaxLine + 100, 'x') + "\nactivate " + encoded + "\n");
    flood.flush();
    EXPECT_TRUE(WaitUntil([&] { return flood.state() == QLocalSocket::UnconnectedState; }));
    EXPECT_EQ(raised, 1);
}

TEST(RunningCopies, ACopyThatDoesNotAnswerIsNotTakenForOneThatCameForward) {
    QTemporaryDir tmp;
    const QString folder = tmp.filePath("reg");
    TRunningCopies a(folder);
    ASSERT_TRUE(a.Register());
    QLocalServer mute; // accepts and never answers, like a copy that hangs
    const QString stem = QStringLiteral("%1-777").arg(::getpid());
    ASSERT_TRUE(mute.listen(folder + u'/' + stem + ".sock"));
    WriteEntry(folder + u'/' + stem + ".copy", EntryText(::getpid(), 0, tmp.filePath("hung.txt")));
    // The silent server accepts connections, so it counts as a running copy; coming forward takes
    // an answer as well.
    EXPECT_EQ(a.CountInstances(), 2);
    // The call has to give up waiting by itself and return false.
    EXPECT_FALSE(a.ActivateOpenCopy(QFile::encodeName(tmp.filePath("hung.txt"))));
}

TEST(RunningCopies, ANewCopyGetsTheFileAsOneArgument) {
    const TCwdGuard cwd;
    QTemporaryDir tmp;
    // Blanks, quotes, $( ) and * in the program's own path would be split or expanded if a shell
    // ran it.
    const QString program = tmp.filePath("prog dir $(x)/echo 'me' *");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(program).path()));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KOLM_ARGV_ECHO), program));
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString out = tmp.filePath("argv.out");
    // The started program inherits this variable and writes its arguments to that file.
    qputenv("KOLM_ARGV_OUT", QFile::encodeName(out));
    // Starts the program once and fetches its record. The old file is removed first, so its
    // existence afterwards means this start has finished writing: the helper renames it into place
    // when complete.
    const auto argvOf = [&](const QByteArray& file, QByteArray& got) {
        QFile::remove(out);
        if (!TRunningCopies::CreateNewEditor(program, file)) return false;
        if (!WaitUntil([&] { return QFile::exists(out); })) return false;
        QFile f(out);
        if (!f.open(QIODevice::ReadOnly)) return false;
        got = f.readAll();
        return true;
    };

    const QString odd = tmp.filePath("a b;c&d|e$(touch pwned)`touch pwned2`'q\"\\ *?\n<x>.txt");
    QByteArray got;
    ASSERT_TRUE(argvOf(QFile::encodeName(odd), got));
    // The helper puts a NUL after each argument, so the name plus a single NUL proves one unsplit
    // argument.
    EXPECT_EQ(got, QFile::encodeName(odd) + '\0');
    // Names that are not UTF-8 (Latin-1, Shift_JIS) come through byte for byte.
    for (const QByteArray& name : {QByteArray("caf\xe9.txt"), QByteArray("\x93\xfa\x96\x7b\x8c\xea.txt")}) {
        const QByteArray file = QFile::encodeName(tmp.path()) + '/' + name;
        ASSERT_TRUE(argvOf(file, got));
        EXPECT_EQ(got, file + '\0');
    }
    ASSERT_TRUE(QDir::setCurrent(tmp.path()));
    ASSERT_TRUE(argvOf("-reverse.txt", got)); // relative: made absolute, never an option
    EXPECT_EQ(got, QFile::encodeName(tmp.filePath("-reverse.txt")) + '\0');
    // An empty name means no argument at all. The record is then an empty file, whereas an empty
    // argument would leave one NUL.
    ASSERT_TRUE(argvOf(QByteArray(), got));
    EXPECT_EQ(got, QByteArray());
    EXPECT_FALSE(QFile::exists(tmp.filePath("pwned")) || QFile::exists(tmp.filePath("pwned2")));
    // A program that cannot be started must be reported to the caller.
    EXPECT_FALSE(TRunningCopies::CreateNewEditor(tmp.filePath("no such program"), QFile::encodeName(odd)));
}

} // namespace
} // namespace kolm
