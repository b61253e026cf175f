// What the print dialog needs from the main window: the editor, the boxes, the settings of the
// moment, the file dialog for PDF output, the options pages and the window's preview flag.
#pragma once

#include <platform/MessageBoxes.h>

#include <QString>

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace kolm {
class TREDaruCore;
}

namespace kolm::print {

class IPrintTarget;

// The Font and Print keys of the settings file, read at each print or preview.
struct TPrintSettings {
    std::string PrintName = "ＭＳ ゴシック"; // UTF-8
    int PrintSize = 11;
    int TopMargin = 15, BottomMargin = 15, LeftMargin = 15, RightMargin = 15, LineMargin = 2;
    bool LineNumber = false;
    std::string Header = "[%F]"; // code page 932
    int HeaderAlign = 3;
    std::string Footer = "- %p -";
    int FooterAlign = 2;
};

enum class TOptionsPage { Font, Print };

struct TPrintHost {
    TREDaruCore* Editor = nullptr;
    QWidget* MainWindow = nullptr;
    IMessageBoxes* Boxes = nullptr;
    // The settings as the file holds them now; empty: the defaults.
    std::function<TPrintSettings()> ReadSettings;
    // A save dialog for PDF output ("<document>.pdf" suggested, asking before it overwrites);
    // nullopt when cancelled.
    std::function<std::optional<QString>(QWidget* parent, const QString& suggested)> AskPdfFileName;
    // Opens the options dialog modally on the page; the settings it saves are read at the next
    // print. Empty: "フォント(&F)..." and "詳細設定(&D)..." stay disabled.
    std::function<void(QWidget* parent, TOptionsPage page)> OpenOptions;
    // The document's path as the caption shows it (UTF-8).
    std::function<QString()> FileName;
    // The window's FPreviewPrinted.
    bool* PreviewPrinted = nullptr;
    // The tooltip of the options buttons while OpenOptions is empty.
    QString UnavailableTip;
    // nullptr: the current printer.
    IPrintTarget* Target = nullptr;
};

} // namespace kolm::print
