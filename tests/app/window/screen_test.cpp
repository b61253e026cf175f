// On a 640 × 480 screen, over a window that hangs off its bottom right corner, the windows and
// boxes the program opens lie wholly inside the screen.
#include <app/searchui/SearchDialog.h>
#include <app/window/AboutBox.h>
#include <app/window/HelpWindow.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kolm;
using namespace kolm::window;

namespace {

TEST(ScreenTest, WindowsOpenInsideTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(screen.size(), QSize(640, 480)); // the test's own screen
    QWidget main;
    main.setGeometry(screen.right() - 150, screen.bottom() - 100, 400, 300);
    main.show();
    const auto inside = [&screen](const QWidget& w) {
        return screen.contains(w.frameGeometry()) && !w.geometry().isEmpty();
    };

    THelpWindow* help = THelpWindow::Instance(QTemporaryDir().path(), &main);
    help->ShowContents();
    EXPECT_TRUE(inside(*help));
    THelpWindow::CloseHelp();

    for (TSearchDialog::TKind kind : {TSearchDialog::skFind, TSearchDialog::skReplace}) {
        TSearchDialog d(kind, &main);
        d.Present();
        EXPECT_TRUE(inside(d)) << d.objectName().toStdString();
    }

    bool aboutInside = false;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            aboutInside = inside(*box);
            box->accept();
        }
    });
    ShowAboutBox(&main);
    EXPECT_TRUE(aboutInside);
}

} // namespace
