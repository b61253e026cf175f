// KolmEditor entry point.
#include <cstdio>

int main() {
    std::fputs("kolmeditor: there is no window yet\n", stderr);
    return 0;
}
