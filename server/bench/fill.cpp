// Fills a fresh database with many players on one leaderboard, for the rank benchmark:
// scores spread like a real table's (many small, few large), all-time bests and their rank
// counts as the service keeps them. Player i's token is bench_token(i), so a load script can
// sign in as any of them.
//
// Usage: zs_fill DATABASE PLAYERS [LEADERBOARD [TOKENS_FILE [COUNT]]]
// TOKENS_FILE gets the tokens of COUNT (default 10000) players spread over the table.
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "database.h"
#include "migrations.h"
#include "ranks.h"
#include "secrets.h"

namespace {

std::string Token(long i) { return zs::Sha256Hex("bench-token-" + std::to_string(i)); }
std::string Id(long i) {
    char text[17];
    std::snprintf(text, sizeof text, "%016lx", static_cast<unsigned long>(i) | 0xb000000000000000UL);
    return text;
}

// INSERTs of many rows at once: one statement per `rows` rows of `columns` parameters.
void InsertMany(zs::Database& db, const std::string& head, int columns,
                const std::vector<std::vector<zs::Value>>& rows) {
    constexpr std::size_t BATCH = 500;
    for (std::size_t at = 0; at < rows.size(); at += BATCH) {
        const std::size_t n = std::min(BATCH, rows.size() - at);
        std::string sql = head + " VALUES ";
        std::vector<zs::Value> params;
        for (std::size_t r = 0; r < n; ++r) {
            sql += r ? ",(" : "(";
            for (int c = 0; c < columns; ++c) {
                sql += (c ? ",$" : "$") + std::to_string(params.size() + 1);
                params.push_back(rows[at + r][static_cast<std::size_t>(c)]);
            }
            sql += ")";
        }
        db.Query(sql, params);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || std::string(argv[1]) == "--help") {
        std::cout << "Usage: zs_fill DATABASE PLAYERS [LEADERBOARD [TOKENS_FILE [COUNT]]]\n"
                     "Fills a fresh database with PLAYERS players and their all-time scores, for benchmarks.\n";
        return argc < 3 ? (argc == 2 ? 0 : 2) : 0;
    }
    const std::string board = argc > 3 ? argv[3] : "CgkIzb7Kq1EQAhAB";
    const long players = std::stol(argv[2]);
    auto db = zs::Open(argv[1]);
    zs::Migrate(*db);
    std::mt19937_64 random(42);
    std::lognormal_distribution<double> spread(8.0, 1.6);
    std::vector<std::vector<zs::Value>> people, totals, bests;
    std::map<std::pair<int, std::int64_t>, std::int64_t> counts;
    const std::int64_t created = 1767225600;  // 2026-01-01
    for (long i = 0; i < players; ++i) {
        const std::string id = Id(i);
        const auto score = static_cast<std::int64_t>(1 + std::min(1e9, spread(random)));
        people.push_back({id, zs::Sha256Hex(Token(i)), "P" + id.substr(6), "P" + id.substr(6), created});
        totals.push_back({board, id, score, created});
        bests.push_back({board, std::string("all"), std::int64_t{0}, id, score});
        for (int level = 0; level < zs::ranks::LEVELS; ++level)
            ++counts[{zs::ranks::Shift(level), zs::ranks::Bucket(score, level)}];
    }
    std::vector<std::vector<zs::Value>> countRows;
    for (const auto& [key, n] : counts)
        countRows.push_back(
            {board, std::string("all"), std::int64_t{0}, std::int64_t{key.first}, key.second, std::int64_t{0}, n});
    db->Begin();
    InsertMany(*db, "INSERT INTO players (id, token_hash, handle, handle_key, created)", 5, people);
    InsertMany(*db, "INSERT INTO totals (board, player, score, reported)", 4, totals);
    InsertMany(*db, "INSERT INTO bests (board, span, start, player, score)", 5, bests);
    InsertMany(*db, "INSERT INTO rank_counts (board, span, start, shift, bucket, slot, n)", 7, countRows);
    db->Commit();
    if (db->Kind() == zs::Dialect::PostgreSQL) db->Script("ANALYZE");
    if (argc > 4) {
        std::ofstream tokens(argv[4]);
        const long count = std::min(players, argc > 5 ? std::stol(argv[5]) : 10000L);
        for (long k = 0; k < count; ++k) tokens << Token(k * (players / count)) << "\n";
    }
    std::cout << "filled " << players << " players, " << countRows.size() << " rank counts\n";
    return 0;
}
