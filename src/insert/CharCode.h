// The character-code command's rule: a hexadecimal answer to the bytes it names.
#pragma once

#include <string>
#include <string_view>

namespace kolm::insert {

// After one leading "$" is removed the answer must be ASCII hexadecimal digits only (no blanks,
// sign or "0x") with a value from 1 to 0x7FFFFFFF; the bytes of the value come most significant
// first, without leading zero bytes. Anything else gives no bytes. No Shift_JIS check is made.
std::string CharCodeBytes(std::string_view answer);

} // namespace kolm::insert
