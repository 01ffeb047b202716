/*
 * Chooses the database by the prefix of `where`, compared with case; any other text goes to
 * openSqlite unchanged.
 */
#include "scores/database.hpp"
#include "scores/postgres_database.hpp"
#include "scores/sqlite_database.hpp"

namespace scores {

std::unique_ptr<Database> openDatabase(const std::string& where, std::string& problem) {
    if (where.starts_with("postgresql://") || where.starts_with("postgres://"))
        return openPostgres(where, problem);
    return openSqlite(where, problem);
}

} // namespace scores
