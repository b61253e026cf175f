// Damaged input: truncated, patched and garbage formatted files and random plain bytes under every
// load flag. Nothing may crash, read outside the data or leave the store out of shape. Also built
// with AddressSanitizer and UBSan (label asan).
#include "DocFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

using kolm::TREDaruCore;

namespace {

void Put32(std::string& s, std::size_t at, std::int32_t value) {
    for (int i = 0; i < 4; ++i)
        s[at + std::size_t(i)] = char(std::uint32_t(value) >> (8 * i));
}

std::string RandomRow(std::mt19937& gen) {
    std::string r;
    const std::size_t n = gen() % 30;
    for (std::size_t i = 0; i < n; ++i)
        r.push_back("ab \t\x82\xA0\x81\x41\x01\x0B\r\n"[gen() % 12]);
    return r;
}

// A formatted image of a random document whose records hold any values, widths of 0 and below too.
std::string RandomImage(std::mt19937& gen) {
    TREDaruCore ed;
    const int rows = 1 + int(gen() % 12);
    std::string desc;
    for (int i = 0; i < rows; ++i) {
        std::string r = RandomRow(gen);
        std::erase(r, '|');
        std::erase(r, '\n');
        std::erase(r, '\r');
        if (i + 1 < rows && (gen() % 2 || r.empty())) r += '\r';
        desc += (i ? "|" : "") + r;
    }
    kolm::test::SetRows(ed, desc);
    for (int i = 0; i < ed.RowCount(); ++i) {
        auto& a = ed.RowAttr(i);
        a.Color = kolm::TColor(gen());
        a.BkColor = kolm::TColor(gen());
        a.Indent = std::int16_t(gen());
        a.WrapPos = std::int16_t(gen() % 4 == 0 ? -int(gen() % 3) : int(gen() % 200));
        a.Style = std::uint8_t(gen());
    }
    std::string image = ed.SaveToBytes(kolm::sfFormatted);
    // A row may hold bytes a folded store never has: CRs inside and LFs (which cut it in the file).
    if (gen() % 3 == 0 && image.size() > 270) image[268 + gen() % (image.size() - 268)] = "\r\n"[gen() % 2];
    return image;
}

std::int32_t OddValue(std::mt19937& gen, std::size_t size) {
    const std::int32_t values[] = {-1,
                                   0,
                                   1,
                                   267,
                                   268,
                                   std::int32_t(size),
                                   std::int32_t(size) + 1,
                                   std::int32_t(size) - 1,
                                   INT32_MAX,
                                   INT32_MIN,
                                   std::int32_t(gen())};
    return values[gen() % std::size(values)];
}

// One damage of the image; the size field is kept true, so the damage gets past the first check.
std::string Damage(std::mt19937& gen, std::string image) {
    switch (gen() % 5) {
    case 0: // cut short
        image.resize(gen() % (image.size() + 1));
        break;
    case 1: // odd record offset
        Put32(image, 4, OddValue(gen, image.size()));
        break;
    case 2: // odd row count
        Put32(image, 8, OddValue(gen, image.size()));
        break;
    case 3: // bytes flipped anywhere after the size field
        for (int k = 0; k < 8; ++k)
            image[4 + gen() % (image.size() - 4)] = char(gen());
        break;
    default: { // garbage after a header of random fields
        std::string g(268 + gen() % 400, '\0');
        for (auto& c : g)
            c = char(gen());
        image = g;
        break;
    }
    }
    if (image.size() >= 4 && gen() % 8 != 0) Put32(image, 0, std::int32_t(image.size()));
    return image;
}

void ExpectSound(TREDaruCore& ed, const std::string& what) {
    ASSERT_NO_THROW(ed.CheckInvariants()) << what;
    for (int i = 0; i < ed.RowCount(); ++i) {
        ASSERT_GT(ed.RowAttr(i).WrapPos, 0) << what << " row " << i;
        ASSERT_GE(ed.RowAttr(i).Indent, 0) << what << " row " << i;
    }
    // Whatever was loaded can be saved and, formatted, read back to the same rows.
    const std::string image = ed.SaveToBytes(kolm::sfFormatted);
    (void)ed.SaveToBytes(kolm::sfTabToSpace | kolm::sfIndentTabs | kolm::sfEveryRow);
    TREDaruCore again;
    again.LoadFromBytes(image, kolm::lfFormatted);
    ASSERT_EQ(kolm::test::Describe(again), kolm::test::Describe(ed)) << what;
}

TEST(StreamFuzz, DamagedFormattedFiles) {
    std::mt19937 gen(4242);
    for (int round = 0; round < 3000; ++round) {
        const std::string image = Damage(gen, RandomImage(gen));
        // Copied into a buffer of its own size, so a read past the end is caught under the sanitizer.
        const std::unique_ptr<char[]> exact(new char[image.size()]);
        std::copy(image.begin(), image.end(), exact.get());
        TREDaruCore ed;
        ed.SetOptions(kolm::aoAutoFormat | kolm::aoWordWrap | kolm::aoJpnBanBreak);
        const std::uint8_t flags = round % 2 ? kolm::lfFormatted : kolm::lfFormatted | kolm::lfFold;
        ed.LoadFromBytes(std::string_view(exact.get(), image.size()), flags);
        ExpectSound(ed, "round " + std::to_string(round));
        ASSERT_LE(std::size_t(ed.RowCount()), image.size() + 1) << "round " << round;
    }
}

TEST(StreamFuzz, RandomPlainBytesUnderEveryFlag) {
    std::mt19937 gen(99);
    for (int round = 0; round < 1500; ++round) {
        std::string bytes(gen() % 600, '\0');
        for (auto& c : bytes)
            c = gen() % 3 ? "\t\t\r\n\x82\x81 ab\x0B\x01\xFC"[gen() % 13] : char(gen());
        TREDaruCore ed;
        ed.SetTabSize(1 + int(gen() % 8));
        ed.SetDefWrapPos(1 + int(gen() % 80));
        ed.SetOptions(kolm::TREDaruOptions(gen() % 128));
        const auto flags = std::uint8_t((gen() % 8 & ~kolm::lfFormatted) | (gen() % 2 ? kolm::lfFold : 0));
        ed.LoadFromBytes(bytes, flags);
        ExpectSound(ed, "round " + std::to_string(round) + ", flags " + std::to_string(flags));
    }
}

} // namespace
