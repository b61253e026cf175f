// The string order of the text sort: Japanese collation ignoring case. Items are keyed once each
// with ICU sort keys, so sorting compares bytes instead of converting text on every comparison.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace kolm::para {

class TJapaneseOrder {
public:
    TJapaneseOrder();
    ~TJapaneseOrder();
    TJapaneseOrder(const TJapaneseOrder&) = delete;
    TJapaneseOrder& operator=(const TJapaneseOrder&) = delete;

    // Indexes of the code page 932 texts in ascending order, equal items keeping their order.
    // A trailing CR is not part of an item's text.
    std::vector<std::size_t> SortedOrder(const std::vector<std::string_view>& texts);

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

} // namespace kolm::para
