// The insertion pop-up menus as data: captions "&" + letter + "： " + text, the bytes each leaf
// inserts, and the cut labels of registered texts and clipboard entries. Captions are code page
// 932 bytes; the window converts them when it builds the menu.
#pragma once

#include "insert/InsertTables.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kolm::insert {

struct TMenuItem {
    std::string Caption;          // code page 932
    std::string Hint;             // a leaf's text (code page 932); empty for a category
    std::vector<TMenuItem> Items; // a category's leaves
};

// The accelerators in order: a to z, then 0 to 9 (the history may hold 36 entries).
constexpr std::string_view kAccelerators = "abcdefghijklmnopqrstuvwxyz0123456789";

// "&" + the accelerator of item `index` + "： " + text, with an "&" of the text doubled so that it
// shows as itself. An index past the accelerators gets none.
std::string MenuCaption(std::size_t index, std::string_view text);

// A two-level menu: one item per category, its entries below it.
std::vector<TMenuItem> CategoryMenu(const std::vector<TCategory>& table);

// The first characters of text up to byte `limit`, counted in whole characters (a double-byte
// character that starts before the limit is included).
std::string_view CutAt(std::string_view text, std::size_t limit);

// A registered text's submenu caption: "&" + n + ": " + the text, shorter than `showWhole` bytes
// whole, else cut at `cut` bytes with "..."; "未登録" for an empty entry.
std::string RegTxtCaption(int n, std::string_view text, std::size_t showWhole, std::size_t cut);
// The main menu shows 20 bytes whole, the context menu 30.
std::string RegTxtMainCaption(int n, std::string_view text);
std::string RegTxtPopupCaption(int n, std::string_view text);
// The text "未登録" in code page 932.
const std::string& NotRegisteredText();

// A clipboard entry's label from its code page 932 form: whole up to 60 bytes, else cut at 58
// bytes with "..."; each line break (CR LF, CR or LF) and each tab or other control character shown
// as one blank.
std::string ClipLabel(std::string_view bytes);
// How much of an entry's code page 932 form a label can need: ClipLabel of a longer text is the
// same as of its first kLabelBytes bytes cut in whole characters.
constexpr std::size_t kLabelBytes = 62;

} // namespace kolm::insert
