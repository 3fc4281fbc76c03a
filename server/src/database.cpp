/*
 * Picks the database backend by the location's prefix: anything without a PostgreSQL scheme goes
 * to SQLite.
 */
#include "database.h"

namespace zs {

bool IsPostgresLocation(const std::string& location) {
    return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

std::unique_ptr<Database> Open(const std::string& location) {
    return IsPostgresLocation(location) ? OpenPostgres(location) : OpenSqlite(location);
}

// An absent cell counts as 0, while text without a leading number makes stoll throw.
std::int64_t AsInt(const std::optional<std::string>& cell) { return cell ? std::stoll(*cell) : 0; }

}  // namespace zs
