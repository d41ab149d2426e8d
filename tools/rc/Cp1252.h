// Texts in the script are UTF-8; the resources store them as cp1252 bytes.
#pragma once

#include <optional>

namespace rc {

// The cp1252 byte for a Unicode code point, or nothing when it has none.
std::optional<unsigned char> ToCp1252(char32_t code_point);

}  // namespace rc
