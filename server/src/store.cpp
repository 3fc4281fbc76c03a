#include "store.h"

#include <algorithm>
#include <random>
#include <tuple>

#include "ranks.h"

namespace zs {
namespace {

// The slots a bucket's count is spread over (see the schema).
constexpr unsigned RANK_SLOTS = 8;

// The players above a score: one range of buckets per level, each a range of the primary key,
// in one statement.
const std::string& RankSql() {
    static const std::string sql = [] {
        std::string text = "SELECT COALESCE(SUM(c), 0) FROM (";
        for (int level = 0; level < ranks::LEVELS; ++level) {
            const int p = 4 + 2 * level;
            if (level) text += " UNION ALL ";
            text += "SELECT SUM(n) AS c FROM rank_counts WHERE board = $1 AND span = $2 AND start = $3 AND shift = " +
                    std::to_string(ranks::Shift(level)) + " AND bucket > $" + std::to_string(p) + " AND bucket < $" +
                    std::to_string(p + 1);
        }
        return text + ") AS parts";
    }();
    return sql;
}

std::vector<Standing> Standings(const Rows& rows) {
    std::vector<Standing> out;
    for (const Row& row : rows) out.push_back({0, *row[0], *row[1], AsInt(row[2])});
    return out;
}

}  // namespace

void Store::LockPlayer(const std::string& id) {
    if (db_.Kind() == Dialect::PostgreSQL) db_.Query("SELECT id FROM players WHERE id = $1 FOR UPDATE", {id});
}

bool Store::InsertPlayer(const Player& player, const std::string& tokenHash) {
    std::string key = player.handle;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::toupper(c); });
    try {
        db_.Query("INSERT INTO players (id, token_hash, handle, handle_key, created) VALUES ($1, $2, $3, $4, $5)",
                  {player.id, tokenHash, player.handle, key, player.created});
        return true;
    } catch (const ConstraintViolation&) {
        return false;
    }
}

std::optional<Player> Store::PlayerByTokenHash(const std::string& tokenHash) {
    const Rows rows = db_.Query("SELECT id, handle, created FROM players WHERE token_hash = $1", {tokenHash});
    if (rows.empty()) return std::nullopt;
    return Player{*rows[0][0], *rows[0][1], AsInt(rows[0][2])};
}

std::optional<std::string> Store::HandleOwner(const std::string& handleKey) {
    const Rows rows = db_.Query("SELECT id FROM players WHERE handle_key = $1", {handleKey});
    if (rows.empty()) return std::nullopt;
    return *rows[0][0];
}

bool Store::SetHandle(const std::string& id, const std::string& handle, const std::string& handleKey) {
    try {
        db_.Query("UPDATE players SET handle = $2, handle_key = $3 WHERE id = $1", {id, handle, handleKey});
        return true;
    } catch (const ConstraintViolation&) {
        return false;
    }
}

std::optional<Store::StoredReport> Store::Report(const std::string& player, const std::string& key) {
    const Rows rows = db_.Query("SELECT score, answer FROM reports WHERE player = $1 AND idem = $2", {player, key});
    if (rows.empty()) return std::nullopt;
    return StoredReport{AsInt(rows[0][0]), *rows[0][1]};
}

void Store::InsertReport(const std::string& player, const std::string& key, const std::string& board,
                         std::int64_t score, const std::string& answer, std::int64_t at) {
    db_.Query("INSERT INTO reports (player, idem, board, score, answer, at) VALUES ($1, $2, $3, $4, $5, $6)",
              {player, key, board, score, answer, at});
}

std::optional<Store::Total> Store::TotalOf(const std::string& board, const std::string& player) {
    const Rows rows = db_.Query("SELECT score, reported FROM totals WHERE board = $1 AND player = $2", {board, player});
    if (rows.empty()) return std::nullopt;
    return Total{AsInt(rows[0][0]), AsInt(rows[0][1])};
}

void Store::SetTotal(const std::string& board, const std::string& player, std::int64_t score, std::int64_t at) {
    db_.Query(
        "INSERT INTO totals (board, player, score, reported) VALUES ($1, $2, $3, $4) "
        "ON CONFLICT (board, player) DO UPDATE SET score = excluded.score, reported = excluded.reported",
        {board, player, score, at});
}

std::optional<BestChange> Store::RaiseBest(const std::string& board, const Span& span, const std::string& player,
                                           std::int64_t score) {
    const std::optional<std::int64_t> before = BestOf(board, span, player);
    if (before && *before >= score) return std::nullopt;
    db_.Query(
        "INSERT INTO bests (board, span, start, player, score) VALUES ($1, $2, $3, $4, $5) "
        "ON CONFLICT (board, span, start, player) DO UPDATE SET score = excluded.score",
        {board, span.name, span.start, player, score});
    return BestChange{span, before.value_or(-1), score};
}

void Store::ApplyCounts(const std::string& board, const std::vector<BestChange>& changes) {
    // (span, start, shift, bucket) -> change of its count
    std::vector<std::tuple<std::string, std::int64_t, int, std::int64_t, int>> deltas;
    for (const BestChange& c : changes) {
        for (int level = 0; level < ranks::LEVELS; ++level) {
            const std::int64_t to = ranks::Bucket(c.after, level);
            if (c.before >= 0) {
                const std::int64_t from = ranks::Bucket(c.before, level);
                if (from == to) continue;
                deltas.emplace_back(c.span.name, c.span.start, ranks::Shift(level), from, -1);
            }
            deltas.emplace_back(c.span.name, c.span.start, ranks::Shift(level), to, +1);
        }
    }
    std::sort(deltas.begin(), deltas.end());
    thread_local std::minstd_rand pick(std::random_device{}());
    const auto slot = static_cast<std::int64_t>(pick() % RANK_SLOTS);
    for (const auto& [span, start, shift, bucket, delta] : deltas)
        db_.Query(
            "INSERT INTO rank_counts (board, span, start, shift, bucket, slot, n) VALUES ($1, $2, $3, $4, $5, $6, $7) "
            "ON CONFLICT (board, span, start, shift, bucket, slot) DO UPDATE SET n = rank_counts.n + excluded.n",
            {board, span, start, static_cast<std::int64_t>(shift), bucket, slot, static_cast<std::int64_t>(delta)});
}

std::optional<std::int64_t> Store::BestOf(const std::string& board, const Span& span, const std::string& player) {
    const Rows rows = db_.Query("SELECT score FROM bests WHERE board = $1 AND span = $2 AND start = $3 AND player = $4",
                                {board, span.name, span.start, player});
    if (rows.empty()) return std::nullopt;
    return AsInt(rows[0][0]);
}

std::int64_t Store::RankOf(const std::string& board, const Span& span, std::int64_t score) {
    std::vector<Value> params{board, span.name, span.start};
    for (int level = 0; level < ranks::LEVELS; ++level) {
        const ranks::Range range = ranks::Between(score, level);
        params.emplace_back(range.above);
        params.emplace_back(range.below);
    }
    return 1 + AsInt(db_.Query(RankSql(), params)[0][0]);
}

std::int64_t Store::PlayersIn(const std::string& board, const Span& span) {
    const Rows rows = db_.Query(
        "SELECT COALESCE(SUM(n), 0) FROM rank_counts WHERE board = $1 AND span = $2 AND start = $3 AND shift = $4",
        {board, span.name, span.start, static_cast<std::int64_t>(ranks::Shift(ranks::LEVELS - 1))});
    return AsInt(rows[0][0]);
}

std::vector<Standing> Store::Top(const std::string& board, const Span& span, int n) {
    return Standings(
        db_.Query("SELECT b.player, p.handle, b.score FROM bests b JOIN players p ON p.id = b.player "
                  "WHERE b.board = $1 AND b.span = $2 AND b.start = $3 ORDER BY b.score DESC, b.player DESC LIMIT $4",
                  {board, span.name, span.start, static_cast<std::int64_t>(n)}));
}

std::vector<Standing> Store::Neighbours(const std::string& board, const Span& span, const std::string& player,
                                        std::int64_t score, int n, bool above) {
    std::vector<Value> params{board, span.name, span.start, score, player, static_cast<std::int64_t>(n)};
    if (above) {
        std::vector<Standing> out = Standings(
            db_.Query("SELECT b.player, p.handle, b.score FROM bests b JOIN players p ON p.id = b.player "
                      "WHERE b.board = $1 AND b.span = $2 AND b.start = $3 AND (b.score, b.player) > ($4, $5) "
                      "ORDER BY b.score ASC, b.player ASC LIMIT $6",
                      params));
        std::reverse(out.begin(), out.end());
        return out;
    }
    return Standings(
        db_.Query("SELECT b.player, p.handle, b.score FROM bests b JOIN players p ON p.id = b.player "
                  "WHERE b.board = $1 AND b.span = $2 AND b.start = $3 AND (b.score, b.player) < ($4, $5) "
                  "ORDER BY b.score DESC, b.player DESC LIMIT $6",
                  params));
}

std::optional<Store::DayResult> Store::DayResultOf(int day, const std::string& player) {
    const Rows rows = db_.Query("SELECT result, moves FROM daily_results WHERE day = $1 AND player = $2",
                                {static_cast<std::int64_t>(day), player});
    if (rows.empty()) return std::nullopt;
    return DayResult{static_cast<int>(AsInt(rows[0][0])), *rows[0][1]};
}

void Store::InsertDayResult(int day, const std::string& player, int result, const std::string& moves, std::int64_t at) {
    const auto d = static_cast<std::int64_t>(day);
    db_.Query("INSERT INTO daily_results (day, player, result, moves, at) VALUES ($1, $2, $3, $4, $5)",
              {d, player, static_cast<std::int64_t>(result), moves, at});
    db_.Query(
        "INSERT INTO daily_counts (day, result, n) VALUES ($1, $2, 1) "
        "ON CONFLICT (day, result) DO UPDATE SET n = daily_counts.n + 1",
        {d, static_cast<std::int64_t>(result)});
}

std::vector<std::pair<int, std::int64_t>> Store::DayCounts(int day) {
    std::vector<std::pair<int, std::int64_t>> out;
    for (const Row& row :
         db_.Query("SELECT result, n FROM daily_counts WHERE day = $1", {static_cast<std::int64_t>(day)}))
        out.emplace_back(static_cast<int>(AsInt(row[0])), AsInt(row[1]));
    return out;
}

}  // namespace zs
