// Loading and saving in code page 932 or UTF-8. The rows always hold code page bytes, except for
// a UTF-8 file the code page cannot hold, whose bytes are kept as they are for reading.
#include "EncodedFile.h"

#include "AtomicFile.h"
#include "Types.h"

#include <cp932/Convert.h>
#include <cp932/Utf8.h>

#include <memory>
#include <stdexcept>
#include <system_error>

namespace kolm {

namespace {

// Reading and writing go in blocks of this size.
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

// The message names the file; bytes from memory have none.
[[noreturn]] void NotUtf8(const std::string& fileName) {
    throw std::runtime_error(fileName.empty() ? "not UTF-8" : fileName + ": not UTF-8");
}

// The bytes into ed: as UTF-8 when they are well-formed (and, for Auto, hold a non-ASCII character
// or start with the mark), checked and converted in one pass; else as they are. `owner`, when
// given, holds the bytes and is emptied once they are converted, so a large file is not held three
// times.
TLoadedFile LoadBytes(TREDaruCore& ed, std::string_view bytes, std::uint8_t flags, TEncodingChoice choice,
                      const std::string& fileName, std::string* owner) {
    TLoadedFile r;
    std::string_view text = bytes;
    const bool bom = text.substr(0, cp932::Utf8Bom.size()) == cp932::Utf8Bom;
    if (bom) text.remove_prefix(cp932::Utf8Bom.size());
    cp932::FromUtf8FileResult converted = cp932::FromUtf8File(text);
    if (converted.illFormed > 0 || (choice == TEncodingChoice::Auto && !bom && !converted.multiByte)) {
        if (choice == TEncodingChoice::Utf8) NotUtf8(fileName);
        converted = {};
        ed.LoadFromBytes(bytes, flags);
        return r;
    }
    r.Encoding.Encoding = TEncoding::Utf8;
    r.Encoding.Bom = bom;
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

} // namespace

TLoadedFile LoadEncodedBytes(TREDaruCore& ed, std::string_view bytes, std::uint8_t flags,
                             TEncodingChoice choice) {
    if (choice == TEncodingChoice::Cp932 || (flags & lfFormatted)) {
        ed.LoadFromBytes(bytes, flags);
        return {};
    }
    return LoadBytes(ed, bytes, flags, choice, std::string(), nullptr);
}

TLoadedFile LoadEncodedFile(TREDaruCore& ed, const std::string& fileName, std::uint8_t flags,
                            TEncodingChoice choice) {
    if (choice == TEncodingChoice::Cp932 || (flags & lfFormatted)) {
        ed.LoadFromFile(fileName, flags);
        return {};
    }
    std::string data;
    bool codePage = false;
    try {
        TReadFile file(fileName);
        auto buf = std::make_unique<char[]>(ReadBlock);
        // The first block is checked as it comes: a code page file nearly always shows in its
        // first bytes.
        std::size_t n = file.Read(buf.get(), ReadBlock);
        cp932::TUtf8Check check;
        check.Feed(std::string_view(buf.get(), n));
        codePage = check.IllFormed();
        if (!codePage) {
            data.reserve(file.SizeHint());
            for (; n > 0; n = file.Read(buf.get(), ReadBlock))
                data.append(buf.get(), n);
        }
    } catch (const std::system_error&) {
        // Unreadable: the load below fails as it does for every file (before anything changes when
        // the file cannot be opened).
        if (choice == TEncodingChoice::Utf8) throw;
        codePage = true;
    }
    if (codePage) {
        if (choice == TEncodingChoice::Utf8) NotUtf8(fileName);
        std::string().swap(data);
        ed.LoadFromFile(fileName, flags);
        return {};
    }
    return LoadBytes(ed, data, flags, choice, fileName, &data);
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
    // In blocks: one write of a hundred megabytes takes the kernel several times longer.
    WriteFileAtomic(fileName, [bytes](TFdWriter& w) {
        for (std::size_t i = 0; i < bytes.size(); i += ReadBlock)
            w.Write(bytes.substr(i, ReadBlock));
    });
}

} // namespace kolm
