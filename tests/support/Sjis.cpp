// UTF-8 test literals to code page 932 bytes.
#include "DocFixture.h"

#include <cp932/Convert.h>

#include <stdexcept>

namespace kolm::test {

std::string Sjis(std::string_view utf8) {
    auto r = cp932::FromUtf8(utf8);
    if (r.unmappable)
        throw std::invalid_argument("test text holds a character code page 932 lacks");
    return r.bytes;
}

} // namespace kolm::test
