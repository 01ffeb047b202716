#include "scores/sqlite_database.hpp"

#include <sqlite3.h>
#include <string_view>
#include <unordered_map>

namespace scores {

namespace {

constexpr int BusyMilliseconds = 30000; // another connection's write, waited for

class SqliteDatabase : public Database {
  public:
    explicit SqliteDatabase(sqlite3* db) : Db(db) {}
    ~SqliteDatabase() override {
        // Statements go before the connection: sqlite3_close refuses to close while a prepared
        // statement is left, and the connection would leak.
        for (const auto& [name, prepared] : Prepared)
            sqlite3_finalize(prepared);
        sqlite3_close(Db);
    }

    std::vector<Row> run(const Statement& statement, std::initializer_list<Value> values) override {
        sqlite3_stmt* prepared = prepare(statement);
        // A reset keeps the old bindings, so they are cleared as well; otherwise a parameter given
        // no value this time would keep the last call's value instead of reading as NULL.
        sqlite3_reset(prepared);
        sqlite3_clear_bindings(prepared);
        int number = 1;
        for (const Value& value : values)
            bind(prepared, number++, value);
        std::vector<Row> rows;
        for (;;) {
            const int stepped = sqlite3_step(prepared);
            if (stepped == SQLITE_DONE)
                break;
            if (stepped != SQLITE_ROW) {
                // The message is copied before the reset, because SQLite's text lasts only until a
                // later call on the connection replaces it.
                const std::string problem = sqlite3_errmsg(Db);
                sqlite3_reset(prepared);
                throw DatabaseError(problem);
            }
            rows.push_back(rowOf(prepared));
        }
        sqlite3_reset(prepared);
        return rows;
    }

    // Takes the write lock at once. A plain BEGIN would take it at the first write, which can fail
    // without waiting when another connection has written since this one's first read.
    void begin() override { runScript("BEGIN IMMEDIATE"); }
    void commit() override { runScript("COMMIT"); }
    // The result is ignored: after some errors SQLite has already rolled back by itself, and this
    // ROLLBACK then merely fails.
    void rollback() noexcept override { sqlite3_exec(Db, "ROLLBACK", nullptr, nullptr, nullptr); }
    void holdMigrationLock() override {} // BEGIN IMMEDIATE holds the file's write lock
    void runScript(std::string_view sql) override {
        // sqlite3_exec reads up to a terminating zero, which a string_view does not promise.
        const std::string text(sql);
        char* message = nullptr;
        if (sqlite3_exec(Db, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            const std::string problem = message ? message : sqlite3_errmsg(Db);
            sqlite3_free(message);
            throw DatabaseError(problem);
        }
    }
    std::string_view idType() const override { return "INTEGER PRIMARY KEY"; }
    std::string_view bytesType() const override { return "BLOB"; }

  private:
    sqlite3* Db;
    // The keys are views, so a statement's name must outlive this object. Two statements with one
    // name would both run the SQL prepared first.
    std::unordered_map<std::string_view, sqlite3_stmt*> Prepared; // by the statement's name

    sqlite3_stmt* prepare(const Statement& statement) {
        const auto known = Prepared.find(statement.Name);
        if (known != Prepared.end())
            return known->second;
        sqlite3_stmt* prepared = nullptr;
        if (sqlite3_prepare_v3(Db, statement.Sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared,
                               nullptr) != SQLITE_OK)
            throw DatabaseError(std::string(statement.Name) + ": " + sqlite3_errmsg(Db));
        Prepared.emplace(statement.Name, prepared);
        return prepared;
    }

    // $N is a named parameter to SQLite: bound by its name, wherever it first stands.
    void bind(sqlite3_stmt* prepared, int number, const Value& value) {
        const std::string name = "$" + std::to_string(number);
        // SQLite numbers named parameters by first appearance, not by their digits. In RankOnDay
        // $4 stands first and has index 1, while $1 has index 2, so binding by plain position
        // would mix the values up. A value without a parameter throws.
        const int at = sqlite3_bind_parameter_index(prepared, name.c_str());
        if (at == 0)
            throw DatabaseError("no parameter " + name);
        int bound = SQLITE_OK;
        if (std::holds_alternative<std::nullptr_t>(value))
            bound = sqlite3_bind_null(prepared, at);
        else if (const long long* number = std::get_if<long long>(&value))
            bound = sqlite3_bind_int64(prepared, at, *number);
        else if (const std::string* text = std::get_if<std::string>(&value))
            bound = sqlite3_bind_text64(prepared, at, text->data(), text->size(), SQLITE_TRANSIENT,
                                        SQLITE_UTF8);
        else {
            const std::string& bytes = std::get<Bytes>(value).Data;
            // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's values need not
            // outlive the call. Empty bytes become a blob of length 0, not NULL, since a string's
            // data() is not a null pointer.
            bound = sqlite3_bind_blob64(prepared, at, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
        }
        if (bound != SQLITE_OK)
            throw DatabaseError(sqlite3_errmsg(Db));
    }

    static Row rowOf(sqlite3_stmt* prepared) {
        Row row;
        for (int column = 0; column < sqlite3_column_count(prepared); ++column) {
            Cell cell;
            switch (sqlite3_column_type(prepared, column)) {
            case SQLITE_NULL:
                break;
            case SQLITE_INTEGER:
                cell = {false, std::to_string(sqlite3_column_int64(prepared, column))};
                break;
            default: {
                // SQLite gives a null pointer for a blob of length 0, which becomes an empty
                // string here. The size is asked after the data, so that it fits the form the data
                // was read in.
                const auto* data = static_cast<const char*>(sqlite3_column_blob(prepared, column));
                const int size = sqlite3_column_bytes(prepared, column);
                cell = {false, data ? std::string(data, static_cast<std::size_t>(size)) : ""};
            }
            }
            row.push_back(std::move(cell));
        }
        return row;
    }
};

} // namespace

std::unique_ptr<Database> openSqlite(const std::string& path, std::string& problem) {
    sqlite3* db = nullptr;
    // NOMUTEX leaves out SQLite's own lock on the connection, so only one thread at a time may use
    // it and the object around it.
    const int opened =
        sqlite3_open_v2(path.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened != SQLITE_OK) {
        problem = "cannot open the database " + path + ": " +
                  (db ? sqlite3_errmsg(db) : sqlite3_errstr(opened));
        // A failed open usually still gives a handle, which holds the message and has to be
        // closed; closing a null one does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, BusyMilliseconds);
    sqlite3_extended_result_codes(db, 1);
    auto database = std::make_unique<SqliteDatabase>(db);
    try {
        // Every commit is on the disk before it is reported; WAL lets readers go on meanwhile.
        database->runScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; "
                            "PRAGMA foreign_keys=ON;");
    } catch (const DatabaseError& failure) {
        problem = "cannot use the database " + path + ": " + failure.what();
        return nullptr;
    }
    return database;
}

} // namespace scores
