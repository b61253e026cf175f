// The core's clipboard on the desktop clipboard: document bytes are converted to and from text at
// this boundary. Characters that code page 932 cannot hold are left out of a paste and counted.
#pragma once

#include <editor/core/Clipboard.h>

#include <cstddef>
#include <functional>

namespace kolm {

class TQtClipboard : public IClipboard {
public:
    std::string GetText() override;
    void SetText(const std::string& text) override;
    // Called after a read that left characters out, with their number.
    std::function<void(std::size_t count)> OnLeftOut;
};

} // namespace kolm
