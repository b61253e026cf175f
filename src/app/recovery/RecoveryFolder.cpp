// The recovery folder's rules: its creation and checks, the lock of each live copy, and the files
// of copies that are gone.
#include "RecoveryFolder.h"

#include <editor/core/AtomicFile.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kolm::recovery {

namespace {

// Keeps one recovery file per running copy in a private folder and hands over the files of copies
// that have ended. Open creates a lock file under a new id and holds an flock on it; the system
// drops that lock when the process ends, so a lock that can be taken marks an orphan. ClaimOrphans
// returns claims that hold such locks until Discard, Adopt or SetAside settles them or they are
// destroyed. Open comes before Write, whose file name is built from the id.
constexpr char kLock[] = ".lock";
constexpr char kRecovery[] = ".recovery";
constexpr char kDamaged[] = ".damaged";

bool EndsWith(const std::string& s, std::string_view end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Ids are made by this program: letters, digits and dashes. Anything else in the folder is not ours.
bool IsId(std::string_view s) {
    return !s.empty() && s.size() <= 64 && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '-';
    });
}

std::string SystemText(int err) {
    return std::strerror(err);
}

bool CheckFolder(const std::string& path, std::string& why) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        why = path + ": " + SystemText(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        why = path + " はフォルダではありません（シンボリックリンクは使いません）。";
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        why = path + " は別のユーザーのフォルダです。";
        return false;
    }
    // Any right for group or others is taken away: 0755 & 077 is 055, not zero, so the mode
    // becomes 0700.
    if ((st.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0) {
        why = path + ": " + SystemText(errno);
        return false;
    }
    return true;
}

// Opens a file of the folder for reading when it is a regular file of this user, not a link.
int OpenOwnFile(const std::string& path, int flags, std::string* why) {
    // O_NONBLOCK keeps the open from waiting on a FIFO before its type can be tested. The checks
    // below use the descriptor, so the file tested is the file used. The mode 0600 matters only
    // when flags has O_CREAT.
    const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (why) *why = SystemText(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        if (why) *why = "復元ファイルがこのユーザーの通常のファイルではありません。";
        ::close(fd);
        return -1;
    }
    return fd;
}

// The name still names the file held open (a copy ending cleanly removes its lock file).
bool SameFile(int fd, const std::string& path) {
    struct stat held {};
    struct stat named {};
    // Device and inode identify the file. While fd is open its inode cannot be reused, so a name
    // removed and created again compares as different.
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

bool ReadAll(int fd, std::string& out) {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) out.reserve(std::size_t(st.st_size));
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            // errno is still that of read, and Claim builds its message from it.
            return false;
        }
        out.append(buf, std::size_t(n));
    }
}

// The random part tells this copy from an earlier one that had the same process id. The result,
// such as 4711-k3x9a0bq, must pass IsId, or ClaimOrphans would overlook its files.
std::string NewId() {
    static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device rd;
    std::mt19937 gen(rd() ^ unsigned(::getpid()));
    std::string id = std::to_string(::getpid()) + "-";
    for (int i = 0; i < 8; ++i)
        id.push_back(kDigits[gen() % 36]);
    return id;
}

} // namespace

std::string DefaultRecoveryFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    std::string base;
    if (state && state[0] == '/') {
        base = state;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && home[0] == '/' ? home : "") + "/.local/state";
    }
    return base + "/kolmeditor/recovery";
}

bool MakePrivateFolder(const std::string& path, std::string& why) {
    if (path.empty() || path[0] != '/') {
        why = "復元ファイルのフォルダが絶対パスではありません。";
        return false;
    }
    // Creates the levels from the top: for /a/b first /a, then /a/b, where slash is npos and
    // substr gives the whole path. An existing level is accepted here; the last two are checked
    // after the loop.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            why = part + ": " + SystemText(errno);
            return false;
        }
        if (slash == std::string::npos) break;
    }
    // The parent must pass the same check, so it too is set to 0700 if others had access. For a
    // folder directly below the root, last is 0 and there is no parent to check.
    const std::size_t last = path.rfind('/');
    return (last == 0 || CheckFolder(path.substr(0, last), why)) && CheckFolder(path, why);
}

// ---- TRecoveryClaim ----

TRecoveryClaim::TRecoveryClaim(TRecoveryClaim&& o) noexcept
    : Id(std::move(o.Id)), Record(std::move(o.Record)), Why(std::move(o.Why)),
      FLock(std::exchange(o.FLock, -1)) {}

TRecoveryClaim& TRecoveryClaim::operator=(TRecoveryClaim&& o) noexcept {
    if (this != &o) {
        if (FLock >= 0) ::close(FLock);
        Id = std::move(o.Id);
        Record = std::move(o.Record);
        Why = std::move(o.Why);
        FLock = std::exchange(o.FLock, -1);
    }
    return *this;
}

TRecoveryClaim::~TRecoveryClaim() {
    // Frees the lock but leaves the files, so an unsettled claim can be taken again later.
    if (FLock >= 0) ::close(FLock);
}

// ---- TRecoveryFolder ----

TRecoveryFolder::TRecoveryFolder(std::string folder) : FFolder(std::move(folder)) {}

TRecoveryFolder::~TRecoveryFolder() {
    if (FLock >= 0) ::close(FLock);
}

std::string TRecoveryFolder::PathOf(const std::string& id, const char* suffix) const {
    return FFolder + "/" + id + suffix;
}

std::string TRecoveryFolder::OwnFile() const {
    return PathOf(FId, kRecovery);
}

bool TRecoveryFolder::Open(std::string& why) {
    if (FLock >= 0) return true;
    if (!MakePrivateFolder(FFolder, why)) return false;
    for (int attempt = 0; attempt < 20; ++attempt) {
        const std::string id = NewId();
        const std::string path = PathOf(id, kLock);
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            why = path + ": " + SystemText(errno);
            return false;
        }
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        // Between the creation and the lock, a copy looking for orphans may have taken the fresh
        // file for one and removed it: this copy then takes another name.
        if (!SameFile(fd, path)) {
            ::close(fd);
            continue;
        }
        FId = id;
        FLock = fd;
        return true;
    }
    why = FFolder + ": " + SystemText(EEXIST);
    return false;
}

void TRecoveryFolder::Write(const TRecoveryRecord& record) const {
    const std::string header = RecoveryHeader(record);
    WriteFileAtomic(
        OwnFile(),
        [&](TFdWriter& w) {
            w.Write(header);
            w.Write(record.Text);
        },
        0600);
}

void TRecoveryFolder::RemoveOwn() const {
    if (FLock >= 0) ::unlink(OwnFile().c_str());
}

void TRecoveryFolder::Close() {
    if (FLock < 0) return;
    // The lock is freed last: while the files are being removed, another copy finds it held and
    // does not claim them.
    RemoveOwn();
    RemoveTemps(FId);
    ::unlink(PathOf(FId, kLock).c_str());
    ::close(FLock);
    FLock = -1;
}

void TRecoveryFolder::RemoveTemps(const std::string& id) const {
    // Left by a write that was killed: ".<id>.recovery.<8 letters>.tmp".
    const std::string prefix = "." + id + kRecovery + ".";
    DIR* d = ::opendir(FFolder.c_str());
    if (!d) return;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        // Eight letters plus the four of ".tmp": for the id 12-ab the prefix has 16 characters, so
        // a match has 28.
        if (name.size() == prefix.size() + 8 + 4 && name.compare(0, prefix.size(), prefix) == 0 &&
            EndsWith(name, ".tmp"))
            ::unlinkat(::dirfd(d), name.c_str(), 0);
    }
    ::closedir(d);
}

std::vector<TRecoveryClaim> TRecoveryFolder::ClaimOrphans() {
    std::vector<std::string> ids;
    if (DIR* d = ::opendir(FFolder.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            // Either file alone is enough to find an id. One with both is listed twice, and the
            // sort and unique below reduce it to one.
            for (const std::string_view suffix : {std::string_view(kLock), std::string_view(kRecovery)})
                if (EndsWith(name, suffix) &&
                    IsId(std::string_view(name).substr(0, name.size() - suffix.size())))
                    ids.push_back(name.substr(0, name.size() - suffix.size()));
        }
        ::closedir(d);
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());

    std::vector<std::pair<std::int64_t, TRecoveryClaim>> found;
    for (const std::string& id : ids) {
        std::int64_t time = 0;
        if (std::optional<TRecoveryClaim> claim = Claim(id, &time))
            found.emplace_back(time, std::move(*claim));
    }
    // Oldest first; equal times keep the order of the ids.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TRecoveryClaim> out;
    for (auto& f : found)
        out.push_back(std::move(f.second));
    return out;
}

std::optional<TRecoveryClaim> TRecoveryFolder::Claim(const std::string& id, std::int64_t* time) {
    if (id == FId || !IsId(id)) return std::nullopt;
    const std::string lockPath = PathOf(id, kLock);
    // O_CREAT makes the lock file anew when only the recovery file is left, so that two copies
    // still cannot claim it at once.
    const int lock = OpenOwnFile(lockPath, O_RDWR | O_CREAT, nullptr);
    if (lock < 0) return std::nullopt;
    // Held: that copy runs, or another has claimed its file.
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0 || !SameFile(lock, lockPath)) {
        ::close(lock);
        // Also reached when another copy settled this orphan between the open and the lock, so the
        // name no longer leads to the locked file.
        return std::nullopt;
    }
    TRecoveryClaim claim;
    claim.Id = id;
    // The claim now owns the descriptor, so the early return below frees the lock through its
    // destructor.
    claim.FLock = lock;
    // Only under the lock, since a running copy may still be writing its temporary file.
    RemoveTemps(id);
    const std::string file = PathOf(id, kRecovery);
    // Zeroed because st_mtime is read below even when lstat fails for a reason other than a
    // missing file.
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0 && errno == ENOENT) {
        // A copy that died before it had anything to keep.
        ::unlink(lockPath.c_str());
        return std::nullopt;
    }
    std::string why;
    const int fd = OpenOwnFile(file, O_RDONLY, &why);
    std::string image;
    if (fd < 0) {
        // An unreadable file still gives a claim, without a Record, so that the caller can settle
        // it.
        claim.Why = why;
    } else {
        if (!ReadAll(fd, image))
            claim.Why = SystemText(errno);
        else
            claim.Record = ParseRecovery(image, claim.Why);
        ::close(fd);
    }
    // Without a readable record, the file's modification time gives its place in the order.
    if (time) *time = claim.Record ? claim.Record->Time : std::int64_t(st.st_mtime);
    return claim;
}

std::optional<std::string> TRecoveryFolder::IdOfFile(const std::string& path) const {
    const std::string prefix = FFolder + "/";
    if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0 ||
        !EndsWith(path, kRecovery))
        return std::nullopt;
    // The sizeof counts the closing zero, hence the - 1. With the folder /r, /r/12-ab.recovery has
    // 17 characters, and 17 - 3 - 9 leaves the 5 of 12-ab.
    std::string id = path.substr(prefix.size(), path.size() - prefix.size() - (sizeof kRecovery - 1));
    if (!IsId(id)) return std::nullopt;
    return id;
}

std::string TRecoveryFolder::FileOf(const TRecoveryClaim& claim) const {
    return PathOf(claim.Id, kRecovery);
}

void TRecoveryFolder::Discard(TRecoveryClaim& claim) const {
    if (claim.FLock < 0) return;
    ::unlink(PathOf(claim.Id, kRecovery).c_str());
    ::unlink(PathOf(claim.Id, kLock).c_str());
    ::close(std::exchange(claim.FLock, -1));
}

void TRecoveryFolder::Adopt(TRecoveryClaim& claim) const {
    // Both locks are needed: the claim's for the source, and this copy's because the target is
    // named by its id. The rename replaces a recovery file this copy already had.
    if (claim.FLock < 0 || FLock < 0) return;
    // The text is never without a file: the rename moves it under this copy's lock.
    ::rename(PathOf(claim.Id, kRecovery).c_str(), OwnFile().c_str());
    ::unlink(PathOf(claim.Id, kLock).c_str());
    ::close(std::exchange(claim.FLock, -1));
}

void TRecoveryFolder::SetAside(TRecoveryClaim& claim) const {
    // ClaimOrphans does not look for the new suffix, so the file is kept but not offered again.
    if (claim.FLock < 0) return;
    ::rename(PathOf(claim.Id, kRecovery).c_str(), PathOf(claim.Id, kDamaged).c_str());
    ::unlink(PathOf(claim.Id, kLock).c_str());
    ::close(std::exchange(claim.FLock, -1));
}

} // namespace kolm::recovery
