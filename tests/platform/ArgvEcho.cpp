// Test stand-in for a second copy of the program: records its arguments, each followed by a NUL,
// in the file named by $KOLM_ARGV_OUT (written aside and renamed, so a reader sees all or nothing).
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    const char* out = std::getenv("KOLM_ARGV_OUT");
    if (!out) return 2;
    const std::string part = std::string(out) + ".part";
    FILE* f = std::fopen(part.c_str(), "wb");
    if (!f) return 1;
    for (int i = 1; i < argc; ++i)
        std::fwrite(argv[i], 1, std::string(argv[i]).size() + 1, f);
    if (std::fclose(f) != 0) return 1;
    return std::rename(part.c_str(), out) == 0 ? 0 : 1;
}
