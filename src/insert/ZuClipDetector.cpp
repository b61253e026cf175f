// The clipboard-change detector on QClipboard::dataChanged.
#include "insert/ZuClipDetector.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kolm::insert {

// Passes desktop clipboard changes on to one handler. SetOnClipChange connects on the first
// handler and disconnects on an empty one; replacing a handler keeps the connection, so a change
// is still reported once.
TZuClipDetector::TZuClipDetector(QObject* owner) : QObject(owner) {}

TZuClipDetector::~TZuClipDetector() {
    disconnect(FConnection);
}

void TZuClipDetector::SetOnClipChange(std::function<void()> handler) {
    const bool listening = bool(FConnection);
    if (!handler && listening) {
        disconnect(FConnection);
        FConnection = {};
        FOnClipChange = nullptr;
        return;
    }
    FOnClipChange = std::move(handler);
    if (FOnClipChange && !listening) {
        FRegistering = true;
        FConnection = connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
                              &TZuClipDetector::ClipboardChanged);
        FRegistering = false;
    }
}

void TZuClipDetector::ClipboardChanged() {
    // Drops a notice that arrives during connect itself, not the first change after it.
    if (FIgnoreFirst && FRegistering) return;
    DoClipChange();
}

void TZuClipDetector::DoClipChange() {
    if (FOnClipChange) FOnClipChange();
}

} // namespace kolm::insert
