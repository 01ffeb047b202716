#pragma once
// The two databases the same tests run on: an SQLite file in a directory of its own, and a
// PostgreSQL server made for the test in a temporary directory, on a free port of 127.0.0.1,
// run as an ordinary user (nobody when the tests run as root) and stopped at the end.
#include <filesystem>
#include <memory>
#include <string>

class DatabasePlace {
  public:
    virtual ~DatabasePlace() = default;
    virtual std::string where() const = 0; // what --db takes
    virtual std::string name() const = 0;  // sqlite or postgresql
};

// "sqlite" or "postgresql"; nothing, with the failure recorded, when it cannot be made.
std::unique_ptr<DatabasePlace> makeDatabasePlace(const std::string& kind);

// A free TCP port of 127.0.0.1 just now.
unsigned short freePort();

// A directory of its own under the temporary directory, removed with it.
struct TemporaryDirectory {
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    std::filesystem::path Path;
};
