#pragma once
// The table in PostgreSQL, which several servers may share; the only file that includes
// libpq-fe.h is its source.
#include <memory>
#include <string>

#include "scores/database.hpp"

namespace scores {

// `url` is libpq's: postgresql://user@host:port/name?...
std::unique_ptr<Database> openPostgres(const std::string& url, std::string& problem);

} // namespace scores
