// KolmEditor entry point. `--format` runs the command-line formatter; the window comes later.
#include "Formatter.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (kolm::app::IsFormatterCommand(args)) {
        std::ios::sync_with_stdio(false);
        return kolm::app::RunFormatter(args, std::cin, std::cout, std::cerr);
    }
    std::fputs("kolmeditor: there is no window yet\n", stderr);
    return 0;
}
