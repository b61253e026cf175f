#include "ClipboardBinding.h"

#include <cp932/Convert.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

namespace kolm {

std::string TQtClipboard::GetText() {
    QClipboard* cb = QGuiApplication::clipboard();
    if (!cb) return {};
    const QString text = cb->text(QClipboard::Clipboard);
    auto r = cp932::FromUtf16(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())));
    if (r.unmappable && OnLeftOut) OnLeftOut(r.unmappable);
    return std::move(r.bytes);
}

void TQtClipboard::SetText(const std::string& text) {
    QClipboard* cb = QGuiApplication::clipboard();
    if (!cb) return;
    // Line breaks on this desktop are LF; pasting reads CR LF, CR and LF alike.
    std::string lf;
    lf.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lf.push_back(text[i]);
    const std::u16string u = cp932::ToUtf16(lf);
    cb->setText(QString(reinterpret_cast<const QChar*>(u.data()), qsizetype(u.size())),
                QClipboard::Clipboard);
}

} // namespace kolm
