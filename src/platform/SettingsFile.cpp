// File access of the settings file: location, change detection, the write lock and atomic replace.
#include "platform/SettingsFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <thread>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace kolm {
namespace {

constexpr const char* kFileName = "kolmeditor.ini";
constexpr const char* kTempInfix = ".tmp-";
constexpr std::int64_t kRacyNs = 2'000'000'000; // file system times can be this coarse
constexpr auto kLockWait = std::chrono::seconds(5);

// Closes a descriptor on every path.
class TFd {
public:
    explicit TFd(int fd = -1) : FFd(fd) {}
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    ~TFd() {
        if (FFd >= 0) ::close(FFd);
    }
    int Get() const { return FFd; }
    int Release() { return std::exchange(FFd, -1); }
    void Reset(int fd) {
        if (FFd >= 0) ::close(FFd);
        FFd = fd;
    }

private:
    int FFd;
};

std::string DirName(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::int64_t Ns(const timespec& t) {
    return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

std::int64_t NowNs() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return Ns(t);
}

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeDirs(const std::string& dir) {
    if (dir.empty() || IsDirectory(dir)) return true;
    const std::string parent = DirName(dir);
    if (parent != dir && !MakeDirs(parent)) return false;
    return ::mkdir(dir.c_str(), 0700) == 0 || (errno == EEXIST && IsDirectory(dir));
}

// The file a symbolic link at `path` leads to, so a linked settings file is replaced, not the link.
std::string FollowLinks(std::string path) {
    for (int depth = 0; depth < 16; ++depth) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf - 1);
        if (n <= 0) return path;
        std::string target(buf, static_cast<size_t>(n));
        path = target.front() == '/' ? target : DirName(path) + "/" + target;
    }
    return path;
}

bool ReadAll(int fd, std::string& out) {
    out.clear();
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        out.append(buf, static_cast<size_t>(n));
        if (out.size() > TIniText::kMaxFileSize) return true; // FromFileBytes refuses it
    }
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Non-blocking open, so a FIFO at the path cannot stall us; only regular files count.
int OpenRegularForRead(const std::string& path, struct stat& st) {
    TFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.Get() < 0) return -1;
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        errno = EISDIR;
        return -1;
    }
    return fd.Release();
}

// A file the user may not write, or made read-only: a rename could replace it, but it stays as it is.
// Root passes every access test, so for root a file without any write permission counts as well.
bool IsReadOnly(const std::string& path, const struct stat& st) {
    return (st.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
}

bool TakeLock(int fd) {
    const auto until = std::chrono::steady_clock::now() + kLockWait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Temporary files are made only under the lock, so any found while holding it were left by a crash.
void RemoveLeftoverTemps(const std::string& dir, const std::string& base) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    const std::string prefix = base + kTempInfix;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        if (name.starts_with(prefix)) ::unlink((dir + "/" + std::string(name)).c_str());
    }
    ::closedir(d);
}

std::string ConfigHome() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config";
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return std::string(pw->pw_dir) + "/.config";
    return "/tmp";
}

} // namespace

TSettingsFile::TSettingsFile() : TSettingsFile(DefaultPath()) {}

TSettingsFile::TSettingsFile(std::string path) : FPath(std::move(path)) {}

std::string TSettingsFile::DefaultPath() {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return DefaultPathFor(n > 0 ? DirName(std::string(buf, static_cast<size_t>(n))) : std::string());
}

std::string TSettingsFile::DefaultPathFor(const std::string& programDir) {
    if (!programDir.empty()) {
        const std::string beside = programDir + "/" + kFileName;
        struct stat st {};
        if (::stat(beside.c_str(), &st) == 0) return beside;
        // An installed copy, with its data folder beside its bin folder, is no portable one even
        // where its folder is writable (root running /usr/bin/kolmeditor, or ~/.local/bin).
        const std::string data = programDir + "/" KOLM_DATA_FROM_PROGRAM;
        const bool installed = ::stat(data.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        if (!installed && ::access(programDir.c_str(), W_OK) == 0) return beside;
    }
    return ConfigHome() + "/kolmeditor/" + kFileName;
}

const TIniText& TSettingsFile::Current() const {
    struct stat st {};
    if (::stat(FPath.c_str(), &st) != 0) {
        FCache = TIniText();
        FStamp = TStamp{};
        FCacheTrusted = false;
        return FCache;
    }
    const auto stampOf = [](const struct stat& s) {
        return TStamp{std::uint64_t(s.st_dev), std::uint64_t(s.st_ino), std::int64_t(s.st_size),
                      Ns(s.st_mtim), Ns(s.st_ctim)};
    };
    if (FCacheTrusted && stampOf(st) == FStamp) return FCache;

    FCache = TIniText();
    FStamp = TStamp{};
    FCacheTrusted = false;
    const std::int64_t readAt = NowNs();
    TFd fd(OpenRegularForRead(FPath, st));
    std::string bytes;
    if (fd.Get() < 0 || !ReadAll(fd.Get(), bytes)) return FCache;
    FCache = TIniText::FromFileBytes(bytes);
    FStamp = stampOf(st);
    // A change made in the same clock tick as this read could keep every stamp the same; such a
    // file is parsed again next time.
    FCacheTrusted = std::max(FStamp.mtime, FStamp.ctime) + kRacyNs < readAt;
    return FCache;
}

bool TSettingsFile::ReadOnly() const {
    const std::string target = FollowLinks(FPath);
    struct stat st {};
    return ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) && IsReadOnly(target, st);
}

TIniText TSettingsFile::Snapshot() const {
    return Current();
}

std::string TSettingsFile::ReadString(std::string_view section, std::string_view key,
                                      std::string_view def) const {
    return Current().ReadString(section, key, def);
}

int TSettingsFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
    return Current().ReadInteger(section, key, def);
}

bool TSettingsFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    return Current().ReadBool(section, key, def);
}

std::string TSettingsFile::ReadCp932(std::string_view section, std::string_view key, std::string_view def,
                                     size_t* unmappable) const {
    return Current().ReadCp932(section, key, def, unmappable);
}

std::vector<std::string> TSettingsFile::ReadSection(std::string_view section) const {
    return Current().ReadSection(section);
}

bool TSettingsFile::SectionExists(std::string_view section) const {
    return Current().SectionExists(section);
}

bool TSettingsFile::KeyExists(std::string_view section, std::string_view key) const {
    return Current().KeyExists(section, key);
}

bool TSettingsFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    if (!TIniText::ValidSection(section) || !TIniText::ValidKey(key)) return false;
    return Update([&](TIniText& t) { t.WriteString(section, key, value); });
}

bool TSettingsFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    return WriteString(section, key, std::to_string(value));
}

bool TSettingsFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    return WriteString(section, key, value ? "1" : "0");
}

bool TSettingsFile::WriteCp932(std::string_view section, std::string_view key, std::string_view bytes,
                               size_t* unmappable) {
    if (unmappable) *unmappable = 0;
    if (!TIniText::ValidSection(section) || !TIniText::ValidKey(key)) return false;
    return Update([&](TIniText& t) { t.WriteCp932(section, key, bytes, unmappable); });
}

bool TSettingsFile::EraseKey(std::string_view section, std::string_view key) {
    if (!TIniText::ValidSection(section) || !TIniText::ValidKey(key)) return false;
    return Update([&](TIniText& t) { t.EraseKey(section, key); });
}

bool TSettingsFile::EraseSection(std::string_view section) {
    if (!TIniText::ValidSection(section)) return false;
    return Update([&](TIniText& t) { t.EraseSection(section); });
}

bool TSettingsFile::Update(const std::function<void(TIniText&)>& edit) {
    FCacheTrusted = false;
    const std::string target = FollowLinks(FPath);
    const std::string dir = DirName(target);
    const std::string base = BaseName(target);
    if (base.empty() || !MakeDirs(dir)) return false;

    const std::string lockPath = target + ".lock";
    TFd lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666));
    if (lock.Get() < 0 && errno == EACCES) // made by another user of a shared portable copy
        lock.Reset(::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (lock.Get() < 0 || !TakeLock(lock.Get()))
        return false; // the lock is released when its descriptor closes
    RemoveLeftoverTemps(dir, base);

    // Read again under the lock: what any copy wrote before is the base of this change.
    struct stat old {};
    bool existed = false;
    std::string bytes;
    {
        TFd in(OpenRegularForRead(target, old));
        if (in.Get() >= 0) {
            existed = true;
            if (IsReadOnly(target, old) || !ReadAll(in.Get(), bytes)) return false;
        } else if (errno != ENOENT) {
            return false; // unreadable: writing would lose what it holds
        }
    }
    TIniText::TLoad status = TIniText::TLoad::Ok;
    TIniText text = TIniText::FromFileBytes(bytes, &status);
    if (status != TIniText::TLoad::Ok) return false;
    const std::string before = text.Text();
    edit(text);
    const std::string after = text.Text();
    if (after == before && (existed || after.empty())) return true;

    static unsigned counter = 0;
    const std::string temp = dir + "/" + base + kTempInfix + std::to_string(::getpid()) + "-" +
                             std::to_string(++counter) + "-" + std::to_string(NowNs() % 1000000007);
    TFd out(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
    if (out.Get() < 0) return false;
    bool ok = true;
    if (existed) {
        ok = ::fchmod(out.Get(), old.st_mode & 07777) == 0;
        if (ok && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()))
            (void)!::fchown(out.Get(), old.st_uid, old.st_gid); // possible only for root; best effort
    }
    ok = ok && WriteAll(out.Get(), after) && ::fsync(out.Get()) == 0;
    ok = ::close(out.Release()) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable; the data already is.
    if (TFd d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); d.Get() >= 0) ::fsync(d.Get());
    return true;
}

} // namespace kolm
