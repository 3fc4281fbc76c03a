#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

// One connection to the service's database, SQLite or PostgreSQL, used by one thread at a time.
// Statements are written once with $1, $2, ... and prepared once per connection.
namespace zs {

using Value = std::variant<std::nullptr_t, std::int64_t, std::string>;
using Row = std::vector<std::optional<std::string>>;
using Rows = std::vector<Row>;

// The database cannot be reached, or lost the connection: answered 503 and retried later.
struct Unavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// A unique key or another constraint refused a write.
struct ConstraintViolation : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Two transactions crossed (a deadlock or a serialization failure): the whole transaction may be retried.
struct RetryTransaction : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Dialect { SQLite, PostgreSQL };

class Database {
public:
    virtual ~Database() = default;
    virtual Dialect Kind() const = 0;
    // Prepared once by its text, then bound and run.
    virtual Rows Query(const std::string& sql, const std::vector<Value>& params = {}) = 0;
    // Several statements without parameters (migrations only).
    virtual void Script(const std::string& sql) = 0;
    // A write transaction: SQLite takes its write lock at once, so two writers never deadlock.
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
};

// "postgresql://..." or "postgres://..." opens PostgreSQL; anything else is a SQLite file
// (":memory:" a private one).
std::unique_ptr<Database> Open(const std::string& location);
bool IsPostgresLocation(const std::string& location);

std::unique_ptr<Database> OpenSqlite(const std::string& path);
std::unique_ptr<Database> OpenPostgres(const std::string& conninfo);

// The integer in a cell (0 for NULL).
std::int64_t AsInt(const std::optional<std::string>& cell);

}  // namespace zs
