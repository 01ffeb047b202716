#pragma once
// Two transports joined in memory, for two games in one process (the tests).
#include <memory>
#include <utility>

#include "around/network/transport.hpp"

namespace net {

std::pair<std::unique_ptr<Transport>, std::unique_ptr<Transport>> makeMemoryPipe();

} // namespace net
