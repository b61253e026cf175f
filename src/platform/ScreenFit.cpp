// Sizing and placing windows and boxes inside the screen.
#include "ScreenFit.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace kolm {

namespace {

// The window manager adds its frame only once a window is shown; until then a title bar and thin
// borders are assumed, so the frame still fits when it comes.
QMargins FrameMargins(const QWidget& window) {
    if (window.isVisible())
        return QMargins(window.geometry().left() - window.frameGeometry().left(),
                        window.geometry().top() - window.frameGeometry().top(),
                        window.frameGeometry().right() - window.geometry().right(),
                        window.frameGeometry().bottom() - window.geometry().bottom());
    const int border = 4;
    const int bar = std::max(window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window),
                             QFontMetrics(QFontDatabase::systemFont(QFontDatabase::TitleFont)).height() + 8);
    return QMargins(border, bar + border, border, border);
}

} // namespace

QRect FitInside(const QRect& wanted, const QRect& available) {
    QRect r(wanted.topLeft(), wanted.size().boundedTo(available.size()));
    if (r.right() > available.right()) r.moveRight(available.right());
    if (r.bottom() > available.bottom()) r.moveBottom(available.bottom());
    if (r.left() < available.left()) r.moveLeft(available.left());
    if (r.top() < available.top()) r.moveTop(available.top());
    return r;
}

void PlaceInsideScreen(QWidget& window, const QWidget* over) {
    const QWidget* anchor = over ? over->window() : nullptr;
    QScreen* screen = anchor ? anchor->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    if (!window.testAttribute(Qt::WA_Resized))
        window.resize(window.sizeHint().expandedTo(window.minimumSizeHint()));
    const QMargins frame = FrameMargins(window);
    QRect framed = QRect(QPoint(0, 0), window.size()).marginsAdded(frame);
    framed.moveCenter(anchor ? anchor->frameGeometry().center() : area.center());
    framed = FitInside(framed, area);
    // A top-level window's position is that of its frame; its size is that of its inside.
    window.resize(framed.marginsRemoved(frame).size());
    window.move(framed.topLeft());
}

int TitleBarWidth(const QString& title) {
    const QFontMetrics fm(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    // Room for the window's icon and its three buttons on either side of the caption.
    return fm.horizontalAdvance(title) + 8 * fm.height();
}

std::unique_ptr<QInputDialog> MakeInputBox(QWidget* parent, const QString& caption, const QString& prompt,
                                           const QString& text) {
    auto box = std::make_unique<QInputDialog>(parent);
    box->setWindowTitle(caption);
    box->setLabelText(prompt);
    box->setInputMode(QInputDialog::TextInput);
    box->setTextEchoMode(QLineEdit::Normal);
    box->setTextValue(text);
    box->setMinimumWidth(std::max(TitleBarWidth(caption), box->minimumSizeHint().width()));
    box->resize(box->sizeHint().expandedTo(box->minimumSize()));
    PlaceInsideScreen(*box, parent);
    return box;
}

std::optional<QString> AskText(QWidget* parent, const QString& caption, const QString& prompt,
                               const QString& text) {
    const std::unique_ptr<QInputDialog> box = MakeInputBox(parent, caption, prompt, text);
    if (box->exec() != QDialog::Accepted) return std::nullopt;
    return box->textValue();
}

} // namespace kolm
