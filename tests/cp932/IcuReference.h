// Direct ICU windows-31j decoding, without the library's tables, as the reference for tests.
#pragma once

#include <unicode/ucnv.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cp932::test {

class IcuDecoder {
public:
    IcuDecoder() {
        UErrorCode err = U_ZERO_ERROR;
        cnv_ = ucnv_open("windows-31j", &err);
        ucnv_setToUCallBack(cnv_, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
        splitter_ = ucnv_open("windows-31j", &err);
        ucnv_setToUCallBack(splitter_, UCNV_TO_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &err);
        EXPECT_TRUE(U_SUCCESS(err)) << u_errorName(err);
    }
    ~IcuDecoder() {
        ucnv_close(cnv_);
        ucnv_close(splitter_);
    }
    IcuDecoder(const IcuDecoder&) = delete;
    IcuDecoder& operator=(const IcuDecoder&) = delete;

    // The decoding when all of `bytes` is valid, else nothing.
    std::optional<std::u16string> Decode(std::string_view bytes) {
        char16_t out[8];
        UErrorCode err = U_ZERO_ERROR;
        const int32_t n = ucnv_toUChars(cnv_, out, 8, bytes.data(), static_cast<int32_t>(bytes.size()), &err);
        if (U_FAILURE(err)) return std::nullopt;
        return std::u16string(out, static_cast<size_t>(n));
    }

    // Where each unit that ICU consumes begins: a decoded character, or a byte sequence replaced by
    // one substitution. For a few bytes only.
    std::vector<size_t> UnitStarts(std::string_view bytes) {
        UChar out[16];
        int32_t offsets[16];
        UChar* target = out;
        const char* source = bytes.data();
        UErrorCode err = U_ZERO_ERROR;
        ucnv_resetToUnicode(splitter_);
        ucnv_toUnicode(splitter_, &target, out + 16, &source, bytes.data() + bytes.size(), offsets, true,
                       &err);
        EXPECT_TRUE(U_SUCCESS(err)) << u_errorName(err);
        std::vector<size_t> starts;
        for (int32_t k = 0; k < target - out; ++k)
            if (starts.empty() || starts.back() != static_cast<size_t>(offsets[k]))
                starts.push_back(static_cast<size_t>(offsets[k]));
        return starts;
    }

private:
    UConverter* cnv_ = nullptr;
    UConverter* splitter_ = nullptr;
};

} // namespace cp932::test
