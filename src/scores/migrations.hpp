#pragma once
// The schema's versions, from the files in src/scores/migrations (NNN_name.sql), built in.
#include <span>

namespace scores {

struct Migration {
    int Version;
    const char* Name;
    const char* Sql;
};

// By version, ascending.
std::span<const Migration> migrations();

} // namespace scores
