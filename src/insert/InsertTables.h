// The fixed texts of the insertion menus as code page 932 bytes: 20 symbol categories, three
// categories of separator lines, twelve months of seasonal greetings and five kinds of formal phrases.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kolm::insert {

struct TCategory {
    std::string Name;                 // the first-level item
    std::vector<std::string> Entries; // the texts inserted, in menu order
};

// The bracket category, whose entries are an opening and a closing bracket together.
constexpr std::size_t kBracketCategory = 2;

const std::vector<TCategory>& SymbolTable();
const std::vector<TCategory>& SeparatorTable();
const std::vector<TCategory>& SeasonTable();
const std::vector<TCategory>& ClicheTable();

} // namespace kolm::insert
