// The settings file "kolmeditor.ini", shared by every running copy: profile reads and writes where
// each read sees the file as it is now and each write is a locked read-modify-write.
#pragma once

#include "platform/IniText.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kolm {

// Strings are UTF-8 (the file's encoding and the platform's file names); ReadCp932/WriteCp932 take
// and give code page 932 bytes for the values the editor uses as document text.
//
// Reads never fail: a missing, empty, unreadable, binary or oversized file gives the defaults. A read
// re-parses the file only when its identity, size or times changed since the last parse (and always
// within two seconds of a change, when those stamps alone could miss a second write).
//
// Writes lock "<file>.lock" beside the file (flock, shared by every copy; the lock file is never
// removed, so all copies always lock the same inode), read the file again, apply the change, write a
// temporary file in the same folder, flush it and rename it over the file with the old permissions.
// Another copy's keys are therefore never lost, and a crash leaves the old file or the new one. A
// write returns false and leaves the file as it was when the folder or file cannot be written, the
// file is read-only (see ReadOnly), the file is not a settings file (binary, oversized), a name
// cannot be stored, or the lock stays taken for several seconds. A symbolic link at the path is
// followed: the file it names is replaced.
//
// Not for use from several threads at once. Do not write to the same file from inside Update's
// function (the lock is held there); edit the text it is given.
class TSettingsFile {
public:
    TSettingsFile();
    explicit TSettingsFile(std::string path);

    // "kolmeditor.ini" beside the program when it exists there or that folder is writable (a portable
    // copy, not an installed one with share/kolmeditor beside its bin folder), else in
    // $XDG_CONFIG_HOME/kolmeditor/ (default ~/.config/kolmeditor/).
    static std::string DefaultPath();
    static std::string DefaultPathFor(const std::string& programDir);

    const std::string& Path() const { return FPath; }
    // The file exists and is one the user may not write or made read-only (no write permission at
    // all, which holds for root too): writes leave it unchanged.
    bool ReadOnly() const;

    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    int ReadInteger(std::string_view section, std::string_view key, int def) const;
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;
    std::string ReadCp932(std::string_view section, std::string_view key, std::string_view def,
                          size_t* unmappable = nullptr) const;
    std::vector<std::string> ReadSection(std::string_view section) const;
    bool SectionExists(std::string_view section) const;
    bool KeyExists(std::string_view section, std::string_view key) const;
    // The whole file as it is now: many reads from one state (start-up, the options dialog).
    TIniText Snapshot() const;

    bool WriteString(std::string_view section, std::string_view key, std::string_view value);
    bool WriteInteger(std::string_view section, std::string_view key, int value);
    bool WriteBool(std::string_view section, std::string_view key, bool value);
    bool WriteCp932(std::string_view section, std::string_view key, std::string_view bytes,
                    size_t* unmappable = nullptr);
    bool EraseKey(std::string_view section, std::string_view key);
    bool EraseSection(std::string_view section);
    // Many changes as one locked write (shutdown, the options dialog, the file history).
    bool Update(const std::function<void(TIniText&)>& edit);

private:
    struct TStamp {
        std::uint64_t dev = 0, ino = 0;
        std::int64_t size = -1, mtime = 0, ctime = 0;
        bool operator==(const TStamp&) const = default;
    };
    const TIniText& Current() const;

    std::string FPath;
    mutable TIniText FCache;
    mutable TStamp FStamp;
    mutable bool FCacheTrusted = false;
};

} // namespace kolm
