// Measuring in a fresh copy of the benchmark program, so that memory freed by an earlier benchmark
// is not reused: the copy finds the pipe's number in an environment variable, measures and writes
// its figures there.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace kolm::bench {

// Runs this program again with `fdVariable` naming the pipe and reads `size` bytes of figures;
// false when the copy did not write them all.
inline bool MeasureInFreshProcess(const char* fdVariable, void* figures, std::size_t size) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (pid == 0) {
        ::close(fds[0]);
        ::setenv(fdVariable, std::to_string(fds[1]).c_str(), 1);
        ::execl("/proc/self/exe", "bench", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    const bool got = ::read(fds[0], figures, size) == ssize_t(size);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return got;
}

} // namespace kolm::bench
