// The panels of the main window's status bar: 0 the long hint, 1 "変更あり", 2 the caret position,
// 3 insert or overwrite, 4 the line end a save writes, 5 the encoding a save writes. Panel 0 stretches
// over what the others leave (the window width less their 350 pixels and the frames), so it follows
// every resize by itself.
#pragma once

#include <editor/core/FileEncoding.h>
#include <editor/core/Types.h>

#include <QString>

#include <array>

class QLabel;
class QStatusBar;

namespace kolm::window {

class TStatusPanels {
public:
    explicit TStatusPanels(QStatusBar* bar);

    void SetText(int panel, const QString& text);
    QString Text(int panel) const;

    static QString CaretText(int row, int col); // from 0: "1行: 1桁"
    static QString LineEndText(TLineEnd lineEnd); // "CRLF", "LF" or "CR"
    static QString EncodingText(TEncoding encoding); // "Shift_JIS" or "UTF-8"

private:
    std::array<QLabel*, 6> FPanels{};
};

} // namespace kolm::window
