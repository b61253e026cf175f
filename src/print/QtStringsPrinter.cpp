/*
 * Turns text lines into recorded pages and sends them to a print target or the preview. MakePages
 * is the common first step: it stores the target's geometry, builds the font for that resolution
 * and runs the layout under a progress window. Print then draws the chosen pages as one job, while
 * Preview hands the whole list to a modal window that reads the same geometry and font.
 */
#include "QtStringsPrinter.h"

#include "StrPreview.h"
#include "StrProgress.h"

#include <platform/MessageBoxes.h>

#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QScreen>
#include <QTime>

namespace kolm::print {

namespace {

// The locale's long time without its zone ("H:mm:ss" in Japanese).
std::string LocaleTime() {
    // In Qt time formats "t" is the time zone; trimming removes the space it leaves.
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return QTime::currentTime().toString(format.trimmed()).toStdString();
}

} // namespace

// FPaperInfo refers to the pointer FTarget itself, so it reads whichever target is current when
// asked.
TQtStringsPrinter::TQtStringsPrinter(QWidget* owner, IMessageBoxes& boxes, IPrintTarget* target)
    : FOwner(owner), FBoxes(boxes), FDefaultTarget(CurrentPrinter()),
      FTarget(target ? target : &FDefaultTarget), FPaperInfo(FTarget) {
    TimeText = LocaleTime;
}

double TQtStringsPrinter::ScreenPrinterRatio() const {
    const QScreen* s = QGuiApplication::primaryScreen();
    const double screen = s ? s->logicalDotsPerInchX() : 96.0;
    // A 96 dpi screen and a 600 dpi printer give 0.16. Before the first layout Dpi is 0 and the
    // ratio is 1.
    return FGeometry.Dpi > 0 ? screen / FGeometry.Dpi : 1.0;
}

bool TQtStringsPrinter::MakePages(const std::vector<std::string>& lines, TMetaFileList& pages,
                                  const QString& progressText) {
    // The geometry comes first because the font and all the metrics below depend on its
    // resolution.
    FGeometry = FTarget->Geometry();
    FFont.Build(FontName(), FontSize(), FGeometry.Dpi);
    TDeviceMetrics m;
    m.PageWidth = FGeometry.PageWidth;
    m.PageHeight = FGeometry.PageHeight;
    m.Dpi = FGeometry.Dpi;
    m.Offsets = FGeometry.Offsets;
    m.LineHeight = FFont.LineHeight();
    m.AverageCharWidth = FFont.AverageCharWidth();
    TFormStrProgress progress(FOwner);
    if (OnProgress) progress.OnRefresh = [this, &progress] { OnProgress(progress); };
    const TLayoutResult r = LayoutPages(lines, pages, progressText.toStdString(), m, FFont, progress);
    if (r == TLayoutResult::NoRoom) {
        FBoxes.Beep();
        FBoxes.Warning(FOwner, NoRoomText());
    }
    // A cancelled or refused layout may have recorded some pages already; callers get none of
    // them.
    if (r != TLayoutResult::Done) pages.Clear();
    return r == TLayoutResult::Done;
}

bool TQtStringsPrinter::Print(const std::vector<std::string>& lines) {
    TMetaFileList pages(&lines);
    if (!MakePages(lines, pages, QStringLiteral("印刷中"))) return false;
    const std::vector<TChosenPage> chosen = ChoosePages(pages.Count());
    if (chosen.empty()) {
        FBoxes.Beep();
        FBoxes.Warning(FOwner, NoPagesText());
        return false;
    }
    QPainter p;
    bool ok = FTarget->Begin(p);
    for (std::size_t k = 0; ok && k < chosen.size(); ++k) {
        // Begin already opened the first page, so a new one is asked for only from the second on.
        if (k > 0 && !FTarget->NewPage()) {
            ok = false;
            break;
        }
        FFont.DrawPage(p, pages, chosen[k].Index);
    }
    FTarget->End(p);
    if (!ok) FBoxes.Error(FOwner, PrintFailedText() + QStringLiteral("\n") + FTarget->Name());
    return ok;
}

bool TQtStringsPrinter::Preview(const std::vector<std::string>& lines) {
    TMetaFileList pages(&lines);
    if (!MakePages(lines, pages, QStringLiteral("プレビューを作成中"))) return false;
    // The window is modal, so the local page list outlives it. Its result is dropped: true here
    // means the preview was shown, not that anything printed.
    ShowPreview(*this, pages);
    return true;
}

} // namespace kolm::print
