// The document's encoding in the window: what a load found (read-only for UTF-8 text the code page
// cannot hold), the question before a save leaves characters out, writing in either encoding, and
// the copy in the other encoding. Detection and conversion are in editor/core/EncodedFile.
#include "FormMain.h"

#include <editor/BusyCursor.h>
#include <platform/FileNames.h>

namespace kolm::window {

QString TFormMain::ReadOnlyUtf8Text(const QString& file, const TLoadedFile& loaded) {
    const char32_t c = loaded.FirstLeftOut;
    // One pass over the placeholders: a "%2" in the file name stays as it is.
    return QStringLiteral("%1 は Shift_JIS で表せない文字を含むため、読み取り専用で開きました。\n"
                          "%2 行目の「%3」(U+%4) など %5 文字")
        .arg(file, QString::number(loaded.FirstLeftOutLine), QString::fromUcs4(&c, 1),
             QStringLiteral("%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper(), QString::number(loaded.LeftOut));
}

QString TFormMain::LeaveOutQuestion(std::size_t count, TEncoding target) {
    return QStringLiteral("%1 で表せない文字が %2 文字あります。それらを省いて保存しますか？")
        .arg(TStatusPanels::EncodingText(target))
        .arg(count);
}

void TFormMain::SetFileEncoding(const TFileEncoding& encoding) {
    FEncoding = encoding;
    FEditor->SetReadOnly(encoding.Unconverted);
    FActions->SetEnabled("FileFormatSave1", !encoding.Unconverted);
    FPanels->SetText(5, TStatusPanels::EncodingText(encoding.Encoding));
    SetCaption();
}

TFileEncoding TFormMain::SaveTarget() const {
    if (FEncoding.Unconverted) return TFileEncoding{};
    return FEncoding;
}

std::optional<TEncodedText> TFormMain::EncodeForSave(std::uint8_t flags, const TFileEncoding& target) {
    TEncodedText text;
    {
        TBusyCursor busy(true);
        text = EncodeDocument(Core(), flags, FEncoding, target);
    }
    if (text.LeftOut > 0) {
        FDialogs->Beep();
        if (!FDialogs->AskYesNo(this, LeaveOutQuestion(text.LeftOut, target.Encoding))) return std::nullopt;
    }
    return text;
}

bool TFormMain::WriteDocument(const QByteArray& name, std::uint8_t flags, const TFileEncoding& target) {
    if (target.Encoding == TEncoding::Cp932 &&
        !(FEncoding.Encoding == TEncoding::Utf8 && FEncoding.Unconverted)) {
        TBusyCursor busy(true);
        Core().SaveToFile(name.toStdString(), flags);
        return true;
    }
    const std::optional<TEncodedText> text = EncodeForSave(flags, target);
    if (!text) return false;
    TBusyCursor busy(true);
    WriteWholeFile(name.toStdString(), text->Bytes);
    return true;
}

void TFormMain::FileSaveOtherCode1Execute() {
    // Code page text goes to UTF-8 (without a mark), UTF-8 text to the code page.
    const bool toUtf8 = FEncoding.Encoding == TEncoding::Cp932;
    const TFileEncoding target = toUtf8 ? TFileEncoding{TEncoding::Utf8, false, false} : TFileEncoding{};
    TFileDialogRequest request;
    request.Title = TStatusPanels::EncodingText(target.Encoding) + QStringLiteral(" で写しを保存");
    request.Folder = FFolder;
    request.Filter = SaveFilter();
    request.DefaultSuffix = QStringLiteral("txt");
    request.Save = true;
    const auto chosen = FDialogs->SaveFileName(this, request);
    if (!chosen) return;
    try {
        WriteDocument(FileNameBytes(*chosen), 0, target);
    } catch (const std::exception& e) {
        ReportSaveFailure(e);
    }
}

} // namespace kolm::window
