// Windows inside the screen: the geometry rule on a table of rectangles, and the input box, which
// must be wide enough for its caption and prompt and open inside the screen over any window.
#include "platform/ScreenFit.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QScreen>
#include <QWidget>

namespace kolm {
namespace {

TEST(ScreenFit, FitInsideMovesAndShrinksIntoTheArea) {
    const QRect area(100, 50, 1000, 800); // x 100..1099, y 50..849
    struct Case {
        const char* Name;
        QRect Wanted;
        QRect Expected;
    } cases[] = {
        {"inside", {200, 100, 300, 200}, {200, 100, 300, 200}},
        {"off the bottom right", {640, 495, 760, 520}, {340, 330, 760, 520}},
        {"off the top left", {-50, 0, 300, 200}, {100, 50, 300, 200}},
        {"exactly the area", area, area},
        {"wider than the area", {0, 100, 1500, 200}, {100, 100, 1000, 200}},
        {"larger both ways", {500, 500, 2000, 2000}, area},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(FitInside(c.Wanted, area), c.Expected);
    }
}

TEST(ScreenFit, TheInputBoxShowsItsCaptionAndPromptAndOpensInsideTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The asking window hangs off the bottom right corner of the screen.
    QWidget main;
    main.setGeometry(screen.right() - 150, screen.bottom() - 100, 400, 300);
    main.show();
    const QString caption = QStringLiteral("段落の先頭に連番を振る");
    const QString prompt =
        QStringLiteral("段落の先頭に挿入する番号の初期値を\n\n# 半角数字 # で入力してください。");
    const auto box = MakeInputBox(&main, caption, prompt, QString());
    EXPECT_EQ(box->windowTitle(), caption);
    EXPECT_GE(box->width(), TitleBarWidth(caption));
    const QLabel* label = box->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    const QFontMetrics fm(label->font());
    for (const QString& line : prompt.split(QLatin1Char('\n')))
        EXPECT_GE(box->width(), fm.horizontalAdvance(line)) << line.toStdString();
    box->show();
    EXPECT_TRUE(screen.contains(box->frameGeometry()));
    EXPECT_GE(box->width(), TitleBarWidth(caption)); // showing keeps the width
}

} // namespace
} // namespace kolm
