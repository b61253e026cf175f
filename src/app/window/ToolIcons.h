// Tool bar images: the style's own where it has one that says the command, else a small tile with a
// kanji that names it, drawn at run time (no image format plug-in needed).
#pragma once

#include <QIcon>

namespace kolm::window {

// A null icon for commands that are not on the tool bar.
QIcon ToolIcon(const char* actionName);

} // namespace kolm::window
