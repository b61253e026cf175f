/*
 * Pushes the wait cursor on Qt's override stack and pops it again; user input is not handled while
 * it is shown.
 */
#include "BusyCursor.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>

namespace kolm {

TBusyCursor::TBusyCursor(bool showNow) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    if (showNow) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

TBusyCursor::~TBusyCursor() {
    QGuiApplication::restoreOverrideCursor();
}

} // namespace kolm
