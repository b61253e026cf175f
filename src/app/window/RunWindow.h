// The program's window entry: creates the application object and the main window, runs the loop.
#pragma once

#include <QString>

#include <functional>

namespace kolm::window {

class TFormMain;

struct TRunOptions {
    QString SettingsPath; // empty: the settings file of the program
    int RecoveryIntervalMs = 0; // 0: the window's own
    // Called with the main window before it is shown (test programs watch it).
    std::function<void(TFormMain&)> OnCreated;
};

} // namespace kolm::window

// Returns the loop's exit code. argv past the program name are Qt's options and the files to open;
// after "--" only files.
int RunWindow(int argc, char** argv);
int RunWindow(int argc, char** argv, const kolm::window::TRunOptions& options);
