// The network message reader on any bytes: it refuses or reads, and what it reads writes back
// to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "around/network/message.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const net::ReadResult read = net::decodeMessage(bytes);
    if (read.Read && net::encodeMessage(*read.Read) != bytes)
        __builtin_trap();
    return 0;
}
