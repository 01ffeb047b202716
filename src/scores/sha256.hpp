#pragma once
// SHA-256 of some bytes, as 64 lowercase hexadecimal digits: what names a run once.
#include <string>
#include <string_view>

namespace scores {

std::string sha256Hex(std::string_view bytes);

} // namespace scores
