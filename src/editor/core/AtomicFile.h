// File access for loading and saving: buffered writing to a descriptor, a whole-file replace that
// never leaves a half-written target, and reading a file in blocks. Errors are std::system_error
// with the path in the message.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace kolm {

// Collects output and writes it to a file descriptor in large blocks.
class TFdWriter {
public:
    TFdWriter(int fd, std::string path);
    void Write(std::string_view s);
    // Writes what is buffered; throws on a write error.
    void Flush();

private:
    void WriteAll(const char* p, std::size_t n);

    int FFd;
    std::string FPath;
    std::string FBuf;
};

// Writes a file through produce(writer). A regular target (or a new one) is written as a temporary
// file in the target's folder and renamed over it, with the target's permissions; a symlink is
// followed, so the link stays and the file it names is replaced. A target that is a device or pipe
// is written in place. On any failure the old file stays whole and the exception propagates.
// Temporary files that an earlier save of the same target left behind (it was killed) are removed;
// those of a save still running, in any process, are kept. A new target is created with newMode
// (less the umask).
void WriteFileAtomic(const std::string& path, const std::function<void(TFdWriter&)>& produce,
                     unsigned newMode = 0666);

// An open file for reading; throws std::system_error naming the file when it cannot be opened or is
// a folder.
class TReadFile {
public:
    explicit TReadFile(const std::string& path);
    ~TReadFile();
    TReadFile(const TReadFile&) = delete;
    TReadFile& operator=(const TReadFile&) = delete;

    // Size from the file system (0 for pipes and devices).
    std::size_t SizeHint() const { return FSize; }
    // Reads up to n bytes; 0 at the end of the file.
    std::size_t Read(char* buf, std::size_t n);

private:
    int FFd = -1;
    std::string FPath;
    std::size_t FSize = 0;
};

} // namespace kolm
