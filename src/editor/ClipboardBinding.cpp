#include "ClipboardBinding.h"

#include <cp932/ByteClass.h>
#include <cp932/Convert.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QString>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kolm {

namespace {

// Converts the pieces of a text to one QString in blocks, with CR LF as LF (line breaks on this
// desktop are LF; pasting reads CR LF, CR and LF alike), and notes whether reading the QString
// back gives the same bytes.
class TUtf16Builder {
public:
    void Write(std::string_view piece) {
        FBlock.append(piece);
        if (FBlock.size() >= kBlock) Flush(false);
    }
    QString Finish() {
        Flush(true);
        return std::move(FText);
    }
    bool Exact() const { return FExact; }

private:
    static constexpr std::size_t kBlock = std::size_t(1) << 16;

    // A block ends before a CR that an LF may follow and before a lead byte without its trail.
    void Flush(bool last) {
        std::size_t cut = FBlock.size();
        if (!last && cut > 0 &&
            (FBlock[cut - 1] == '\r' || cp932::ByteTypeAt(FBlock, cut - 1) == cp932::ByteType::Lead))
            --cut;
        FLf.clear();
        for (std::size_t i = 0; i < cut; ++i)
            if (!(FBlock[i] == '\r' && i + 1 < FBlock.size() && FBlock[i + 1] == '\n'))
                FLf.push_back(FBlock[i]);
        const std::u16string u = cp932::ToUtf16(FLf);
        FText.append(QStringView(u.data(), qsizetype(u.size())));
        if (FExact) {
            const auto back = cp932::FromUtf16(u);
            FExact = back.unmappable == 0 && back.bytes == FLf;
        }
        FBlock.erase(0, cut);
    }

    std::string FBlock;
    std::string FLf;
    QString FText;
    bool FExact = true;
};

void GiveBackFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Characters of a copy after which the free memory goes back to the system.
constexpr qsizetype kLargeCopy = qsizetype(1) << 20;

} // namespace

TQtClipboard::TQtClipboard() {
    if (QClipboard* cb = QGuiApplication::clipboard())
        FChanged = QObject::connect(cb, &QClipboard::dataChanged, [this, cb] {
            // A platform may report a Put of ours late: that is no change of what Put left.
            if (FOwn && cb->mimeData(QClipboard::Clipboard) == FOwn.data()) return;
            if (FLargeCopy) {
                // A large copy is let go: the memory it and its conversion took goes back to the
                // system, once the clipboard has freed it (after this signal).
                FLargeCopy = false;
                QTimer::singleShot(0, [] { GiveBackFreeMemory(); });
            }
            ++FSerial;
            if (OnChanged) OnChanged();
        });
}

TQtClipboard::~TQtClipboard() {
    QObject::disconnect(FChanged);
}

std::string TQtClipboard::GetText() {
    QClipboard* cb = QGuiApplication::clipboard();
    if (!cb) return {};
    const QString text = cb->text(QClipboard::Clipboard);
    auto r = cp932::FromUtf16(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())));
    if (r.unmappable && OnLeftOut) OnLeftOut(r.unmappable);
    return std::move(r.bytes);
}

bool TQtClipboard::Put(const TTextSource& text) {
    QClipboard* cb = QGuiApplication::clipboard();
    if (!cb) return false;
    TUtf16Builder builder;
    text([&builder](std::string_view piece) { builder.Write(piece); });
    QString all = builder.Finish();
    const bool large = all.size() >= kLargeCopy;
    FOwn = nullptr;
    cb->setText(std::move(all), QClipboard::Clipboard);
    FOwn = cb->mimeData(QClipboard::Clipboard);
    FLargeCopy = large;
    return builder.Exact();
}

} // namespace kolm
