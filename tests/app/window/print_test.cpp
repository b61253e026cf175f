// The print commands on the main window: available, reading the settings file at each print, the
// options buttons waiting for their hook, and the preview's print button through the window.
#include "WindowFixture.h"

#include <options/PagesDlgOption.h>
#include <print/PrintSub.h>
#include <print/StrPreview.h>

#include <QAction>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "../../print/PrintQtFakes.h"

namespace kolm::window::test {

using print::test::TCountingTarget;

// Drives the print commands through a main window built by the fixture. The window hands out a
// TPrintHost, which the tests question directly for settings and file name and also pass to print
// dialogs they build themselves. Modal dialogs hold up the test body, so a zero-delay timer queued
// before the click or trigger does its checks from inside the dialog's event loop and then ends
// the dialog. The results are carried out in local variables and compared once the call has
// returned.
class PrintWindow : public WindowFixture {};

TEST_F(PrintWindow, CommandsAreAvailable) {
    TFormMain& f = Make();
    EXPECT_TRUE(f.Actions().Action("FilePrint1")->isEnabled());
    EXPECT_TRUE(f.Actions().Action("FilePrintPreview1")->isEnabled());
    EXPECT_EQ(f.Actions().Action("FilePrint1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
}

TEST_F(PrintWindow, SettingsAreReadAtEachPrint) {
    TFormMain& f = Make();
    // The host is taken before the file is rewritten, so the second ReadSettings() can return the
    // new values only by going back to the file.
    const print::TPrintHost host = f.PrintHost();
    EXPECT_EQ(host.ReadSettings().PrintSize, 11);
    // The header is written as UTF-8, three bytes to a character, and comes back below as two
    // bytes to a character.
    WriteIni("[Font]\nPrintName=IPAGothic\nPrintSize=0\n[Print]\nTopMargin=30\nHeader="
             "\xe6\x96\x87\xe6\x9b\xb8 %p\n"
             "HeaderAlign=1\nLineNumber=1\n");
    const print::TPrintSettings s = host.ReadSettings();
    EXPECT_EQ(s.PrintName, "IPAGothic");
    EXPECT_EQ(s.PrintSize, 11); // below 1
    EXPECT_EQ(s.TopMargin, 30);
    EXPECT_EQ(s.Header, "\x95\xb6\x8f\x91 %p"); // code page 932
    EXPECT_EQ(s.HeaderAlign, 1);
    EXPECT_TRUE(s.LineNumber);
    EXPECT_EQ(host.FileName(), f.ShownFileName());
}

// The font and detail buttons open the options dialog over the print dialog, on the font and the
// print page; without the window's hook they stay disabled.
TEST_F(PrintWindow, OptionsButtonsOpenTheOptionsPages) {
    TFormMain& f = Make();
    const struct {
        const char* button;
        options::TOptionsPage page;
    } cases[] = {{"btnFont", options::TOptionsPage::Font}, {"btnDetail", options::TOptionsPage::Print}};
    for (const auto& c : cases) {
        print::TfrmPrint d(f.PrintHost(), &f);
        auto* b = d.findChild<QPushButton*>(c.button);
        ASSERT_NE(b, nullptr) << c.button;
        ASSERT_TRUE(b->isEnabled()) << c.button;
        int page = -1;
        QWidget* parent = nullptr;
        // A std::function, since the lambda has to name itself to queue another try while the
        // dialog is not yet up.
        std::function<void()> close = [&] {
            auto* o = dynamic_cast<options::TPagesDlgOption*>(QApplication::activeModalWidget());
            if (!o) return QTimer::singleShot(0, close);
            page = o->Pages->currentIndex();
            parent = o->parentWidget();
            // Page and parent are copied out first; rejecting ends the dialog's loop and lets
            // click() return.
            o->reject();
        };
        QTimer::singleShot(0, close);
        b->click();
        EXPECT_EQ(page, int(c.page)) << c.button;
        EXPECT_EQ(parent, &d) << c.button;
    }
    // The dialog is built after the hook is cleared, so its buttons start out without one.
    f.OpenOptionsPage = nullptr;
    print::TfrmPrint d(f.PrintHost(), &f);
    EXPECT_FALSE(d.btnFont->isEnabled());
    EXPECT_EQ(d.btnFont->toolTip(), NotAvailableText());
    EXPECT_EQ(d.btnDetail->toolTip(), NotAvailableText());
}

TEST_F(PrintWindow, PrintFromThePreviewCommand) {
    TFormMain& f = Make();
    TCountingTarget target;
    f.PrintTarget = &target;
    Type("one\rtwo");
    bool shown = false;
    std::function<void()> press = [&] {
        auto* p = qobject_cast<print::TFormStrPreview*>(QApplication::activeModalWidget());
        if (!p) return QTimer::singleShot(0, press);
        shown = true;
        EXPECT_EQ(p->geometry(), f.geometry());
        // This button starts the job counted below, and the preview is no longer modal once
        // trigger() returns.
        p->SpeedButton[9]->click();
    };
    QTimer::singleShot(0, press);
    f.Actions().Action("FilePrintPreview1")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(target.Jobs, 1);
    EXPECT_FALSE(f.PreviewPrinted());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace kolm::window::test
