// SIGTERM (the end of the desktop session, a shutdown, `kill`) as a Qt signal on the main thread,
// so the program can keep what it must before it ends. The handler itself only writes a byte to a
// pipe, which is all a signal handler may safely do; the event loop reads it.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace kolm {

class TTermSignal : public QObject {
    Q_OBJECT
public:
    // Installs the handler; one object per process.
    explicit TTermSignal(QObject* parent = nullptr);
    // Puts the default action back.
    ~TTermSignal() override;

signals:
    void received();

private:
    QSocketNotifier* FNotifier = nullptr;
};

} // namespace kolm
