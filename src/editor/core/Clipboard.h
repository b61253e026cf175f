// The clipboard as the editor core sees it: plain text in code page 932 bytes. The widget binds it
// to the desktop clipboard; tests use the in-memory one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kolm {

// Receives a text piece by piece, in order.
using TTextWriter = std::function<void(std::string_view piece)>;
// Writes a text into the writer it is given.
using TTextSource = std::function<void(const TTextWriter& write)>;

class IClipboard {
public:
    virtual ~IClipboard() = default;
    virtual std::string GetText() = 0;
    // Takes the text the source writes, so that a large one is never held twice over. True when
    // GetText gives back the same bytes, line breaks aside, until the clipboard changes.
    virtual bool Put(const TTextSource& text) = 0;
    // Counts the changes of the clipboard's content, by this program or another.
    virtual std::uint64_t Serial() const = 0;

    void SetText(std::string_view text) {
        Put([text](const TTextWriter& write) { write(text); });
    }
};

class TMemoryClipboard : public IClipboard {
public:
    std::string GetText() override { return FText; }
    bool Put(const TTextSource& text) override {
        FText.clear();
        text([this](std::string_view piece) { FText += piece; });
        ++FSerial;
        return true;
    }
    std::uint64_t Serial() const override { return FSerial; }

private:
    std::string FText;
    std::uint64_t FSerial = 0;
};

} // namespace kolm
