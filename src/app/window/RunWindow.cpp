// The window entry.
#include "RunWindow.h"

#include "CommandLine.h"
#include "FormMain.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int RunWindow(int argc, char** argv) { return RunWindow(argc, argv, {}); }

int RunWindow(int argc, char** argv, const kolm::window::TRunOptions& options) {
    kolm::window::TCommandLine commandLine(argc, argv);
    QApplication app(commandLine.QtArgc(), commandLine.QtArgv());
    // The application title. Only the name is set: a display name would be appended to the caption.
    QApplication::setApplicationName(QStringLiteral("KolmEditor"));
    QApplication::setDesktopFileName(QStringLiteral("kolmeditor"));
    // The program speaks Japanese whatever the locale; Qt's own buttons and dialogs (Yes, No,
    // Cancel, the file dialog) follow where Qt's translations are installed.
    QTranslator qtJapanese;
    if (qtJapanese.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtJapanese);

    kolm::window::TWindowOptions o;
    o.SettingsPath = options.SettingsPath;
    // The file names as the system gave them: QApplication::arguments() would decode them as text.
    o.Arguments = commandLine.Files();
    kolm::window::TFormMain form(std::move(o));
    if (options.OnCreated)
        options.OnCreated(form);
    form.show();
    return app.exec();
}
