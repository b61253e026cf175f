/*
 * Shows recorded pages as images scaled from printer pixels to the screen. The page buttons go
 * through ShowPage, which fixes the index, updates the buttons and calls DrawPage; the zoom
 * buttons call DrawPage directly and keep the page. DrawPage renders the whole sheet into a new
 * pixmap using the printer's last geometry and font, so a layout must have run before the window
 * opens. The window only borrows the printer and the page list, and both must outlive it.
 */
#include "StrPreview.h"

#include "QtStringsPrinter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace kolm::print {

namespace {

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundEven(double v) {
    return int(std::nearbyint(v));
}

} // namespace

TFormStrPreview::TFormStrPreview(TQtStringsPrinter& printer, const TMetaFileList& pages, QWidget* owner)
    : QDialog(owner), FPrinter(printer), FPages(pages) {
    setObjectName(QStringLiteral("FormStrPreview"));
    setSizeGripEnabled(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* tools = new QHBoxLayout(panel);
    tools->setContentsMargins(4, 2, 4, 2);
    // The array order is the order on the toolbar, while n is the index in SpeedButton, so button
    // 9 stands first. SP_CustomBase marks a button that shows text instead of an icon.
    struct {
        int n;
        const char* text;
        QStyle::StandardPixmap icon;
    } const buttons[] = {
        {9, "印刷(&P)", QStyle::SP_CustomBase},     {1, "", QStyle::SP_MediaSkipBackward},
        {2, "", QStyle::SP_MediaSeekBackward},      {3, "", QStyle::SP_MediaSeekForward},
        {4, "", QStyle::SP_MediaSkipForward},       {5, "高さに合わせる", QStyle::SP_CustomBase},
        {6, "幅に合わせる", QStyle::SP_CustomBase}, {7, "100%", QStyle::SP_CustomBase},
        {8, "閉じる(&C)", QStyle::SP_CustomBase},
    };
    // Indexed by button number and read for icon buttons only, which are 1 to 4; a new icon button
    // needs an entry here.
    static const char* const tips[] = {"", "最初のページ", "前のページ", "次のページ", "最後のページ"};
    for (const auto& b : buttons) {
        auto* t = new QToolButton(panel);
        t->setObjectName(QStringLiteral("SpeedButton%1").arg(b.n));
        if (b.icon != QStyle::SP_CustomBase) {
            t->setIcon(style()->standardIcon(b.icon));
            t->setToolTip(QString::fromUtf8(tips[b.n]));
        } else {
            t->setText(QString::fromUtf8(b.text));
        }
        t->setAutoRaise(true);
        tools->addWidget(t);
        SpeedButton[b.n] = t;
    }
    tools->addStretch(1);
    layout->addWidget(panel);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setAlignment(Qt::AlignCenter);
    ScrollBox1->setBackgroundRole(QPalette::Dark);
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    // The scroll area takes ownership of the label. It does not resize it, so DrawPage sets the
    // label's size itself.
    ScrollBox1->setWidget(Image1);
    layout->addWidget(ScrollBox1, 1);

    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    StatusPanel = new QLabel(status);
    StatusPanel->setObjectName(QStringLiteral("StatusPanel1"));
    StatusPanel->setFixedWidth(100);
    status->addWidget(StatusPanel);
    layout->addWidget(status);

    // Reserved in the fitted modes, so that a scroll bar for the other direction does not cover
    // part of the fitted side.
    FVScrollWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ScrollBox1);
    FHScrollHeight = FVScrollWidth;

    connect(SpeedButton[1], &QToolButton::clicked, this, [this] { ShowPage(0); });
    connect(SpeedButton[2], &QToolButton::clicked, this, [this] { ShowPage(FPageIndex - 1); });
    connect(SpeedButton[3], &QToolButton::clicked, this, [this] { ShowPage(FPageIndex + 1); });
    connect(SpeedButton[4], &QToolButton::clicked, this, [this] { ShowPage(FPages.Count() - 1); });
    connect(SpeedButton[5], &QToolButton::clicked, this, [this] { DrawPage(2); });
    connect(SpeedButton[6], &QToolButton::clicked, this, [this] { DrawPage(1); });
    connect(SpeedButton[7], &QToolButton::clicked, this, [this] { DrawPage(0); });
    connect(SpeedButton[8], &QToolButton::clicked, this, &QDialog::reject);
    connect(SpeedButton[9], &QToolButton::clicked, this, &TFormStrPreview::PrintClick);
    // Page keys as the buttons.
    for (auto [key, n] : {std::pair{Qt::Key_PageDown, 3}, std::pair{Qt::Key_PageUp, 2}})
        SpeedButton[n]->setShortcut(QKeySequence(key));
}

QString TFormStrPreview::PanelText() const {
    return StatusPanel->text();
}

QSize TFormStrPreview::ImageSize() const {
    return Image1->size();
}

QPixmap TFormStrPreview::Image() const {
    return Image1->pixmap();
}

void TFormStrPreview::ShowPage(int n) {
    const int count = FPages.Count();
    // Stepping past either end stays on the end page. With no pages the upper bound is 0 instead
    // of -1, which keeps the clamp valid.
    FPageIndex = std::clamp(n, 0, std::max(0, count - 1));
    StatusPanel->setText(QString::asprintf("%3d / %3d", FPageIndex + 1, count));
    SpeedButton[1]->setEnabled(FPageIndex > 0);
    SpeedButton[2]->setEnabled(FPageIndex > 0);
    SpeedButton[3]->setEnabled(FPageIndex < count - 1);
    SpeedButton[4]->setEnabled(FPageIndex < count - 1);
    // Changing the page keeps the current zoom.
    DrawPage(FZoomMode);
}

// Mode 0 is actual size, 1 fits the width and any other value fits the height. The mode is
// remembered for page changes and window resizes.
void TFormStrPreview::DrawPage(int mode) {
    FZoomMode = mode;
    const TPrinterOffsets o = FPrinter.GetPrinterOffsets();
    // At least 1, because both sizes are divisors below and are 0 before a layout.
    const double pw = std::max(1, FPrinter.PageWidth()), ph = std::max(1, FPrinter.PageHeight());
    const double paperW = pw + o.Left + o.Right, paperH = ph + o.Top + o.Bottom;
    int w = 1, h = 1;
    if (mode == 0) {
        // A sheet 4960 pixels wide at 600 dpi on a 96 dpi screen becomes 4960 * 0.16 = 793.6, so
        // 794 pixels.
        w = RoundEven(paperW * FPrinter.ScreenPrinterRatio());
        h = RoundEven(paperH * FPrinter.ScreenPrinterRatio());
    } else if (mode == 1) {
        w = ScrollBox1->width() - FVScrollWidth;
        h = RoundEven(w * paperH / paperW);
    } else {
        h = ScrollBox1->height() - FHScrollHeight;
        // With h = 700 and a sheet of 4960 by 7016, the width is 494.9, rounded to 495.
        w = RoundEven(h * paperW / paperH);
    }
    // A very small window can make the fitted size zero or negative.
    w = std::max(1, w);
    h = std::max(1, h);
    const qreal dpr = devicePixelRatioF();
    // The pixmap is allocated in device pixels to stay sharp on scaled screens: 495 at a ratio of
    // 1.5 needs 742.5, rounded up to 743. Drawing below still uses logical units.
    QPixmap pm(QSize(std::max(1, int(std::ceil(w * dpr))), std::max(1, int(std::ceil(h * dpr)))));
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::white);
    if (FPages.Count() > 0) {
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // The corners of the printable area within the sheet. With a left strip of 100 on a 4960
        // wide sheet shown at 794, x0 is 16.
        const int x0 = RoundEven(o.Left * w / paperW), y0 = RoundEven(o.Top * h / paperH);
        const int x1 = RoundEven((pw + o.Left) * w / paperW), y1 = RoundEven((ph + o.Top) * h / paperH);
        // Set before the translation, so the rectangle is in sheet coordinates. Content that runs
        // past the printable area is cut off as the strips stay white.
        p.setClipRect(QRect(x0, y0, x1 - x0, y1 - y0));
        p.translate(x0, y0);
        // The scale comes from the rounded corners, so the page fills the clip exactly. From here
        // on the painter takes printer pixels relative to the printable area, the unit of the
        // recorded items.
        p.scale((x1 - x0) / pw, (y1 - y0) / ph);
        FPrinter.Font().DrawPage(p, FPages, FPageIndex);
    }
    Image1->setPixmap(pm);
    Image1->resize(w, h);
    CenterImage();
}

// Scrolls back to the top left corner; a page smaller than the area is centred by the scroll
// area's alignment.
void TFormStrPreview::CenterImage() {
    ScrollBox1->horizontalScrollBar()->setValue(0);
    ScrollBox1->verticalScrollBar()->setValue(0);
}

void TFormStrPreview::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // Actual size does not depend on the window. The null check skips resizes that arrive before
    // the first page is drawn.
    if (FZoomMode != 0 && !Image1->pixmap().isNull()) DrawPage(FZoomMode);
    CenterImage();
}

void TFormStrPreview::PrintClick() {
    // Without a handler, or when printing did not succeed, the preview stays open.
    if (!FPrinter.OnPreviewPrint || !FPrinter.OnPreviewPrint()) return;
    FPrinted = true;
    accept();
}

bool ShowPreview(TQtStringsPrinter& printer, const TMetaFileList& pages) {
    TFormStrPreview preview(printer, pages, printer.Owner());
    if (QWidget* over = printer.PreviewOver) {
        const QRect g = over->geometry();
        preview.setGeometry(g);
    } else {
        preview.resize(800, 600);
    }
    preview.setWindowTitle(QStringLiteral("印刷プレビュー　<<") + QString::fromStdString(printer.FileName()) +
                           QStringLiteral(">>"));
    preview.ShowPage(0);
    preview.DrawPage(2);
    if (printer.OnPreviewShown) {
        // Queued because exec blocks until the window closes; the call runs once its event loop
        // has started.
        QMetaObject::invokeMethod(
            &preview, [&] { printer.OnPreviewShown(preview); }, Qt::QueuedConnection);
    }
    preview.exec();
    return preview.Printed();
}

} // namespace kolm::print
