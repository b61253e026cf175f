// The window program's command line: Qt takes its options before "--", and everything after it is a
// file name, byte for byte. Each case builds its own application object, as the program does.
#include <app/window/CommandLine.h>

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using kolm::window::TCommandLine;

namespace {

TEST(CommandLine, QtOptionsComeBeforeTheDashesAndFilesAfterThem) {
    struct Case {
        const char* name;
        std::vector<std::string> args; // after the program name
        QByteArrayList files;
        bool reversed; // Qt took -reverse
    };
    const std::vector<Case> cases = {
        {"plain", {"a.txt", "b.txt"}, {"a.txt", "b.txt"}, false},
        {"a dash name after --", {"--", "-dash.txt"}, {"-dash.txt"}, false},
        {"Qt's options after -- are files",
         {"--", "-reverse", "-style", "x"},
         {"-reverse", "-style", "x"},
         false},
        {"only the first -- splits", {"a.txt", "--", "--", "b"}, {"a.txt", "--", "b"}, false},
        {"bytes that are not UTF-8",
         {"caf\xe9.txt", "--", "\x93\xfa\x96\x7b.txt"},
         {"caf\xe9.txt", "\x93\xfa\x96\x7b.txt"},
         false},
        {"nothing after --", {"--"}, {}, false},
        // Last: once Qt has seen -reverse, every later application is reversed too.
        {"Qt's options before --", {"-reverse", "a.txt", "--", "-b.txt"}, {"a.txt", "-b.txt"}, true},
    };
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> storage = {"kolmeditor"};
        storage.insert(storage.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (std::string& s : storage)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        TCommandLine commandLine(int(storage.size()), argv.data());
        QApplication app(commandLine.QtArgc(), commandLine.QtArgv());
        EXPECT_EQ(commandLine.Files(), c.files);
        EXPECT_EQ(QGuiApplication::layoutDirection() == Qt::RightToLeft, c.reversed);
    }
}

} // namespace
