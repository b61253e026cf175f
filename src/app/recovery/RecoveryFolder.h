// The folder of recovery files and who may read them. Each running copy holds an exclusive lock on
// its own "<id>.lock" for as long as it lives, and writes its document to "<id>.recovery". The kernel
// drops the lock when the process ends in any way (a kill, a crash), so a recovery file whose lock
// can be taken belongs to a copy that no longer runs; a reused process number cannot fool this.
// Whoever takes that lock holds the file for itself, so two copies starting together never offer
// the same file.
//
// The folder is private: created 0700, used only when it is a real folder (not a symbolic link)
// owned by this user; files are 0600 and read only when they are regular files of this user.
#pragma once

#include "RecoveryFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kolm::recovery {

// $XDG_STATE_HOME/kolmeditor/recovery when XDG_STATE_HOME is an absolute path, else
// $HOME/.local/state/kolmeditor/recovery.
std::string DefaultRecoveryFolder();

// Creates what is missing of the path (new folders 0700) and checks the last two folders
// ("kolmeditor/recovery"): real folders owned by this user, closed to others (a folder of ours
// that is open to others is closed). False with the reason when they are not safe.
bool MakePrivateFolder(const std::string& path, std::string& why);

// A recovery file of a copy that no longer runs, held by this copy until it is discarded, adopted
// or let go (the destructor lets go: the file stays for a later start).
class TRecoveryClaim {
public:
    TRecoveryClaim() = default;
    TRecoveryClaim(TRecoveryClaim&& o) noexcept;
    TRecoveryClaim& operator=(TRecoveryClaim&& o) noexcept;
    ~TRecoveryClaim();

    std::string Id;
    std::optional<TRecoveryRecord> Record; // empty: the file was refused, Why says why
    std::string Why;

private:
    friend class TRecoveryFolder;
    int FLock = -1;
};

class TRecoveryFolder {
public:
    explicit TRecoveryFolder(std::string folder);
    ~TRecoveryFolder(); // lets the lock go; the files stay (Close removes them)
    TRecoveryFolder(const TRecoveryFolder&) = delete;
    TRecoveryFolder& operator=(const TRecoveryFolder&) = delete;

    // Makes the folder safe and takes this copy's lock. False with the reason when it cannot.
    bool Open(std::string& why);
    bool IsOpen() const { return FLock >= 0; }
    const std::string& Folder() const { return FFolder; }
    const std::string& Id() const { return FId; }
    std::string OwnFile() const;

    // Replaces this copy's recovery file atomically (mode 0600); throws std::system_error.
    void Write(const TRecoveryRecord& record) const;
    void RemoveOwn() const;
    // The end of a copy that leaves nothing to recover: its files go, then the lock.
    void Close();

    // The recovery files of copies that no longer run, each now held by this copy, oldest first.
    // A lock file left without a recovery file is removed on the way.
    std::vector<TRecoveryClaim> ClaimOrphans();
    // The file of one copy, when that copy no longer runs and no other copy holds it; time is set to
    // the time it was written.
    std::optional<TRecoveryClaim> Claim(const std::string& id, std::int64_t* time = nullptr);
    // The id of a path that names a recovery file of this folder ("<folder>/<id>.recovery").
    std::optional<std::string> IdOfFile(const std::string& path) const;
    std::string FileOf(const TRecoveryClaim& claim) const;
    // The claim ends (the destructor does the same): the file stays for another copy to claim.
    static void Release(TRecoveryClaim& claim) { claim = TRecoveryClaim(); }
    // The user said no: the file goes.
    void Discard(TRecoveryClaim& claim) const;
    // The document is shown by this copy now: the file becomes this copy's own.
    void Adopt(TRecoveryClaim& claim) const;
    // A file that was refused is kept beside as "<id>.damaged" and never offered again.
    void SetAside(TRecoveryClaim& claim) const;

private:
    std::string PathOf(const std::string& id, const char* suffix) const;
    void RemoveTemps(const std::string& id) const;

    std::string FFolder;
    std::string FId;
    int FLock = -1;
};

} // namespace kolm::recovery
