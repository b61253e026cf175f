// The settings file on disk: other copies' writes seen at once, concurrent writers, crashes and
// failed writes that leave a whole file, broken files, legacy code page 932 files, the location.
#include "platform/SettingsFile.h"

#include "DocFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kolm {
namespace {

namespace fs = std::filesystem;
using test::Sjis;

// Gives a test a folder of its own and deletes it, with everything inside, when the test's scope
// ends. Each test declares it before the settings objects that use paths in it, so it goes last.
struct TempDir {
    std::string path;
    TempDir() {
        // mkdtemp overwrites the six X's in place, so the template has to be a string that can be
        // written to, and it must end with them.
        std::string tmpl = fs::temp_directory_path() / "kolm-settings-XXXXXX";
        path = ::mkdtemp(tmpl.data());
    }
    // Adds the owner's rights back first, because a test that takes write permission from the
    // folder can return early on a failed ASSERT, and its entries could then not be removed. The
    // error_code overloads keep the destructor from throwing.
    ~TempDir() {
        std::error_code ec;
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path, ec);
    }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};

// Returns the bytes on disk with no decoding. A path that cannot be opened gives an empty string,
// the same as an empty file, so a test that cares about the difference must ask the file system.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes in place, without the lock or temporary file of the settings class. The stream is a
// temporary that closes at the end of the statement, so the bytes are in the file when this
// returns.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Names in the folder other than the settings file and its lock: temporary files left behind.
std::vector<std::string> Strays(const TempDir& dir, const std::string& file = "kolmeditor.ini") {
    // The names come in directory order, which is not fixed; the callers only compare the list
    // with an empty one.
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir.path)) {
        const std::string name = e.path().filename();
        if (name != file && name != file + ".lock") out.push_back(name);
    }
    return out;
}

// prefix + number, built by appending (GCC 12 warns wrongly about "literal" + std::string).
std::string Name(const char* prefix, int n) {
    std::string s(prefix);
    s += std::to_string(n);
    return s;
}

// Waits for the child and returns its exit code, or -1 when a signal ended it. Exit codes are 0 to
// 255, so a crashed child can never pass for one that left with 0.
int WaitExit(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Two objects on one path stand in for two running copies of the program: what one writes, the
// other must return on its very next read, with no call to reload.
TEST(SettingsFile, EveryObjectSeesTheLastWriteAtOnce) {
    TempDir dir;
    TSettingsFile a(dir / "kolmeditor.ini"), b(dir / "kolmeditor.ini");
    // Reads through b while there is no file yet, so anything b remembers from this point is out
    // of date after the first write.
    EXPECT_EQ(b.ReadInteger("Form", "Top", -1), -1);
    // Same length every time, many times within one clock tick: size and times alone cannot tell.
    for (int i = 0; i < 40; ++i) {
        // i % 10 is always a single digit, so "Top=3" becomes "Top=4" and the file size stays the
        // same from the second write on.
        ASSERT_TRUE(a.WriteInteger("Form", "Top", i % 10));
        ASSERT_EQ(b.ReadInteger("Form", "Top", -1), i % 10) << i;
    }
    // The loop ended with 39 % 10 = 9, so 5 is again a change that b has to notice.
    ASSERT_TRUE(a.WriteInteger("Form", "Top", 5));
    EXPECT_EQ(b.ReadInteger("Form", "Top", -1), 5);
    // The line is added after Top=5 in [Form], the only section so far, so it becomes a key of
    // that section. The read that follows also shows that section and key names match in any
    // letter case.
    std::ofstream(a.Path(), std::ios::app) << "Left=3\n"; // another program appending in place
    EXPECT_EQ(b.ReadInteger("form", "left", -1), 3);

    // Ten keys go in through one Update call, which hands the lambda the parsed text to change and
    // then writes the result.
    ASSERT_TRUE(b.Update([](TIniText& t) {
        for (int i = 0; i < 10; ++i)
            t.WriteString("File", Name("History", i), "/doc/" + std::to_string(i) + ".txt");
    }));
    EXPECT_EQ(a.ReadSection("FILE").size(), 10u);
    ASSERT_TRUE(a.EraseSection("File"));
    // Erasing Left must leave Top, its neighbour in the same section, in place; the checks that
    // follow read through b, which did not do the erasing.
    ASSERT_TRUE(a.EraseKey("Form", "Left"));
    EXPECT_FALSE(b.SectionExists("File"));
    EXPECT_FALSE(b.KeyExists("Form", "Left"));
    EXPECT_TRUE(b.KeyExists("Form", "Top"));
    EXPECT_EQ(Strays(dir), std::vector<std::string>{});
}

// The settings path is a symbolic link here. The write must go through it to the real file, keep
// the link, and carry the real file's mode over to the new contents.
TEST(SettingsFile, AWriteKeepsPermissionsAndReplacesTheFileALinkNames) {
    TempDir dir;
    fs::create_directory(dir / "real");
    WriteFile(dir / "real/settings.ini", "; mine\n");
    // chmod sets the mode exactly, whereas a mode given at creation would be cut down by the
    // umask.
    ASSERT_EQ(::chmod((dir / "real/settings.ini").c_str(), 0640), 0);
    // A relative link target is resolved from the folder that holds the link, not from the working
    // directory of the test.
    fs::create_symlink("real/settings.ini", dir / "kolmeditor.ini");

    TSettingsFile s(dir / "kolmeditor.ini");
    ASSERT_TRUE(s.WriteBool("Display", "Cr", true));
    // Renaming a new file onto the link's own path would have put a regular file here and left
    // real/settings.ini unchanged.
    EXPECT_TRUE(fs::is_symlink(dir / "kolmeditor.ini"));
    // The old comment stays first, a blank line separates the new section from it, and true is
    // stored as 1.
    EXPECT_EQ(ReadFile(dir / "real/settings.ini"), "; mine\n\n[Display]\nCr=1\n");
    struct stat st {};
    ASSERT_EQ(::stat((dir / "real/settings.ini").c_str(), &st), 0);
    // The mask drops the file type bits from st_mode and keeps the permission, set-id and sticky
    // bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_TRUE(s.ReadBool("display", "cr", false));
}

// Without the lock each writer would often write back a file read before the other's last write.
TEST(SettingsFile, TwoProcessesWritingAtOnceLoseNothing) {
    TempDir dir;
    const std::string path = dir / "kolmeditor.ini";
    const std::string foreign = "; kept\n[Other]\nx = y\n";
    WriteFile(path, foreign);
    constexpr int kKeys = 120;
    // The pipe is a starting gate. Nothing is ever written to it: each child blocks in read until
    // every copy of the write end is closed, which is why a child first closes its own copy and
    // the parent closes the last one after both forks.
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> children;
    for (const char* prefix : {"A", "B"}) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child must leave through _exit. Returning would run the destructor of its copy of
        // TempDir and delete the folder the other processes still use, and then carry on with the
        // rest of the test program.
        if (pid == 0) {
            ::close(go[1]);
            char c;
            (void)!::read(go[0], &c, 1); // start together
            TSettingsFile s(path);
            // The write stands on the left of && in the loop, so all 120 keys are attempted even
            // after one has failed, while a single failure still turns the exit code to 1.
            bool ok = true;
            for (int i = 0; i < kKeys; ++i)
                ok = s.WriteInteger("Shared", Name(prefix, i), i) && ok;
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    ::close(go[0]);
    ::close(go[1]);
    for (pid_t pid : children)
        EXPECT_EQ(WaitExit(pid), 0);

    TSettingsFile s(path);
    // Counts lost or wrong values instead of failing on each one. The default of -1 differs from
    // every i from 0 to 119, so a missing key is counted too.
    int missing = 0;
    for (const char* prefix : {"A", "B"})
        for (int i = 0; i < kKeys; ++i)
            missing += s.ReadInteger("Shared", Name(prefix, i), -1) != i;
    EXPECT_EQ(missing, 0);
    // Two writers with 120 keys each make exactly 240 names; a key stored twice would not show in
    // the reads above but could show here.
    EXPECT_EQ(s.ReadSection("Shared").size(), 2u * kKeys);
    // Text that neither writer touched must still open the file byte for byte, including the
    // spaces around its equals sign.
    EXPECT_EQ(ReadFile(path).substr(0, foreign.size()), foreign);
    EXPECT_EQ(Strays(dir), std::vector<std::string>{});
}

// Killed at random points of a batch write: the file is always one whole batch, never a mix or a
// part; what a killed writer left lying around goes with the next write.
TEST(SettingsFile, AKilledWriterLeavesTheOldFileOrTheNew) {
    TempDir dir;
    const std::string path = dir / "kolmeditor.ini";
    WriteFile(path, "; kept\n");
    // The fixed seed repeats the same delays, each below 30 milliseconds, but how far the child
    // gets in that time still differs from run to run.
    std::mt19937 rng(77);
    constexpr int kKeys = 40;
    for (int round = 0; round < 25; ++round) {
        // The child writes batches for ever and has no exit of its own; only the SIGKILL from the
        // parent ends it.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            TSettingsFile s(path);
            for (int n = 0;; ++n) {
                // Values of changing length, so a torn file would show.
                const std::string v = std::string(size_t(n % 37) * 7, 'x') + std::to_string(n);
                // All 40 keys of a batch get the same value, so two different values in one file
                // prove a mix. For n = 3 the value is 21 x's and "3", for n = 4 it is 28 x's and
                // "4"; the length falls back after n = 36.
                s.Update([&](TIniText& t) {
                    for (int k = 0; k < kKeys; ++k)
                        t.WriteString("Batch", Name("K", k), v);
                });
            }
        }
        ::usleep(useconds_t(rng() % 30000));
        ::kill(pid, SIGKILL);
        // Reaps the child, so the writer is certainly gone before the file is read. The result is
        // ignored, since a killed child gives -1.
        WaitExit(pid);

        // Before the first write lands the file has no batch at all; after it, one whole batch.
        TSettingsFile s(path);
        // A batch value ends in a digit, so "?" can only mean that the key is absent.
        const std::string first = s.ReadString("Batch", "K0", "?");
        for (int k = 1; k < kKeys; ++k)
            ASSERT_EQ(s.ReadString("Batch", Name("K", k), "?"), first) << round << " K" << k;
        // Catches a file cut off after a few keys: the section holds either nothing or all 40.
        ASSERT_EQ(s.ReadSection("Batch").size(), first == "?" ? 0u : size_t(kKeys)) << round;
        ASSERT_EQ(ReadFile(path).substr(0, 7), "; kept\n") << round;
    }
    TSettingsFile s(path);
    // A lock held by a killed process must not block this write, and the check after it expects no
    // temporary file from any of the 25 rounds.
    ASSERT_TRUE(s.WriteString("After", "Crash", "1"));
    EXPECT_EQ(Strays(dir), std::vector<std::string>{});
}

// Makes the write fail in two ways, by a size limit while data is being written and by a folder
// that takes no new files. Both times the call must return false and the old bytes must remain.
TEST(SettingsFile, AWriteThatCannotFinishLeavesTheOldFile) {
    TempDir dir;
    const std::string path = dir / "kolmeditor.ini";
    const std::string before = "[Basic]\nFoldLine=1\nWrapPos=70\n";
    WriteFile(path, before);

    // A file size limit makes the temporary file's write fail half way, root or not.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The default action of SIGXFSZ ends the process. With the signal ignored, the write past
        // the limit fails with an error that the code under test can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // The old text is 30 bytes and fits within 200, while the new one holds a value of 1000
        // characters and cannot. The limit is set in the child, so it ends there and does not
        // touch the other tests.
        const rlimit limit{200, 200};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        TSettingsFile s(path);
        ::_exit(s.WriteString("RegTxt", "Text0", std::string(1000, 'x')) ? 1 : 0);
    }
    // The child turns the result round: it leaves with 0 when WriteString returned false, and with
    // 1 when it claimed success.
    EXPECT_EQ(WaitExit(pid), 0) << "the write should have reported failure";
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(Strays(dir), std::vector<std::string>{});

    if (::geteuid() != 0) { // root writes anywhere
        // Mode 0500 lets the folder be listed and its files be read, but nothing can be created or
        // renamed in it, so reading must go on working while the write fails.
        ASSERT_EQ(::chmod(dir.path.c_str(), 0500), 0);
        TSettingsFile s(path);
        EXPECT_FALSE(s.WriteInteger("Basic", "FoldLine", 2));
        EXPECT_EQ(s.ReadInteger("Basic", "FoldLine", 0), 1);
        ::chmod(dir.path.c_str(), 0700);
        EXPECT_EQ(ReadFile(path), before);
    }
}

// The user's own protection holds even though the folder would let a rename replace the file.
TEST(SettingsFile, AReadOnlyFileIsLeftAsItIs) {
    TempDir dir;
    const std::string path = dir / "kolmeditor.ini";
    // One object serves the whole test, so ReadOnly has to follow the file as it appears, loses
    // its write bits and gets them back.
    TSettingsFile s(path);
    EXPECT_FALSE(s.ReadOnly()); // missing
    const std::string before = "[Form]\nTop=1\n";
    WriteFile(path, before);
    EXPECT_FALSE(s.ReadOnly());
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    struct stat old {};
    ASSERT_EQ(::stat(path.c_str(), &old), 0);

    EXPECT_TRUE(s.ReadOnly());
    // No exception is made for root here, unlike in the test before. Root could open a 0444 file
    // for writing, so the refusal has to come from the mode itself.
    EXPECT_FALSE(s.WriteInteger("Form", "Top", 2));
    EXPECT_FALSE(s.Update([](TIniText& t) { t.EraseSection("Form"); }));
    EXPECT_EQ(s.ReadInteger("Form", "Top", 0), 1);
    struct stat now {};
    ASSERT_EQ(::stat(path.c_str(), &now), 0);
    // Replacing a file by rename gives it a new inode, so an equal number shows that it was not
    // swapped for an identical copy.
    EXPECT_EQ(now.st_ino, old.st_ino);
    EXPECT_EQ(now.st_mode & 07777, 0444u);
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(Strays(dir), std::vector<std::string>{});

    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    EXPECT_FALSE(s.ReadOnly());
    EXPECT_TRUE(s.WriteInteger("Form", "Top", 2));
    EXPECT_EQ(s.ReadInteger("Form", "Top", 0), 2);
}

// Puts something unusable at the settings path, case by case. Reading must give the defaults or
// what can still be made out, and a write must either succeed completely or report failure and
// change nothing.
TEST(SettingsFile, BrokenFilesGiveDefaultsAndAreNeverHalfReplaced) {
    std::mt19937 rng(5);
    // Returns n bytes from lowest to 255. With lowest = 1 there is no NUL, and with 0 there may be
    // one; the binary case also appends a NUL so that it does not depend on chance.
    const auto randomBytes = [&](size_t n, int lowest) {
        std::string s(n, '\0');
        for (char& c : s)
            c = static_cast<char>(lowest + int(rng() % unsigned(256 - lowest)));
        return s;
    };
    struct Case {
        const char* name;
        // Receives the settings path inside a new folder, where nothing exists yet, and creates
        // whatever the case needs there.
        std::function<void(const std::string&)> make;
        bool writable; // false: the write reports failure and the path stays as it was
    };
    // The cut-off case ends after two bytes of a three-byte UTF-8 character; the whole character
    // before it must survive, and the rest is read as U+FFFD. The large file is one byte over the
    // limit. Opening a FIFO normally waits for a writer, so that case would also show a read that
    // hangs.
    const Case cases[] = {
        {"missing", [](const std::string&) {}, true},
        {"empty", [](const std::string& p) { WriteFile(p, ""); }, true},
        {"cut off in a character", [](const std::string& p) { WriteFile(p, "[S]\nK=日\xe6\x9c"); }, true},
        {"garbage without NUL", [&](const std::string& p) { WriteFile(p, randomBytes(4000, 1)); }, true},
        {"binary", [&](const std::string& p) { WriteFile(p, randomBytes(4000, 0) + '\0'); }, false},
        {"too large",
         [](const std::string& p) { WriteFile(p, std::string(TIniText::kMaxFileSize + 1, '\n')); }, false},
        {"a directory", [](const std::string& p) { fs::create_directory(p); }, false},
        {"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, false},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir / "kolmeditor.ini";
        c.make(path);
        std::string before;
        // Only a regular file is read: reading the FIFO here would block the test itself.
        if (fs::is_regular_file(path)) before = ReadFile(path);
        TSettingsFile s(path);
        EXPECT_EQ(s.ReadInteger("Form", "Width", 704), 704) << c.name;
        EXPECT_EQ(s.ReadString("S", "K", "dflt"),
                  c.writable && before.starts_with("[S]") ? "日\uFFFD" : "dflt")
            << c.name;
        EXPECT_EQ(s.WriteInteger("Form", "Width", 800), c.writable) << c.name;
        if (c.writable) {
            EXPECT_EQ(s.ReadInteger("Form", "Width", 704), 800) << c.name;
            // Whatever bytes were there before, a successful write leaves the whole file as valid
            // UTF-8, the garbage included.
            EXPECT_TRUE(TIniText::IsUtf8(ReadFile(path))) << c.name;
        } else if (fs::is_regular_file(path)) {
            // Comparing inside EXPECT_TRUE keeps a failure from printing the full contents of the
            // large file.
            EXPECT_TRUE(ReadFile(path) == before) << c.name;
        }
        EXPECT_EQ(Strays(dir), std::vector<std::string>{}) << c.name;
    }
    TempDir dir;
    TSettingsFile s(dir / "kolmeditor.ini");
    // An equals sign in a key or a closing bracket in a section name would be read back as
    // something else, so such names are refused before any file is made.
    EXPECT_FALSE(s.WriteString("S", "a=b", "x"));
    EXPECT_FALSE(s.WriteCp932("S]", "K", "x"));
    EXPECT_FALSE(fs::exists(dir / "kolmeditor.ini"));
}

TEST(SettingsFile, ALegacyCodePage932FileIsReadAndRewrittenAsUtf8) {
    TempDir dir;
    const std::string path = dir / "kolmeditor.ini";
    // All the text is in code page 932 and every line ends in CR LF; both matter for the exact
    // bytes expected after the write.
    WriteFile(path, "; " + Sjis("設定") + "\r\n[Basic]\r\nBanHead=" + Sjis("、。") +
                        "\r\n[RegTxt]\r\nText0=" + Sjis("日本語") + "\r\n");
    TSettingsFile s(path);
    // The two readers differ in what they return: ReadCp932 gives code page 932 bytes and
    // ReadString gives UTF-8, whatever the encoding of the file.
    EXPECT_EQ(s.ReadCp932("Basic", "BanHead", ""), Sjis("、。"));
    EXPECT_EQ(s.ReadString("RegTxt", "Text0", ""), "日本語");

    // Changing one number converts the whole file. The new key goes to the end of its own section,
    // before [RegTxt], and takes the CR LF line end of its neighbours.
    ASSERT_TRUE(s.WriteInteger("Basic", "FoldLine", 2));
    EXPECT_EQ(ReadFile(path),
              "; 設定\r\n[Basic]\r\nBanHead=、。\r\nFoldLine=2\r\n[RegTxt]\r\nText0=日本語\r\n");
    // The file is UTF-8 now, yet this caller still gets the same code page 932 bytes as before the
    // conversion.
    EXPECT_EQ(s.ReadCp932("Basic", "BanHead", ""), Sjis("、。"));
}

// An installed program (its data in share/kolmeditor beside its bin folder) keeps its settings in
// the config folder even where it may write its own folder, as root may /usr/bin; a file already
// beside it still counts.
TEST(SettingsFile, AnInstalledCopyIsNoPortableOne) {
    TempDir dir;
    const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
    // Copies the value, because the setenv below may invalidate the pointer from getenv. After
    // this savedXdg only tells whether the variable was set.
    const std::string xdg = savedXdg ? savedXdg : "";
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    const std::string bin = dir / "usr/bin";
    fs::create_directories(bin);
    EXPECT_EQ(TSettingsFile::DefaultPathFor(bin), bin + "/kolmeditor.ini"); // a copied folder
    fs::create_directories(dir / "usr/share/kolmeditor");
    // The bin folder is as writable as before; the share/kolmeditor folder next to it is all that
    // changed the answer.
    EXPECT_EQ(TSettingsFile::DefaultPathFor(bin), dir / "config/kolmeditor/kolmeditor.ini");
    // An empty file is enough, since its existence decides and not its contents.
    WriteFile(bin + "/kolmeditor.ini", "");
    EXPECT_EQ(TSettingsFile::DefaultPathFor(bin), bin + "/kolmeditor.ini");
    if (savedXdg)
        ::setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

// Goes through the choice of location in order: the program's folder if it can be written, then
// XDG_CONFIG_HOME, then .config under HOME. The environment belongs to the whole process, so both
// variables are put back at the end.
TEST(SettingsFile, TheFileLivesBesideTheProgramOrInTheConfigFolder) {
    TempDir dir;
    const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
    const std::string xdg = savedXdg ? savedXdg : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";

    EXPECT_EQ(TSettingsFile::DefaultPathFor(dir.path), dir / "kolmeditor.ini"); // writable: portable

    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    // A folder that does not exist cannot be written by anyone, so this reaches the config folder
    // even when the tests run as root.
    const std::string gone = dir / "no such folder";
    const std::string configured = dir / "config/kolmeditor/kolmeditor.ini";
    EXPECT_EQ(TSettingsFile::DefaultPathFor(gone), configured);
    TSettingsFile s(TSettingsFile::DefaultPathFor(gone));
    EXPECT_TRUE(s.WriteInteger("Form", "Top", 1)); // makes the folders
    EXPECT_EQ(TSettingsFile(configured).ReadInteger("Form", "Top", 0), 1);

    ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    ::setenv("HOME", dir.path.c_str(), 1);
    // XDG_CONFIG_HOME counts only as an absolute path; a relative one is treated as if it were not
    // set, and HOME is used.
    EXPECT_EQ(TSettingsFile::DefaultPathFor(gone), dir / ".config/kolmeditor/kolmeditor.ini");

    if (::geteuid() != 0) { // an existing file beside a read-only program still counts
        fs::create_directory(dir / "bin");
        WriteFile(dir / "bin/kolmeditor.ini", "");
        ::chmod((dir / "bin").c_str(), 0500);
        EXPECT_EQ(TSettingsFile::DefaultPathFor(dir / "bin"), dir / "bin/kolmeditor.ini");
        ::chmod((dir / "bin").c_str(), 0700);
        // The folder was made writable just before this, because deleting a file needs write
        // permission on its folder. With the file gone and the folder closed again, nothing
        // favours the program's folder any more.
        fs::remove(dir / "bin/kolmeditor.ini");
        ::chmod((dir / "bin").c_str(), 0500);
        EXPECT_EQ(TSettingsFile::DefaultPathFor(dir / "bin"), dir / ".config/kolmeditor/kolmeditor.ini");
        ::chmod((dir / "bin").c_str(), 0700);
    }
    if (savedXdg)
        ::setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", home.c_str(), 1);
}

} // namespace
} // namespace kolm
