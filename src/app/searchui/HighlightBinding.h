// Link, quote and tag highlighting bound to an editor widget: app::THighlighter on the widget's
// draw-line, before-change, double-click and mouse-move events, the hand cursor over links, and
// links opened with the desktop's default handler.
#pragma once

// Qt's headers come first: moc reads these headers as C++17 and trips over <compare> otherwise.
#include <QObject>
#include <QPoint>
#include <QString>

#include <app/text/Highlight.h>
#include <editor/REDaru.h>

#include <memory>

namespace kolm {

// Opens URLs and "MailTo:" locations with QDesktopServices.
class TDesktopUrlOpener : public app::IUrlOpener {
public:
    void Open(const std::string& location) override;
};

class THighlightBinding : public QObject {
    Q_OBJECT

public:
    // Installs the handlers on the editor; handlers set before are kept and still called (a
    // handler assigned afterwards replaces the binding's, so bind after the window's own).
    // The binding may go before the editor: its handlers then pass straight on to those.
    explicit THighlightBinding(TREDaru& editor, QObject* parent = nullptr);
    // The same with an opener of the caller's, which must live as long as the binding.
    THighlightBinding(TREDaru& editor, app::IUrlOpener& opener, QObject* parent = nullptr);
    ~THighlightBinding() override;

    app::THighlighter& Highlighter() { return FHighlighter; }
    const app::THighlightOptions& Options() const { return FHighlighter.Options(); }

    // The window's settings (FSoftTab, FDspQuote, FQuoteStr, FColQuote, FDspTag, FDspURL,
    // FOpenURL, FSendMail, FColURL, FColMail); the file name is SetFileName's and stays.
    // Both repaint the editor, so the change shows at once.
    void SetOptions(const app::THighlightOptions& options);
    // FFileName: ".htm" and ".html" files get tag colours in place of quote rows.
    void SetFileName(const QString& path);

    // Soft tabs turn the tabs of the whole document into spaces when they are switched on and
    // when a file is shown; tabs an edit brings in follow once the event that made it is done
    // (its caret placed), never while the editor paints.

private:
    THighlightBinding(TREDaru& editor, std::unique_ptr<app::IUrlOpener> own, app::IUrlOpener* opener,
                      QObject* parent);
    void Bind();
    void MouseMoved(QPoint pos);
    // The rows from `row` on, after the current event.
    void SoftTabsLater(int row);
    void SoftTabsFrom(int row);

    TREDaru& FEditor;
    std::unique_ptr<app::IUrlOpener> FOwnOpener;
    app::THighlighter FHighlighter;
    int FSoftTabsFrom = -1; // the first row SoftTabsLater asked for, -1 when none is due
    // Held by the handlers as a weak reference: once it is gone they no longer reach this object.
    std::shared_ptr<THighlightBinding*> FSelf;
};

} // namespace kolm
