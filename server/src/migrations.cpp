#include "migrations.h"

#include <array>
#include <ctime>

namespace zs {
namespace {

// One schema for both databases: only types and statements both read the same way.
// Scores are ranked through rank_counts, players per bucket of their score at seven levels of
// 10 bits each, so a rank sums at most 7 x 1024 buckets however many players there are. A
// bucket's count is kept in up to 8 slots, summed when read: the few buckets every new entry
// passes through (the top levels) would otherwise be one row all writers wait on.
constexpr std::array<const char*, 1> MIGRATIONS = {
    R"(
CREATE TABLE players (
  id TEXT PRIMARY KEY,
  token_hash TEXT NOT NULL UNIQUE,
  handle TEXT NOT NULL,
  handle_key TEXT NOT NULL UNIQUE,
  created BIGINT NOT NULL
);
CREATE TABLE totals (
  board TEXT NOT NULL,
  player TEXT NOT NULL REFERENCES players (id),
  score BIGINT NOT NULL,
  reported BIGINT NOT NULL,
  PRIMARY KEY (board, player)
);
CREATE TABLE reports (
  player TEXT NOT NULL REFERENCES players (id),
  idem TEXT NOT NULL,
  board TEXT NOT NULL,
  score BIGINT NOT NULL,
  answer TEXT NOT NULL,
  at BIGINT NOT NULL,
  PRIMARY KEY (player, idem)
);
CREATE TABLE bests (
  board TEXT NOT NULL,
  span TEXT NOT NULL,
  start BIGINT NOT NULL,
  player TEXT NOT NULL REFERENCES players (id),
  score BIGINT NOT NULL,
  PRIMARY KEY (board, span, start, player)
);
CREATE INDEX bests_by_score ON bests (board, span, start, score, player);
CREATE TABLE rank_counts (
  board TEXT NOT NULL,
  span TEXT NOT NULL,
  start BIGINT NOT NULL,
  shift INTEGER NOT NULL,
  bucket BIGINT NOT NULL,
  slot INTEGER NOT NULL,
  n BIGINT NOT NULL,
  PRIMARY KEY (board, span, start, shift, bucket, slot)
);
CREATE TABLE daily_results (
  day INTEGER NOT NULL,
  player TEXT NOT NULL REFERENCES players (id),
  result INTEGER NOT NULL,
  moves TEXT NOT NULL,
  at BIGINT NOT NULL,
  PRIMARY KEY (day, player)
);
CREATE TABLE daily_counts (
  day INTEGER NOT NULL,
  result INTEGER NOT NULL,
  n BIGINT NOT NULL,
  PRIMARY KEY (day, result)
);
)",
};

}  // namespace

int LatestSchemaVersion() { return static_cast<int>(MIGRATIONS.size()); }

void Migrate(Database& db) {
    // A schema already up to date is only read: a process on a read-only replica starts too.
    try {
        if (AsInt(db.Query("SELECT MAX(version) FROM schema_migrations")[0][0]) >= LatestSchemaVersion()) return;
    } catch (const Unavailable&) {
        throw;
    } catch (const std::exception&) {
        // No table yet: a new database.
    }
    db.Script("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied BIGINT NOT NULL)");
    for (std::size_t i = 0; i < MIGRATIONS.size(); ++i) {
        const auto version = static_cast<std::int64_t>(i + 1);
        db.Begin();
        try {
            if (db.Kind() == Dialect::PostgreSQL) db.Query("SELECT pg_advisory_xact_lock(733133)");
            if (db.Query("SELECT version FROM schema_migrations WHERE version = $1", {version}).empty()) {
                db.Script(MIGRATIONS[i]);
                db.Query("INSERT INTO schema_migrations (version, applied) VALUES ($1, $2)",
                         {version, static_cast<std::int64_t>(std::time(nullptr))});
            }
            db.Commit();
        } catch (...) {
            db.Rollback();
            throw;
        }
    }
}

}  // namespace zs
