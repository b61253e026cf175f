// Small text helpers of the options dialog's files: UTF-8 literals and code page 932 values as
// QString.
#pragma once

#include <cp932/Convert.h>

#include <QString>

#include <string>

namespace kolm::options {

inline QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

inline QString FromCp932(const std::string& bytes) {
    return QString::fromStdU16String(cp932::ToUtf16(bytes));
}

} // namespace kolm::options
