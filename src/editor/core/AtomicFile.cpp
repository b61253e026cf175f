// Whole-file replace through a temporary file and rename, buffered descriptor output, block reads.
#include "AtomicFile.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace kolm {

namespace {

constexpr std::size_t WriteBlock = 1 << 20;

[[noreturn]] void Fail(int err, const std::string& what) {
    throw std::system_error(err, std::generic_category(), what);
}

std::string DirName(const std::string& p) {
    const auto slash = p.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return p.substr(0, slash);
}

std::string BaseName(const std::string& p) {
    const auto slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

// The file a save must replace: symlinks are followed (a dangling one names the file to create).
std::string ResolveTarget(const std::string& path) {
    std::string p = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st;
        if (::lstat(p.c_str(), &st) != 0) {
            if (errno == ENOENT) return p;
            Fail(errno, "cannot save " + path);
        }
        if (!S_ISLNK(st.st_mode)) return p;
        std::string link(std::size_t(st.st_size > 0 ? st.st_size : 256) + 1, '\0');
        for (;;) {
            const ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
            if (n < 0) Fail(errno, "cannot save " + path);
            if (std::size_t(n) < link.size()) {
                link.resize(std::size_t(n));
                break;
            }
            link.resize(link.size() * 2);
        }
        p = (!link.empty() && link[0] == '/') ? link : DirName(p) + "/" + link;
    }
    Fail(ELOOP, "cannot save " + path);
}

// A save writes ".<name>.<8 of a-z0-9>.tmp" beside the target (the name cut to kTempStemMax bytes) and holds
// an exclusive lock on it from its creation until the rename. So a file of that name that nobody holds locked
// was left by a save that died (killed, power lost), and the next save of the same target removes it.
constexpr char kTempDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kTempSuffixLength = 8;
// A folder entry holds at most 255 bytes: the name part of a long target is cut to leave room (two
// such targets of one folder that start alike then share the pattern; either save clears leftovers).
constexpr std::size_t kTempStemMax = 255 - (1 + 1 + kTempSuffixLength + 4);

std::string TempStem(const std::string& base) {
    return base.substr(0, kTempStemMax);
}

bool IsTempNameOf(std::string_view entry, std::string_view stem) {
    if (entry.size() != 1 + stem.size() + 1 + kTempSuffixLength + 4) return false;
    if (entry[0] != '.' || entry.substr(1, stem.size()) != stem || entry[1 + stem.size()] != '.')
        return false;
    if (entry.substr(entry.size() - 4) != ".tmp") return false;
    const std::string_view suffix = entry.substr(2 + stem.size(), kTempSuffixLength);
    return suffix.find_first_not_of(std::string_view(kTempDigits, sizeof kTempDigits - 1)) ==
           std::string_view::npos;
}

// Best effort: a file that cannot be opened, locked or removed stays. A locked one belongs to a save
// running now (in this copy of the program or another) and is never touched.
void RemoveStaleTemps(const std::string& dir, const std::string& stem) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    const int dfd = ::dirfd(d);
    while (const dirent* e = ::readdir(d)) {
        if (!IsTempNameOf(e->d_name, stem)) continue;
        const int fd = ::openat(dfd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held, named;
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dfd, e->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
            named.st_ino == held.st_ino)
            ::unlinkat(dfd, e->d_name, 0);
        ::close(fd); // releases the lock
    }
    ::closedir(d);
}

// The new temporary file, created and locked. A cleanup by another save may remove the name between
// the creation and the lock; such a file has no name left and another one is made.
int OpenTemp(const std::string& dir, const std::string& stem, mode_t mode, std::string& name) {
    std::random_device rd;
    std::mt19937 gen(rd() ^ unsigned(::getpid()));
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix;
        for (std::size_t i = 0; i < kTempSuffixLength; ++i)
            suffix.push_back(kTempDigits[gen() % 36]);
        name = dir + "/." + stem + "." + suffix + ".tmp";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno != EEXIST) return -1;
            continue;
        }
        // A file system without locks still saves; its temporary files are then only as safe as before.
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        struct stat st;
        if (::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

void SyncFolder(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

// ---- TFdWriter ----

TFdWriter::TFdWriter(int fd, std::string path) : FFd(fd), FPath(std::move(path)) {
    FBuf.reserve(WriteBlock);
}

void TFdWriter::Write(std::string_view s) {
    if (FBuf.size() + s.size() > WriteBlock) Flush();
    if (s.size() >= WriteBlock)
        WriteAll(s.data(), s.size());
    else
        FBuf.append(s);
}

void TFdWriter::Flush() {
    WriteAll(FBuf.data(), FBuf.size());
    FBuf.clear();
}

void TFdWriter::WriteAll(const char* p, std::size_t left) {
    while (left > 0) {
        const ssize_t n = ::write(FFd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(errno, "cannot save " + FPath);
        }
        p += n;
        left -= std::size_t(n);
    }
}

// ---- WriteFileAtomic ----

void WriteFileAtomic(const std::string& path, const std::function<void(TFdWriter&)>& produce,
                     unsigned newMode) {
    const std::string what = "cannot save " + path;
    const std::string target = ResolveTarget(path);
    const std::string base = BaseName(target);
    if (base.empty()) Fail(EISDIR, what);

    struct stat st;
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) Fail(errno, what);
    if (exists && S_ISDIR(st.st_mode)) Fail(EISDIR, what);
    // A rename could replace a file the user may not write: such a file stays protected.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) Fail(errno, what);

    if (exists && !S_ISREG(st.st_mode)) {
        // Devices and pipes cannot be replaced by a rename; they take the bytes as they come.
        const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0) Fail(errno, what);
        try {
            TFdWriter w(fd, path);
            produce(w);
            w.Flush();
        } catch (...) {
            ::close(fd);
            throw;
        }
        if (::close(fd) != 0) Fail(errno, what);
        return;
    }

    const std::string dir = DirName(target);
    RemoveStaleTemps(dir, TempStem(base));
    std::string tmp;
    // A new file gets the usual permissions (the kernel applies the umask); an existing one keeps its own.
    const int fd = OpenTemp(dir, TempStem(base), exists ? 0600 : mode_t(newMode & 07777), tmp);
    if (fd < 0) Fail(errno, what);
    bool open = true;
    try {
        if (exists) {
            if (st.st_uid != ::geteuid() || st.st_gid != ::getegid())
                (void)!::fchown(fd, st.st_uid, st.st_gid); // best effort: only possible for some owners
            if (::fchmod(fd, st.st_mode & 07777) != 0) Fail(errno, what);
        }
        TFdWriter w(fd, path);
        produce(w);
        w.Flush();
        if (::fsync(fd) != 0) Fail(errno, what);
        open = false;
        if (::close(fd) != 0) Fail(errno, what);
        if (::rename(tmp.c_str(), target.c_str()) != 0) Fail(errno, what);
    } catch (...) {
        if (open) ::close(fd);
        ::unlink(tmp.c_str());
        throw;
    }
    SyncFolder(dir);
}

// ---- TReadFile ----

TReadFile::TReadFile(const std::string& path) : FPath(path) {
    FFd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (FFd < 0) Fail(errno, "cannot open " + path);
    struct stat st;
    if (::fstat(FFd, &st) != 0) {
        const int err = errno;
        ::close(FFd);
        Fail(err, "cannot open " + path);
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(FFd);
        Fail(EISDIR, "cannot open " + path);
    }
    if (S_ISREG(st.st_mode) && st.st_size > 0) FSize = std::size_t(st.st_size);
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(FFd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
}

TReadFile::~TReadFile() {
    if (FFd >= 0) ::close(FFd);
}

std::size_t TReadFile::Read(char* buf, std::size_t n) {
    for (;;) {
        const ssize_t got = ::read(FFd, buf, n);
        if (got >= 0) return std::size_t(got);
        if (errno != EINTR) Fail(errno, "cannot read " + FPath);
    }
}

} // namespace kolm
