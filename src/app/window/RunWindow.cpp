// The window entry.
#include "RunWindow.h"

#include "CommandLine.h"
#include "FormMain.h"

#include <platform/TermSignal.h>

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
    if (options.RecoveryIntervalMs > 0) o.RecoveryIntervalMs = options.RecoveryIntervalMs;
    kolm::window::TFormMain form(std::move(o));
    if (options.OnCreated)
        options.OnCreated(form);
    // Ended from outside: the document's changes are kept in its recovery file first, and the
    // window goes without its close question.
    kolm::TTermSignal term;
    QObject::connect(&term, &kolm::TTermSignal::received, &form, [&form] {
        form.EndFromOutside();
        QCoreApplication::exit(0);
    });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form, [&form] { form.WriteRecovery(); });
    // The start-up (its recovery question) runs before the loop: an end asked for meanwhile holds.
    form.show();
    if (form.EndRequested()) return 0;
    return app.exec();
}
