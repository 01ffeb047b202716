#pragma once
// One connection to the table's database, SQLite or PostgreSQL: the same statements on both,
// each prepared once and run with its values bound, never built from text.
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace scores {

struct Bytes {
    std::string Data; // bound as a blob, whatever its bytes
};
using Value = std::variant<std::nullptr_t, long long, std::string, Bytes>;

// A column of a result: text, a number in decimal digits, or a blob's bytes.
struct Cell {
    bool Null = true;
    std::string Data;
};
using Row = std::vector<Cell>;

// One of the store's statements. Parameters are written $1, $2..., which both databases read.
struct Statement {
    const char* Name; // unique: the name the statement is prepared under
    const char* Sql;
};

struct DatabaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Database {
  public:
    virtual ~Database() = default;
    // Runs the statement, prepared on first use, with `values` bound; throws DatabaseError.
    virtual std::vector<Row> run(const Statement& statement,
                                 std::initializer_list<Value> values) = 0;
    // A transaction that writes; in SQLite it takes the write lock at once.
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() noexcept = 0;
    // Keeps other servers from migrating at the same time, until the transaction ends.
    virtual void holdMigrationLock() = 0;
    // A migration's statements, which come from the repository, never from outside.
    virtual void runScript(std::string_view sql) = 0;
    // How the migrations' @ID@ (a key the database numbers) and @BYTES@ are written here.
    virtual std::string_view idType() const = 0;
    virtual std::string_view bytesType() const = 0;
};

// "postgresql://..." or "postgres://...": PostgreSQL; anything else names an SQLite file, made
// when missing. Nothing, with the reason in `problem`, when it cannot be opened.
std::unique_ptr<Database> openDatabase(const std::string& where, std::string& problem);

// Rolls back unless committed: a transaction that throws leaves nothing behind.
class Transaction {
  public:
    explicit Transaction(Database& database) : Db(database) { Db.begin(); }
    ~Transaction() {
        if (!Done)
            Db.rollback();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit() {
        Db.commit();
        Done = true;
    }

  private:
    Database& Db;
    bool Done = false;
};

} // namespace scores
