// The self-pipe behind TTermSignal.
#include "TermSignal.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace kolm {

namespace {

int gPipe[2] = {-1, -1};

void OnTerm(int) {
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a signal not yet read: nothing is lost.
    (void)!::write(gPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

TTermSignal::TTermSignal(QObject* parent) : QObject(parent) {
    if (gPipe[0] < 0 && ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    FNotifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, [this] {
        char buf[64];
        while (::read(gPipe[0], buf, sizeof buf) > 0) {
        }
        emit received();
    });
    struct sigaction sa {};
    sa.sa_handler = OnTerm;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
}

TTermSignal::~TTermSignal() {
    if (FNotifier) std::signal(SIGTERM, SIG_DFL);
}

} // namespace kolm
