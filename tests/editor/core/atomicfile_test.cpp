// Whole-file replace: what a killed save leaves beside the target goes with the next save, while the
// temporary file of a save that is still running stays.
#include <editor/core/AtomicFile.h>

#include <TempFolder.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using kolm::test::ReadAll;
using kolm::test::WriteAll;

namespace {

namespace fs = std::filesystem;

// Each test's own folder.
struct TTempDir : kolm::test::TTempDir {
    TTempDir() : kolm::test::TTempDir("kolm-atomic") {}
};

std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

void Save(const fs::path& target, const std::string& bytes) {
    kolm::WriteFileAtomic(target.string(), [&](kolm::TFdWriter& w) { w.Write(bytes); });
}

// A save in another process that has written part of its file and waits; killed, it leaves its
// temporary file behind as a power cut or a kill would.
struct TStalledSave {
    pid_t pid = -1;
    int release[2] = {-1, -1};

    explicit TStalledSave(const fs::path& target) {
        int started[2];
        if (::pipe(started) != 0 || ::pipe(release) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::close(started[0]);
            ::close(release[1]);
            try {
                kolm::WriteFileAtomic(target.string(), [&](kolm::TFdWriter& w) {
                    w.Write(std::string(1000, 'p'));
                    w.Flush();
                    (void)!::write(started[1], "s", 1);
                    char c;
                    (void)!::read(release[0], &c, 1); // until the parent kills this process
                });
            } catch (...) {
            }
            ::_exit(0);
        }
        ::close(started[1]);
        ::close(release[0]);
        char c = 0;
        if (pid < 0 || ::read(started[0], &c, 1) != 1) pid = -1;
        ::close(started[0]);
    }
    void Kill() {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        ::close(release[1]);
        pid = -1;
    }
    ~TStalledSave() {
        if (pid > 0) Kill();
    }
};

TEST(AtomicFile, ASaveRemovesWhatAKilledSaveLeftAndKeepsARunningOne) {
    TTempDir dir;
    const fs::path target = dir.path / "a.txt";
    WriteAll(target, "old");
    // Names that only look alike stay: another target, other lengths, capitals, no leading dot.
    const std::vector<std::string> strangers = {".b.txt.abcd1234.tmp",  ".a.txt.abc123.tmp",
                                                ".a.txt.ABCD1234.tmp",  "a.txt.abcd1234.tmp",
                                                ".a.txt.abcd1234.tmp~", ".a.txt.abcd12345.tmp"};
    for (const std::string& n : strangers)
        WriteAll(dir.path / n, "keep");
    TStalledSave running(target);
    ASSERT_GT(running.pid, 0);
    WriteAll(dir.path / ".a.txt.0old0tmp.tmp", "stale"); // an unlocked leftover of the same target
    ASSERT_EQ(Names(dir.path).size(), strangers.size() + 3);

    Save(target, "first");
    EXPECT_EQ(ReadAll(target), "first");
    std::vector<std::string> expected = strangers;
    expected.push_back("a.txt");
    std::sort(expected.begin(), expected.end());
    // Beside the target and the strangers only the running save's file is left.
    std::vector<std::string> now = Names(dir.path), extra;
    std::set_difference(now.begin(), now.end(), expected.begin(), expected.end(), std::back_inserter(extra));
    ASSERT_EQ(extra.size(), 1u);
    EXPECT_NE(extra[0], ".a.txt.0old0tmp.tmp");
    EXPECT_EQ(ReadAll(dir.path / extra[0]), std::string(1000, 'p'));

    running.Kill();
    ASSERT_TRUE(fs::exists(dir.path / extra[0])); // what the killed save left
    Save(target, "second");
    EXPECT_EQ(ReadAll(target), "second");
    EXPECT_EQ(Names(dir.path), expected);
}

TEST(AtomicFile, ALeftoverOfANewTargetGoesWithItsFirstSave) {
    TTempDir dir;
    const fs::path target = dir.path / "new file.txt";
    WriteAll(dir.path / ".new file.txt.zz99zz99.tmp", std::string(4096, 'x'));
    // A locked one is a save that runs now, here or in another copy.
    const fs::path held = dir.path / ".new file.txt.held0000.tmp";
    WriteAll(held, "live");
    const int fd = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    Save(target, "text");
    EXPECT_EQ(Names(dir.path), (std::vector<std::string>{".new file.txt.held0000.tmp", "new file.txt"}));
    ::close(fd);
}

TEST(AtomicFile, ANameOfTheLongestLengthSaves) {
    TTempDir dir;
    const std::string name = std::string(251, 'n') + ".txt"; // 255 bytes, the most a folder entry holds
    // Built by appending: GCC 12 warns of an overlapping copy in "." + a temporary (it is none).
    std::string leftover = ".";
    leftover.append(name, 0, 241).append(".abcd1234.tmp");
    WriteAll(dir.path / leftover, "stale");
    Save(dir.path / name, "text");
    EXPECT_EQ(ReadAll(dir.path / name), "text");
    EXPECT_EQ(Names(dir.path), std::vector<std::string>{name});
}

} // namespace
