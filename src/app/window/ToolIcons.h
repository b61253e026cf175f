// Tool bar images: the desktop's icon theme where it has the command's standard icon, else one of
// our own: a small tile with a kanji that names the command, drawn at run time.
#pragma once

#include <QIcon>

namespace kolm::window {

// A null icon for commands that are not on the tool bar.
QIcon ToolIcon(const char* actionName);

} // namespace kolm::window
