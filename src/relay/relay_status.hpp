#pragma once
// The relay's health and counts, for a person and for a balancer's health check: the answer to
// a plain "GET /status", in JSON.
#include <string>

#include "relay/memory_budget.hpp"
#include "relay/relay_shared.hpp"

namespace relay {

// The counts as a JSON object: rooms, connections, loops, bytes queued, memory, refusals by reason.
std::string statusJson(RelayShared& shared, const MemoryBudget& memory);
// The whole HTTP answer, its headers and the JSON.
std::string statusAnswer(RelayShared& shared, const MemoryBudget& memory);

} // namespace relay
