#pragma once
// The table in one SQLite file, in WAL mode; the only file that includes sqlite3.h is its source.
#include <memory>
#include <string>

#include "scores/database.hpp"

namespace scores {

std::unique_ptr<Database> openSqlite(const std::string& path, std::string& problem);

} // namespace scores
