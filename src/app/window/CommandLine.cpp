// Splitting the command line at "--".
#include "CommandLine.h"

#include <cstring>

namespace kolm::window {

TCommandLine::TCommandLine(int argc, char** argv) {
    int i = 0;
    for (; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--") == 0) break;
        FQt.push_back(argv[i]);
    }
    FQtArgc = int(FQt.size());
    FQt.push_back(nullptr);
    // The loop above stops on the "--" itself, so ++i steps over it. With no "--", i is already
    // argc and FAfter stays empty. A later "--" is kept as a file name.
    for (++i; i < argc; ++i)
        FAfter << QByteArray(argv[i]);
}

QByteArrayList TCommandLine::Files() const {
    QByteArrayList files;
    for (int i = 1; i < FQtArgc && FQt[std::size_t(i)]; ++i)
        files << QByteArray(FQt[std::size_t(i)]);
    return files + FAfter;
}

} // namespace kolm::window
