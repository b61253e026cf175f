// Windows and boxes that are wide enough for their texts and open wholly inside the screen.
#pragma once

#include <QRect>
#include <QString>

#include <memory>
#include <optional>

class QInputDialog;
class QWidget;

namespace kolm {

// `wanted` moved, and made smaller where it is larger than `available`, so that it lies inside it.
QRect FitInside(const QRect& wanted, const QRect& available);

// Places a top-level window that is about to be shown: centred over the window of `over` (on the
// primary screen without one), its frame, title bar included, inside the free area of that screen.
// It keeps its size where that fits; a window never resized gets its size hint first.
void PlaceInsideScreen(QWidget& window, const QWidget* over);

// The width a window needs to show `title` uncut in its title bar, beside the bar's buttons.
int TitleBarWidth(const QString& title);

// The input box of the program: a prompt over a one-line text box, wide enough for its caption
// and its prompt, placed by PlaceInsideScreen.
std::unique_ptr<QInputDialog> MakeInputBox(QWidget* parent, const QString& caption, const QString& prompt,
                                           const QString& text);
// Runs that box; nullopt when it was cancelled.
std::optional<QString> AskText(QWidget* parent, const QString& caption, const QString& prompt,
                               const QString& text);

} // namespace kolm
