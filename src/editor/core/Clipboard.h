// The clipboard as the editor core sees it: plain text in code page 932 bytes. The widget binds it
// to the desktop clipboard; tests use the in-memory one.
#pragma once

#include <string>

namespace kolm {

class IClipboard {
public:
    virtual ~IClipboard() = default;
    virtual std::string GetText() = 0;
    virtual void SetText(const std::string& text) = 0;
};

class TMemoryClipboard : public IClipboard {
public:
    std::string GetText() override { return FText; }
    void SetText(const std::string& text) override { FText = text; }

private:
    std::string FText;
};

} // namespace kolm
