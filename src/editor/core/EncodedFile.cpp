// Loading and saving in code page 932 or UTF-8. The rows always hold code page bytes, except for
// a UTF-8 file the code page cannot hold, whose bytes are kept as they are for reading.
#include "EncodedFile.h"

#include "AtomicFile.h"
#include "Types.h"

#include <cp932/Convert.h>
#include <cp932/Utf8.h>

#include <memory>
#include <stdexcept>

namespace kolm {

namespace {

constexpr std::size_t ReadBlock = std::size_t(1) << 20;

// The line (from 1) that byte `at` is on, counting line ends as a load does: CR LF and LF CR are
// one end each, a lone CR or LF one.
int LineAt(std::string_view text, std::size_t at) {
    int line = 1;
    for (std::size_t i = 0; i < at && i < text.size(); ++i) {
        const char c = text[i];
        if (c != CR && c != LF) continue;
        ++line;
        if (i + 1 < text.size() && text[i + 1] == (c == CR ? LF : CR)) ++i;
    }
    return line;
}

// Well-formed UTF-8 into ed. `owner`, when given, holds the bytes and is emptied once they are
// converted, so a large file is not held three times.
TLoadedFile LoadUtf8(TREDaruCore& ed, std::string_view bytes, std::uint8_t flags, std::string* owner) {
    TLoadedFile r;
    r.Encoding.Encoding = TEncoding::Utf8;
    std::string_view text = bytes;
    if (text.substr(0, cp932::Utf8Bom.size()) == cp932::Utf8Bom) {
        r.Encoding.Bom = true;
        text.remove_prefix(cp932::Utf8Bom.size());
    }
    cp932::FromUtf16Result converted = cp932::FromUtf8(text);
    if (converted.unmappable == 0) {
        if (owner) std::string().swap(*owner);
        ed.LoadFromBytes(converted.bytes, flags);
        return r;
    }
    r.LeftOut = converted.unmappable;
    converted = {};
    const std::size_t at = cp932::FirstUnmappableUtf8(text);
    r.Encoding.Unconverted = true;
    r.FirstLeftOut = cp932::Utf8CharAt(text, at);
    r.FirstLeftOutLine = LineAt(text, at);
    ed.LoadFromBytes(text, flags);
    return r;
}

// The message names the file; bytes from memory have none.
[[noreturn]] void NotUtf8(const std::string& fileName) {
    throw std::runtime_error(fileName.empty() ? "not UTF-8" : fileName + ": not UTF-8");
}

} // namespace

TEncoding DetectEncoding(std::string_view bytes) {
    return cp932::IsUtf8Text(bytes) ? TEncoding::Utf8 : TEncoding::Cp932;
}

TLoadedFile LoadEncodedBytes(TREDaruCore& ed, std::string_view bytes, std::uint8_t flags,
                             TEncodingChoice choice) {
    if (choice == TEncodingChoice::Cp932 || (flags & lfFormatted) ||
        (choice == TEncodingChoice::Auto && DetectEncoding(bytes) == TEncoding::Cp932)) {
        ed.LoadFromBytes(bytes, flags);
        return {};
    }
    cp932::TUtf8Check check;
    check.Feed(bytes);
    check.Finish();
    if (check.IllFormed()) NotUtf8("");
    return LoadUtf8(ed, bytes, flags, nullptr);
}

TLoadedFile LoadEncodedFile(TREDaruCore& ed, const std::string& fileName, std::uint8_t flags,
                            TEncodingChoice choice) {
    if (choice == TEncodingChoice::Cp932 || (flags & lfFormatted)) {
        ed.LoadFromFile(fileName, flags);
        return {};
    }
    std::string data;
    cp932::TUtf8Check check;
    {
        TReadFile file(fileName); // throws before anything changes
        data.reserve(file.SizeHint());
        auto buf = std::make_unique<char[]>(ReadBlock);
        while (const std::size_t n = file.Read(buf.get(), ReadBlock)) {
            check.Feed(std::string_view(buf.get(), n));
            if (check.IllFormed()) break;
            data.append(buf.get(), n);
        }
        check.Finish();
    }
    if (check.IllFormed()) {
        if (choice == TEncodingChoice::Utf8) NotUtf8(fileName);
        // Code page bytes: loaded as every such file is, from the file.
        std::string().swap(data);
        ed.LoadFromFile(fileName, flags);
        return {};
    }
    if (choice == TEncodingChoice::Auto && !check.HasMultiByte()) {
        ed.LoadFromBytes(data, flags);
        return {};
    }
    return LoadUtf8(ed, data, flags, &data);
}

TEncodedText EncodeDocument(const TREDaruCore& ed, std::uint8_t flags, const TFileEncoding& doc,
                            const TFileEncoding& target) {
    std::string text = ed.SaveToBytes(flags);
    const bool textIsUtf8 = doc.Encoding == TEncoding::Utf8 && doc.Unconverted;
    TEncodedText out;
    if (target.Encoding == TEncoding::Cp932) {
        if (!textIsUtf8) {
            out.Bytes = std::move(text);
        } else {
            cp932::FromUtf16Result r = cp932::FromUtf8(text);
            out.Bytes = std::move(r.bytes);
            out.LeftOut = r.unmappable;
        }
        return out;
    }
    if (textIsUtf8) {
        out.Bytes = std::move(text);
    } else {
        cp932::ToUtf8Result r = cp932::ToUtf8Strict(text);
        std::string().swap(text);
        out.Bytes = std::move(r.text);
        out.LeftOut = r.undecodable;
    }
    if (target.Bom) out.Bytes.insert(0, cp932::Utf8Bom);
    return out;
}

void WriteWholeFile(const std::string& fileName, std::string_view bytes) {
    WriteFileAtomic(fileName, [bytes](TFdWriter& w) { w.Write(bytes); });
}

} // namespace kolm
