// A UTF-8 copy of the 100 MB sample, written once beside it by the program's own conversion.
#pragma once

#include <cp932/Convert.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace kolm::bench {

inline const std::string& Utf8SamplePath() {
    static const std::string path = [] {
        const std::string p = std::string(KOLM_SAMPLE) + ".utf8";
        if (!std::ifstream(p).good()) {
            std::ifstream in(KOLM_SAMPLE, std::ios::binary);
            std::ostringstream s;
            s << in.rdbuf();
            const std::string tmp = p + ".part";
            std::ofstream(tmp, std::ios::binary) << cp932::ToUtf8Strict(s.str()).text;
            std::rename(tmp.c_str(), p.c_str());
        }
        return p;
    }();
    return path;
}

} // namespace kolm::bench
