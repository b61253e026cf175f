// The core's clipboard on the desktop clipboard: document bytes are converted to and from text at
// this boundary. Characters that code page 932 cannot hold are left out of a paste and counted.
#pragma once

#include <editor/core/Clipboard.h>

#include <QMetaObject>
#include <QMimeData>
#include <QPointer>

#include <cstddef>
#include <functional>

namespace kolm {

class TQtClipboard : public IClipboard {
public:
    TQtClipboard();
    ~TQtClipboard() override;
    TQtClipboard(const TQtClipboard&) = delete;
    TQtClipboard& operator=(const TQtClipboard&) = delete;

    std::string GetText() override;
    bool Put(const TTextSource& text) override;
    std::uint64_t Serial() const override { return FSerial; }
    // Called after a read that left characters out, with their number.
    std::function<void(std::size_t count)> OnLeftOut;
    // Called when the clipboard's content changed, by this program or another.
    std::function<void()> OnChanged;

private:
    std::uint64_t FSerial = 0;
    // What the last Put gave the clipboard, while the clipboard keeps it.
    QPointer<const QMimeData> FOwn;
    // The clipboard holds a large copy of ours.
    bool FLargeCopy = false;
    QMetaObject::Connection FChanged;
};

} // namespace kolm
