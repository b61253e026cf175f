// The window program for the end-to-end tests: RunWindow with the settings file the test names in
// KOLM_E2E_SETTINGS, so a test never touches the settings of the machine's user.
#include <app/window/RunWindow.h>

#include <cstdlib>

int main(int argc, char** argv) {
    kolm::window::TRunOptions options;
    if (const char* s = std::getenv("KOLM_E2E_SETTINGS"))
        options.SettingsPath = QString::fromLocal8Bit(s);
    return RunWindow(argc, argv, options);
}
