// Japanese collation ignoring case: the text is case-folded and then keyed by ICU's Japanese
// collator at tertiary strength, so kana type and width still order the items but case does not.
//
// A full sort key is several times the text's length and slow to make; the first bytes of the key
// already decide almost every comparison. So every item gets a fixed-size key prefix, the items are
// sorted by it, and only runs of items whose prefixes are equal and unfinished get full keys.
#include "JapaneseOrder.h"

#include <cp932/Convert.h>

#include <unicode/ucol.h>
#include <unicode/uiter.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <exception>
#include <numeric>
#include <string>
#include <system_error>
#include <thread>

namespace kolm::para {

namespace {

constexpr std::size_t kPrefix = 28;

struct TItem {
    // Zero-padded when the key is shorter: key bytes are never 0, so padding compares like the end.
    std::array<std::uint8_t, kPrefix> Prefix;
    std::uint32_t Index;
    // The first eight prefix bytes as a big-endian number: most comparisons end there.
    std::uint64_t Head;
};

// One collator with its buffers; each thread that makes keys has its own.
class TKeyMaker {
public:
    TKeyMaker() {
        UErrorCode status = U_ZERO_ERROR;
        Collator = ucol_open("ja", &status);
        if (U_FAILURE(status)) {
            status = U_ZERO_ERROR;
            Collator = ucol_open("", &status);
        }
        if (U_FAILURE(status))
            Collator = nullptr;
        else
            ucol_setStrength(Collator, UCOL_TERTIARY);
    }
    ~TKeyMaker() {
        if (Collator) ucol_close(Collator);
    }
    TKeyMaker(const TKeyMaker&) = delete;
    TKeyMaker& operator=(const TKeyMaker&) = delete;

    // Key bytes of the folded text from the start; all of them when count is 0.
    void Key(std::string_view text, std::size_t count, std::vector<std::uint8_t>& out) {
        out.clear();
        if (!Collator) {
            // Without collation data: byte order.
            for (char c : text.substr(0, count ? std::min(count, text.size()) : text.size()))
                out.push_back(c == 0 ? 1 : static_cast<std::uint8_t>(c));
            return;
        }
        Fold(text);
        UCharIterator it;
        uiter_setString(&it, Folded.data(), int32_t(Folded.size()));
        uint32_t state[2] = {0, 0};
        const std::size_t chunk = count ? count : 256;
        for (;;) {
            const std::size_t at = out.size();
            out.resize(at + chunk);
            UErrorCode status = U_ZERO_ERROR;
            const int32_t n =
                ucol_nextSortKeyPart(Collator, &it, state, out.data() + at, int32_t(chunk), &status);
            if (U_FAILURE(status)) {
                out.resize(at);
                return;
            }
            out.resize(at + std::size_t(n));
            if (count || std::size_t(n) < chunk) return;
        }
    }

    void Prefixes(const std::vector<std::string_view>& texts, std::size_t from, std::size_t to,
                  std::vector<TItem>& items) {
        std::vector<std::uint8_t> key;
        for (std::size_t i = from; i < to; ++i) {
            Key(texts[i], kPrefix, key);
            items[i].Prefix.fill(0);
            std::copy(key.begin(), key.end(), items[i].Prefix.begin());
            std::uint64_t head = 0;
            for (std::size_t b = 0; b < 8; ++b)
                head = head << 8 | items[i].Prefix[b];
            items[i].Head = head;
            items[i].Index = std::uint32_t(i);
        }
    }

private:
    // The case-folded UTF-16 form of an item, in Folded.
    void Fold(std::string_view text) {
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        const std::u16string u = cp932::ToUtf16(text);
        Folded.resize(u.size() + 8);
        UErrorCode status = U_ZERO_ERROR;
        int32_t n = u_strFoldCase(Folded.data(), int32_t(Folded.size()), u.data(), int32_t(u.size()),
                                  U_FOLD_CASE_DEFAULT, &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            Folded.resize(std::size_t(n));
            status = U_ZERO_ERROR;
            n = u_strFoldCase(Folded.data(), int32_t(Folded.size()), u.data(), int32_t(u.size()),
                              U_FOLD_CASE_DEFAULT, &status);
        }
        if (U_FAILURE(status))
            Folded = u;
        else
            Folded.resize(std::size_t(n));
    }

    UCollator* Collator = nullptr;
    std::u16string Folded;
};

} // namespace

struct TJapaneseOrder::TImpl {
    TKeyMaker Keys;
};

TJapaneseOrder::TJapaneseOrder() : FImpl(std::make_unique<TImpl>()) {}

TJapaneseOrder::~TJapaneseOrder() = default;

std::vector<std::size_t> TJapaneseOrder::SortedOrder(const std::vector<std::string_view>& texts) {
    std::vector<TItem> items(texts.size());
    // Keying is most of the work and each item is keyed alone: large lists are shared out over a
    // few threads, each with its own collator.
    const std::size_t n = texts.size();
    const std::size_t threads =
        std::min<std::size_t>({8, std::max(1u, std::thread::hardware_concurrency()), n / 20000 + 1});
    const std::size_t part = n / threads;
    std::vector<std::thread> helpers;
    std::vector<std::exception_ptr> failed(threads);
    auto keyPart = [&](std::size_t t) {
        const std::size_t from = t * part;
        const std::size_t to = t + 1 == threads ? n : from + part;
        if (t == 0) {
            FImpl->Keys.Prefixes(texts, from, to, items);
            return;
        }
        try {
            TKeyMaker keys;
            keys.Prefixes(texts, from, to, items);
        } catch (...) {
            failed[t] = std::current_exception();
        }
    };
    std::size_t started = 1;
    try {
        for (; started < threads; ++started)
            helpers.emplace_back(keyPart, started);
    } catch (const std::system_error&) {
        // No more threads to be had: this one keys the rest.
    }
    for (std::size_t t = started; t < threads; ++t)
        keyPart(t);
    try {
        keyPart(0);
    } catch (...) {
        failed[0] = std::current_exception();
    }
    for (auto& h : helpers)
        h.join();
    for (const auto& e : failed)
        if (e) std::rethrow_exception(e);

    std::sort(items.begin(), items.end(), [](const TItem& a, const TItem& b) {
        if (a.Head != b.Head) return a.Head < b.Head;
        const int c = std::memcmp(a.Prefix.data() + 8, b.Prefix.data() + 8, kPrefix - 8);
        return c < 0 || (c == 0 && a.Index < b.Index);
    });

    // Runs that share an unfinished prefix: ordered by their full keys, keeping the index order
    // of equal ones.
    std::vector<std::vector<std::uint8_t>> full;
    for (std::size_t b = 0; b < items.size();) {
        std::size_t e = b + 1;
        while (e < items.size() && items[e].Prefix == items[b].Prefix)
            ++e;
        if (e - b > 1 && items[b].Prefix[kPrefix - 1] != 0) {
            full.resize(e - b);
            for (std::size_t k = b; k < e; ++k)
                FImpl->Keys.Key(texts[items[k].Index], 0, full[k - b]);
            std::vector<std::size_t> run(e - b);
            std::iota(run.begin(), run.end(), std::size_t(0));
            std::stable_sort(run.begin(), run.end(), [&](std::size_t x, std::size_t y) {
                const auto& kx = full[x];
                const auto& ky = full[y];
                const std::size_t len = std::min(kx.size(), ky.size());
                const int c = len ? std::memcmp(kx.data(), ky.data(), len) : 0;
                return c < 0 || (c == 0 && kx.size() < ky.size());
            });
            std::vector<TItem> sorted;
            sorted.reserve(e - b);
            for (std::size_t k : run)
                sorted.push_back(items[b + k]);
            std::copy(sorted.begin(), sorted.end(), items.begin() + std::ptrdiff_t(b));
        }
        b = e;
    }

    std::vector<std::size_t> order;
    order.reserve(items.size());
    for (const TItem& t : items)
        order.push_back(t.Index);
    return order;
}

} // namespace kolm::para
