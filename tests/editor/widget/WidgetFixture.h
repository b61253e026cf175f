// A shown editor widget with a fixed font and palette, small event helpers (keys, clicks, drags,
// input method events sent as the platform would) and pixel checks on cells of a painted image.
#pragma once

#include <editor/REDaru.h>

#include <DocFixture.h>

#include <QApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace kolm::test {

// Gives widget tests a fresh, shown editor per test and a way to compare what it paints with what
// a cell should hold. The event helpers build Qt events and pass them to the widget with
// sendEvent, so its handlers have run when a helper returns. Cells turns a row and column into
// widget pixels from the current scroll position, and Grab paints the widget into an image with
// the same origin. InkCount, InkIs and Share then read those pixels, so the rect and the image
// have to be taken at the same scroll position.
inline const QColor kWhite(255, 255, 255);
inline const QColor kBlack(0, 0, 0);
inline const QColor kHighlight(0, 0, 160);

class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ed = std::make_unique<TREDaru>();
        QPalette pal = ed->palette();
        // Both groups get the same colours, so pixel checks do not depend on whether the platform
        // really made the window active.
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            pal.setColor(group, QPalette::Base, kWhite);
            pal.setColor(group, QPalette::Text, kBlack);
            pal.setColor(group, QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
            pal.setColor(group, QPalette::Button, QColor(0xC0, 0xC0, 0xC0));
            pal.setColor(group, QPalette::Highlight, kHighlight);
            pal.setColor(group, QPalette::HighlightedText, kWhite);
        }
        ed->setPalette(pal);
        QFont f(QStringLiteral("IPAGothic"));
        f.setPixelSize(16);
        ed->setFont(f);
        ed->resize(640, 400);
        ed->Loaded();
        ed->show();
        ed->activateWindow();
        ed->setFocus();
        // Showing, activation and focus are finished through the event queue; without this pass a
        // test could start before the widget has focus.
        QApplication::processEvents();
    }
    void TearDown() override { ed.reset(); }

    TREDaruCore& core() { return ed->Core(); }

    // Rows exactly as written (see DocFixture.h), then a full paint.
    void Rows(std::string_view desc) {
        SetRows(core(), desc);
        ed->SetTopRow(0);
        ed->SetLeftCol(0);
        QApplication::processEvents();
    }

    // The painted widget. The caret is not drawn, so it never covers a checked cell.
    QImage Grab() {
        ed->CaretShown(false);
        QImage img = ed->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ed->CaretShown(true);
        return img;
    }

    // Pixels of cells col .. col + n - 1 of a display row (the row's band, full height).
    QRect Cells(int row, int col, int n = 1) const {
        const TTextRect& tr = ed->TextRect();
        // Positions are relative to the first visible row and column: with LeftCol 2, column 5
        // starts three character widths right of the text area's left edge. A cell scrolled out of
        // view gives a rect outside the text area.
        return QRect((col - ed->Core().LeftCol()) * ed->CharWidth() + tr.Left,
                     (row - ed->Core().TopRow()) * ed->RowHeight() + tr.Top, n * ed->CharWidth(),
                     ed->RowHeight());
    }
    QPoint CellCentre(int row, int col) const {
        const QRect r = Cells(row, col);
        // The editor counts the last three pixels of a cell for the next column, so the point lies
        // three pixels left of the middle to stay inside this one.
        return QPoint(r.left() + r.width() / 2 - 3, r.top() + r.height() / 2);
    }

    // ---- Events ----
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString(),
             bool repeat = false) {
        // Press and release carry the same modifiers, so Shift counts as still held after
        // Shift+Right; ShiftRelease ends it.
        QKeyEvent press(QEvent::KeyPress, key, mods, text, repeat);
        QApplication::sendEvent(ed.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, mods, text, repeat);
        QApplication::sendEvent(ed.get(), &release);
    }
    void Type(const QString& text) {
        // Key code 0 leaves only the text to act on. There is one press per UTF-16 unit, so a
        // character outside the basic plane would arrive as two halves.
        for (QChar q : text)
            Key(0, Qt::NoModifier, QString(q));
    }
    void ShiftRelease() {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
        QApplication::sendEvent(ed.get(), &release);
    }
    void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QMouseEvent e(type, QPointF(p), ed->mapToGlobal(QPointF(p)), button, buttons, mods);
        QApplication::sendEvent(ed.get(), &e);
    }
    void Move(QPoint p, Qt::MouseButtons buttons = Qt::NoButton) {
        Mouse(QEvent::MouseMove, p, Qt::NoButton, buttons);
    }
    void Press(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // The pointer first arrives with no button held, as a real one does before a click.
        Move(p);
        Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, mods);
    }
    void Release(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // Qt's button state in a release event no longer includes the button just let go, hence
        // NoButton.
        Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, mods);
    }
    void Click(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Press(p, mods);
        Release(p, mods);
    }
    void DoubleClick(QPoint p) {
        Click(p);
        // Qt sends a double click as press, release, double click, release: the second press is
        // replaced, not added.
        Mouse(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
        Release(p);
    }
    void Wheel(int delta) {
        const QPointF p(100, 100);
        // Only the angle delta is set; 120 is one notch of a common wheel, and a negative value
        // scrolls towards the end of the document.
        QWheelEvent e(p, ed->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(ed.get(), &e);
    }
    void Preedit(const QString& text, int cursor) {
        // The cursor counts UTF-16 units into the preedit text, and the length 1 marks it as
        // visible.
        QList<QInputMethodEvent::Attribute> attrs{{QInputMethodEvent::Cursor, cursor, 1, QVariant()}};
        QInputMethodEvent e(text, attrs);
        QApplication::sendEvent(ed.get(), &e);
    }
    void Commit(const QString& text) {
        // The event's preedit is empty, so it also ends a composition; with an empty text it does
        // only that.
        QInputMethodEvent e;
        e.setCommitString(text);
        QApplication::sendEvent(ed.get(), &e);
    }

    std::unique_ptr<TREDaru> ed;
};

// ---- Pixels ----

inline int Dist(QRgb a, QColor b) {
    // Sum of the three channel differences, 0 to 765: white against kHighlight gives 255 + 255 +
    // 95 = 605.
    return std::abs(qRed(a) - b.red()) + std::abs(qGreen(a) - b.green()) + std::abs(qBlue(a) - b.blue());
}

// Pixels of the rect that differ from the background.
inline int InkCount(const QImage& img, QRect r, QColor bg) {
    int n = 0;
    // Clipping keeps pixel() inside the image. A rect wholly outside it counts 0, the same as a
    // blank one.
    r &= img.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += Dist(img.pixel(x, y), bg) > 24;
    return n;
}

// True when the rect holds ink and every pixel is the background, the colour, or an anti-aliased
// blend of the two.
inline bool InkIs(const QImage& img, QRect r, QColor bg, QColor colour) {
    int ink = 0;
    r &= img.rect();
    const double dr = colour.red() - bg.red(), dg = colour.green() - bg.green(),
                 db = colour.blue() - bg.blue();
    // Each inked pixel is projected on the line from bg to colour, and its distance from that line
    // decides. With black on white, grey 128 lies on the line and passes, while pure red has t =
    // 0.67 and is about 208 away, so it fails.
    const double len2 = dr * dr + dg * dg + db * db;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (Dist(p, bg) <= 24) continue;
            ++ink;
            // With colour equal to bg there is no line to project on, and the division below would
            // be by zero.
            if (len2 == 0) return false;
            const double pr = qRed(p) - bg.red(), pg = qGreen(p) - bg.green(), pb = qBlue(p) - bg.blue();
            const double t = std::clamp((pr * dr + pg * dg + pb * db) / len2, 0.0, 1.0);
            const double er = pr - t * dr, eg = pg - t * dg, eb = pb - t * db;
            if (std::sqrt(er * er + eg * eg + eb * eb) > 40) return false;
        }
    return ink > 0;
}

// The share of the rect's pixels that are exactly this colour.
inline double Share(const QImage& img, QRect r, QColor c) {
    r &= img.rect();
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += Dist(img.pixel(x, y), c) <= 6;
    // The area is that of the clipped rect, and the empty case avoids dividing by zero. A summed
    // difference of up to 6 still counts as the colour.
    return r.isEmpty() ? 0.0 : double(n) / double(r.width() * r.height());
}

} // namespace kolm::test
