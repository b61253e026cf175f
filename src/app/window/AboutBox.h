// The about box: program name and version.
#pragma once

#include <QString>

class QWidget;

namespace kolm::window {

QString ProgramName();
QString ProgramVersion(); // the project's version, set by the build

void ShowAboutBox(QWidget* parent);

} // namespace kolm::window
