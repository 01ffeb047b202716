/*
 * Gathers the relay's counts into one JSON object and wraps it in an HTTP answer. The loops'
 * counts are summed from their atomics without stopping them, while the number of connections is
 * read under the shared lock. The figures are thus each read at a slightly different moment and
 * need not agree exactly.
 */
#include "relay/relay_status.hpp"

#include <array>
#include <string_view>

#include "relay/relay_loop.hpp"

namespace relay {

namespace {

// The order must be that of Why's values, as the refusal counts are indexed by them.
constexpr std::array<std::string_view, WhyCount> WhyNames{
    "not_websocket", "too_slow_to_ask", "unknown_path",         "no_such_room", "slowed",
    "room_taken",    "too_many_rooms",  "too_many_connections", "relay_full",   "made_way",
    "memory_spent",  "no_room_code",    "out_of_descriptors",   "too_fast",     "too_long",
    "text_message",  "bad_frame",       "read_too_slowly",      "nothing_came", "left",
    "link_ended",    "stopping"};
// A name too few would leave the last one empty and fail here; two names swapped in the middle
// would not be noticed.
static_assert(WhyNames.back() == "stopping" && WhyCount == 22);

// Nothing is escaped, so a name must be plain text.
void field(std::string& json, std::string_view name, std::size_t value) {
    json += "\"";
    json += name;
    json += "\":" + std::to_string(value);
}

} // namespace

std::string statusJson(RelayShared& shared, const MemoryBudget& memory) {
    std::size_t rooms = 0, queued = 0;
    // The list of loops is filled before any loop runs, so it is walked without the lock.
    for (const RelayLoop* loop : shared.Loops) {
        rooms += loop->RoomCount.load(std::memory_order_relaxed);
        queued += loop->QueuedBytes.load(std::memory_order_relaxed);
    }
    std::string json = "{";
    field(json, "rooms", rooms);
    json += ",";
    // Takes the shared lock, so a caller must not already hold it.
    field(json, "connections", connections(shared));
    json += ",";
    field(json, "loops", shared.Loops.size());
    json += ",\"code_prefix\":\"" + shared.CodePrefix + "\",";
    field(json, "bytes_queued", queued);
    json += ",";
    field(json, "memory_bytes", memory.Used.load(std::memory_order_relaxed));
    json += ",";
    field(json, "memory_limit_bytes", memory.Limit);
    json += ",\"refusals\":{";
    for (std::size_t i = 0; i < WhyNames.size(); ++i) {
        if (i > 0)
            json += ",";
        field(json, WhyNames[i],
              static_cast<std::size_t>(shared.Refusals[i].load(std::memory_order_relaxed)));
    }
    // The first brace closes the refusals, the second the whole object.
    return json + "}}\n";
}

std::string statusAnswer(RelayShared& shared, const MemoryBudget& memory) {
    // The body is made first because its length, final newline included, goes into the headers.
    const std::string json = statusJson(shared, memory);
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(json.size()) +
           "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + json;
}

} // namespace relay
