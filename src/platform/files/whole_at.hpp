#pragma once
#include <cstddef>
#include <string_view>

// All of `bytes` written at `offset` of the open file, through short writes and interruptions,
// its position left as it was; false when the file took no more.
bool writeAllAt(int fd, std::size_t offset, std::string_view bytes);
// All `size` bytes read from `offset` into `into` in the same way; false at an error or the
// file's end before them.
bool readAllAt(int fd, std::size_t offset, char* into, std::size_t size);
