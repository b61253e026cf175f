// make-dictionaries OUTDIR [WORDS ENGJPN JPNENG]: writes english.dic, E_to_J.dic and J_to_E.dic
// into OUTDIR from the Debian word list and the two dictd dictionaries. A missing input is a
// message, not a failure: its file is not written.
#include "DictConvert.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace kolm::dicttool;

namespace {

bool Exists(const std::string& p) {
    return std::filesystem::exists(p);
}

// The bytes reach the final name only through the rename, so if the check below throws, a
// dictionary already there is left untouched.
void Write(const std::string& path, const std::string& bytes) {
    const std::string tmp = path + ".tmp";
    {
        // The inner block closes the stream before the rename. Without it, bytes could still wait
        // in the buffer when the file gets its final name.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + tmp);
    }
    std::filesystem::rename(tmp, path);
}

// The figures need not add up: for english.dic "written" counts distinct words and "lost" stays 0.
void Report(const char* name, const TStats& s, std::size_t bytes) {
    std::printf("%s: %zu read, %zu written, %zu left out, %zu lost, %zu bytes\n", name, s.Entries, s.Written,
                s.LeftOut, s.Lost, bytes);
}

} // namespace

// Exit code 2 means a wrong number of arguments and 1 an exception; missing inputs still give 0.
// The dictionaries are made in turn, so an exception skips the later ones but keeps those already
// written.
int main(int argc, char** argv) {
    // The inputs are given all together or not at all, and the installed paths below stand in for
    // all three.
    if (argc != 2 && argc != 5) {
        std::fprintf(stderr, "usage: make-dictionaries OUTDIR [WORDS ENGJPN-BASE JPNENG-BASE]\n");
        return 2;
    }
    const std::string outDir = argv[1];
    const std::string words = argc == 5 ? argv[2] : "/usr/share/dict/american-english";
    const std::string ej = argc == 5 ? argv[3] : "/usr/share/dictd/freedict-eng-jpn";
    const std::string je = argc == 5 ? argv[4] : "/usr/share/dictd/freedict-jpn-eng";
    try {
        std::filesystem::create_directories(outDir);
        if (Exists(words)) {
            std::ifstream in(words, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            TStats s;
            const std::string out = MakeEnglishDic(text, &s);
            Write(outDir + "/english.dic", out);
            Report("english.dic", s, out.size());
        } else {
            std::printf("english.dic not made: %s is missing (package wamerican)\n", words.c_str());
        }
        // Just the index is looked for here. If it exists without its data file, ReadDictd throws
        // and the run ends with 1.
        if (Exists(ej + ".index")) {
            TStats s;
            const std::string out = MakeEToJ(ReadDictd(ej), &s);
            Write(outDir + "/E_to_J.dic", out);
            Report("E_to_J.dic", s, out.size());
        } else {
            std::printf("E_to_J.dic not made: %s.index is missing (package dict-freedict-eng-jpn)\n",
                        ej.c_str());
        }
        if (Exists(je + ".index")) {
            TStats s;
            const std::string out = MakeJToE(ReadDictd(je), &s);
            Write(outDir + "/J_to_E.dic", out);
            Report("J_to_E.dic", s, out.size());
        } else {
            std::printf("J_to_E.dic not made: %s.index is missing (package dict-freedict-jpn-eng)\n",
                        je.c_str());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make-dictionaries: %s\n", e.what());
        return 1;
    }
    return 0;
}
