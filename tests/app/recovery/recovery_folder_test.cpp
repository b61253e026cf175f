// The recovery folder's rules: created private, refused when it is a link or another user's, files
// read only when they are this user's regular files; and which copy still runs, told by the lock
// that each live copy holds, also across a kill -9.
#include <app/recovery/RecoveryFolder.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kolm::recovery;
namespace fs = std::filesystem;

namespace {

class RecoveryFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/kolm-recovery-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        Root = tmpl;
        Folder = Root + "/state/kolmeditor/recovery";
    }
    void TearDown() override { fs::remove_all(Root); }

    static mode_t Mode(const std::string& p) {
        struct stat st {};
        EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
        return st.st_mode & 07777;
    }
    static TRecoveryRecord Record(const std::string& text, std::int64_t time = 100) {
        TRecoveryRecord r;
        r.FileName = "/doc.txt";
        r.Text = text;
        r.Time = time;
        return r;
    }

    std::string Root;
    std::string Folder;
};

} // namespace

TEST_F(RecoveryFolderTest, FolderAndFilesArePrivate) {
    const mode_t mask = ::umask(0);
    TRecoveryFolder f(Folder);
    std::string why;
    ASSERT_TRUE(f.Open(why)) << why;
    f.Write(Record("text"));
    ::umask(mask);
    EXPECT_EQ(Mode(Folder), 0700u);
    EXPECT_EQ(Mode(Root + "/state/kolmeditor"), 0700u);
    EXPECT_EQ(Mode(f.OwnFile()), 0600u);
    EXPECT_EQ(Mode(Folder + "/" + f.Id() + ".lock"), 0600u);
    f.Close();
    EXPECT_FALSE(fs::exists(f.OwnFile()));
    EXPECT_TRUE(fs::is_empty(Folder));
}

TEST_F(RecoveryFolderTest, AFolderOfOursOpenToOthersIsClosed) {
    fs::create_directories(Folder);
    ::chmod(Folder.c_str(), 0777);
    std::string why;
    EXPECT_TRUE(MakePrivateFolder(Folder, why)) << why;
    EXPECT_EQ(Mode(Folder), 0700u);
}

TEST_F(RecoveryFolderTest, ALinkOrAnotherUsersFolderIsRefused) {
    // A link to a folder elsewhere, even one of ours, is not used.
    fs::create_directories(Root + "/elsewhere");
    fs::create_directories(Root + "/state/kolmeditor");
    ::chmod((Root + "/state/kolmeditor").c_str(), 0700);
    fs::create_directory_symlink(Root + "/elsewhere", Folder);
    std::string why;
    EXPECT_FALSE(MakePrivateFolder(Folder, why));
    EXPECT_FALSE(why.empty());
    TRecoveryFolder viaLink(Folder);
    EXPECT_FALSE(viaLink.Open(why));
    EXPECT_TRUE(fs::is_empty(Root + "/elsewhere"));

    fs::remove(Folder);
    fs::create_directory(Folder);
    if (::chown(Folder.c_str(), 4242, 4242) != 0) GTEST_SKIP() << "another owner needs root";
    EXPECT_FALSE(MakePrivateFolder(Folder, why));
    EXPECT_NE(why.find("別のユーザー"), std::string::npos) << why;
}

TEST_F(RecoveryFolderTest, ALiveCopyIsNeverClaimedAndAGoneOneIsOnce) {
    TRecoveryFolder live(Folder), starting(Folder), other(Folder);
    std::string why;
    ASSERT_TRUE(live.Open(why) && starting.Open(why) && other.Open(why)) << why;
    live.Write(Record("live"));
    EXPECT_TRUE(starting.ClaimOrphans().empty());

    // A copy that ended without cleaning up (its lock went with it).
    {
        TRecoveryFolder gone(Folder);
        ASSERT_TRUE(gone.Open(why));
        gone.Write(Record("gone"));
    }
    auto claims = starting.ClaimOrphans();
    ASSERT_EQ(claims.size(), 1u);
    ASSERT_TRUE(claims[0].Record) << claims[0].Why;
    EXPECT_EQ(claims[0].Record->Text, "gone");
    // Held by the copy that claimed it: a third one starting at the same time does not offer it.
    EXPECT_TRUE(other.ClaimOrphans().empty());
    // Let go, it is offered again later; adopted, it is the claimer's own file.
    claims.clear();
    claims = other.ClaimOrphans();
    ASSERT_EQ(claims.size(), 1u);
    other.Adopt(claims[0]);
    std::ifstream in(other.OwnFile(), std::ios::binary);
    std::string image((std::istreambuf_iterator<char>(in)), {});
    std::string parseWhy;
    ASSERT_TRUE(ParseRecovery(image, parseWhy));
    EXPECT_TRUE(starting.ClaimOrphans().empty());
}

TEST_F(RecoveryFolderTest, AKilledProcessLeavesItsFileToBeClaimed) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TRecoveryFolder f(Folder);
        std::string why;
        if (!f.Open(why)) ::_exit(1);
        f.Write(Record("unsaved"));
        (void)!::write(ready[1], "x", 1);
        for (;;)
            ::pause();
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    TRecoveryFolder me(Folder);
    std::string why;
    ASSERT_TRUE(me.Open(why)) << why;
    EXPECT_TRUE(me.ClaimOrphans().empty()) << "a running process's file was claimed";
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    auto claims = me.ClaimOrphans();
    ASSERT_EQ(claims.size(), 1u);
    ASSERT_TRUE(claims[0].Record) << claims[0].Why;
    EXPECT_EQ(claims[0].Record->Text, "unsaved");
    me.Discard(claims[0]);
    EXPECT_TRUE(me.ClaimOrphans().empty());
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(RecoveryFolderTest, FilesThatAreNotOurOwnRegularFilesAreNotRead) {
    TRecoveryFolder me(Folder);
    std::string why;
    ASSERT_TRUE(me.Open(why)) << why;
    // A link to another file, a folder under the name, a damaged file: none is read as a recovery.
    std::ofstream(Root + "/secret") << "KolmEditor recovery 1\n";
    fs::create_symlink(Root + "/secret", Folder + "/1-aaaaaaaa.recovery");
    fs::create_directory(Folder + "/2-bbbbbbbb.recovery");
    std::ofstream(Folder + "/3-cccccccc.recovery") << "garbage";
    std::ofstream(Folder + "/not-ours.txt") << "x";
    auto claims = me.ClaimOrphans();
    ASSERT_EQ(claims.size(), 3u);
    for (auto& c : claims) {
        EXPECT_FALSE(c.Record) << c.Id;
        EXPECT_FALSE(c.Why.empty()) << c.Id;
        me.SetAside(c);
    }
    EXPECT_TRUE(fs::exists(Folder + "/3-cccccccc.damaged"));
    EXPECT_TRUE(me.ClaimOrphans().empty());
    EXPECT_TRUE(fs::exists(Root + "/secret"));
}

TEST_F(RecoveryFolderTest, OldestFirstAndLeftoverLocksRemoved) {
    TRecoveryFolder me(Folder);
    std::string why;
    ASSERT_TRUE(me.Open(why)) << why;
    for (const auto& [text, time] : {std::pair{"new", 300}, std::pair{"old", 100}, std::pair{"mid", 200}}) {
        TRecoveryFolder gone(Folder);
        ASSERT_TRUE(gone.Open(why));
        gone.Write(Record(text, time));
    }
    // A copy that died before it wrote anything left its lock file alone.
    {
        TRecoveryFolder empty(Folder);
        ASSERT_TRUE(empty.Open(why));
    }
    auto claims = me.ClaimOrphans();
    ASSERT_EQ(claims.size(), 3u);
    EXPECT_EQ(claims[0].Record->Text, "old");
    EXPECT_EQ(claims[1].Record->Text, "mid");
    EXPECT_EQ(claims[2].Record->Text, "new");
    for (auto& c : claims)
        me.Discard(c);
    int files = 0;
    for (const auto& e : fs::directory_iterator(Folder))
        files += e.path().filename() != me.Id() + ".lock";
    EXPECT_EQ(files, 0);
}

TEST(RecoveryFolderPath, FollowsTheStateHome) {
    const char* saved = std::getenv("XDG_STATE_HOME");
    const std::string keep = saved ? saved : "";
    setenv("XDG_STATE_HOME", "/x/state", 1);
    EXPECT_EQ(DefaultRecoveryFolder(), "/x/state/kolmeditor/recovery");
    // A relative value is not a state home.
    setenv("XDG_STATE_HOME", "relative", 1);
    setenv("HOME", "/home/u", 1);
    EXPECT_EQ(DefaultRecoveryFolder(), "/home/u/.local/state/kolmeditor/recovery");
    if (saved)
        setenv("XDG_STATE_HOME", keep.c_str(), 1);
    else
        unsetenv("XDG_STATE_HOME");
}
