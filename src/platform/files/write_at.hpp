#pragma once
#include <cstddef>
#include <string_view>

// Writes all of `bytes` at `offset` of the open file, through short writes and interruptions,
// without moving its position; false when the file took no more.
bool writeAllAt(int fd, std::size_t offset, std::string_view bytes);
