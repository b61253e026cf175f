// Font family resolution and the per-character glyph table.
#include "FontResolver.h"

#include <cp932/Convert.h>

#include <QFontDatabase>
#include <QFontInfo>

namespace kolm {

// The order is the order of preference, both for replacing a missing family and for finding glyphs
// the main font lacks.
const QStringList& JapaneseMonospaceFamilies() {
    static const QStringList families{QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP")};
    return families;
}

namespace {

// The family list is read once, at the first call, so a font installed while the program runs is
// not noticed.
bool Installed(const QString& family) {
    static const QStringList all = QFontDatabase::families();
    return all.contains(family, Qt::CaseInsensitive);
}

} // namespace

// An empty name goes straight to the Japanese families. When neither is installed, the system's
// fixed-width font is returned, which may hold no Japanese glyphs.
QString ResolveFontFamily(const QString& family) {
    if (!family.isEmpty() && Installed(family)) return family;
    for (const QString& f : JapaneseMonospaceFamilies())
        if (Installed(f)) return f;
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

// Only the family is replaced; size, weight and style stay as requested.
QFont ResolveFont(const QFont& requested) {
    QFont f = requested;
    const QString family = ResolveFontFamily(requested.family());
    if (family != requested.family()) f.setFamilies({family});
    return f;
}

// Has to run before the first Lookup, since the table has no entries until then. Table entries
// hold indexes into FRaw, so both are reset together.
void TCellFont::Build(const QFont& font, TFontStyles style) {
    FRaw.clear();
    FTable.assign(0x10000, kUnknown);
    QFont f = ResolveFont(font);
    f.setBold((style & fsBold) != 0);
    f.setItalic((style & fsItalic) != 0);
    f.setUnderline(false);
    f.setStrikeOut(false);
    // The size in pixels, also for a font given in points. Every raw font gets the same one, so
    // fallback glyphs match the main font.
    const int px = QFontInfo(f).pixelSize();
    QRawFont main = QRawFont::fromFont(f, QFontDatabase::Japanese);
    // A font without Japanese support can fail the first request, so it is asked for again without
    // a writing system.
    if (!main.isValid()) main = QRawFont::fromFont(f);
    if (main.isValid()) {
        main.setPixelSize(px);
        FRaw.push_back(main);
    }
    for (const QString& family : JapaneseMonospaceFamilies()) {
        if (!FRaw.empty() && FRaw.front().familyName().compare(family, Qt::CaseInsensitive) == 0) continue;
        QFont fb(family);
        fb.setPixelSize(px);
        fb.setBold(f.bold());
        fb.setItalic(f.italic());
        QRawFont raw = QRawFont::fromFont(fb, QFontDatabase::Japanese);
        // Qt substitutes another family for one that is not installed; comparing the names keeps
        // such substitutes out.
        if (raw.isValid() && raw.familyName().compare(family, Qt::CaseInsensitive) == 0) {
            raw.setPixelSize(px);
            FRaw.push_back(raw);
        }
    }
    if (FRaw.empty()) return;
    // Fonts without a bold or italic face are thickened or slanted when drawn.
    FFakeBold = (style & fsBold) && FRaw.front().weight() < QFont::DemiBold;
    FFakeItalic = (style & fsItalic) && FRaw.front().style() == QFont::StyleNormal;
}

// Finds the glyph and caches it in one word: glyph in bits 0-15, font index from bit 16, kind from
// bit 24. Glyph 0x1234 of font 1 is stored as 0x00011234. The kind is at most 3, so no stored
// entry can equal kUnknown.
TCellFont::Entry TCellFont::Resolve(unsigned code) {
    code &= 0xFFFF;
    auto store = [this, code](Entry e) {
        FTable[code] = (e.glyph & 0xFFFF) | (std::uint32_t(e.font) << 16) | (std::uint32_t(e.kind) << 24);
        return e;
    };
    if (code < 0x100) {
        if (code == 0x20 || code == 0x01 || code == 0x09 || code == 0x0B) return store({0, 0, Kind::Blank});
        if (code == 0) return store({0, 0, Kind::Nul});
        if (code < 0x20 || code == 0x7F) return store({0, 0, Kind::Box});
    }
    char bytes[2];
    std::size_t n = 0;
    if (code >= 0x100) bytes[n++] = char(code >> 8);
    bytes[n++] = char(code & 0xFF);
    const std::u16string u = cp932::ToUtf16(std::string_view(bytes, n));
    // A code that does not convert to exactly one UTF-16 unit, or gives the replacement character,
    // is drawn as a box.
    if (u.size() != 1 || u[0] == u'\uFFFD') return store({0, 0, Kind::Box});
    if (u[0] == u'\u3000') return store({0, 0, Kind::Blank});
    const QString s = QString(QChar(u[0]));
    for (int i = 0; i < int(FRaw.size()); ++i) {
        const QList<quint32> g = FRaw[std::size_t(i)].glyphIndexesForString(s);
        if (g.size() == 1 && g[0] != 0) return store({g[0], std::uint8_t(i), Kind::Glyph});
    }
    // No font has the character: glyph 0 of the main font, its missing-glyph shape, stands in.
    return store({0, 0, FRaw.empty() ? Kind::Box : Kind::Glyph});
}

// Searches the fonts in the same order as Resolve but caches nothing, because the table is indexed
// by code page codes.
TCellFont::Entry TCellFont::LookupUnicode(char32_t u) const {
    if (u == U' ' || u == U'\u3000') return {0, 0, Kind::Blank};
    if (u < 0x20) return {0, 0, Kind::Box};
    const QString s = QString::fromUcs4(&u, 1);
    for (int i = 0; i < int(FRaw.size()); ++i) {
        const QList<quint32> g = FRaw[std::size_t(i)].glyphIndexesForString(s);
        if (g.size() == 1 && g[0] != 0) return {g[0], std::uint8_t(i), Kind::Glyph};
    }
    return {0, 0, FRaw.empty() ? Kind::Box : Kind::Glyph};
}

// Rounded to whole pixels, plus one for the thickening of a fake bold. Blanks and boxes give 0.
int TCellFont::AdvanceOf(unsigned code) {
    const Entry e = Lookup(code);
    if (e.kind != Kind::Glyph || FRaw.empty()) return 0;
    const QList<QPointF> adv = FRaw[e.font].advancesForGlyphIndexes(QList<quint32>{e.glyph});
    return adv.isEmpty() ? 0 : int(adv[0].x() + 0.5) + (FFakeBold ? 1 : 0);
}

} // namespace kolm
