// KolmEditor entry point: `--format` runs the command-line formatter without a display; anything else
// opens the main window with the named files.
#include "Formatter.h"

#include "window/RunWindow.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (kolm::app::IsFormatterCommand(args)) {
        std::ios::sync_with_stdio(false);
        return kolm::app::RunFormatter(args, std::cin, std::cout, std::cerr);
    }
    return RunWindow(argc, argv);
}
