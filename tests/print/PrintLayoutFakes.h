// A fixed-pitch measurer and a progress window that can cancel, for layout tests without fonts.
#pragma once

#include <print/layout/StringsPrinter.h>

#include <string>

namespace kolm::print::test {

// Half-width characters are Half pixels wide, double-byte ones twice that.
struct TFixedPitch : ITextMeasure {
    double Half = 10;
    double Advance(unsigned code) override { return code >= 0x100 ? 2 * Half : Half; }
};

struct TFakeProgress : ILayoutProgress {
    int CancelAt = -1; // the position at which Cancel is pressed; -1 never
    int Shown = 0, Closed = 0, Updates = 0;
    std::string Text;
    void ShowProgress(const std::string& text) override {
        ++Shown;
        Text = text;
    }
    bool UpdateProgress(const std::string&, int, int position) override {
        ++Updates;
        return position != CancelAt;
    }
    void CloseProgress() override { ++Closed; }
};

} // namespace kolm::print::test
