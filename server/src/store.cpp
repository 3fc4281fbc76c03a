/*
 * Reads and writes players, score reports, totals, leaderboards and daily results as SQL over the
 * one connection a Store is given. A new score goes through RaiseBest for a span, and the
 * BestChange it returns has to reach ApplyCounts in the same transaction, or rank_counts no longer
 * agrees with bests. Leaderboard then takes ranks from those counts instead of counting the rows
 * of bests. The methods that write in several steps open no transaction themselves: the caller
 * wraps them in Transaction, which runs the whole work again on a retry.
 */
#include "store.h"

#include <algorithm>
#include <random>
#include <tuple>

#include "ranks.h"

namespace zs {
namespace {

// The slots a bucket's count is spread over (see the schema).
constexpr unsigned RANK_SLOTS = 8;

// The players above the score `x` (an SQL expression): at each level, the siblings of its bucket
// above it under the same parent (ranks::Between), each a range of rank_counts' primary key.
std::string AboveSql(const std::string& x) {
    // The levels add up without overlap: each one covers the scores beyond the part the finer
    // level already counted. The sum leaves out scores equal to `x`, so 1 + sum gives tied players
    // the same rank.
    std::string text;
    for (int level = 0; level < ranks::LEVELS; ++level) {
        const std::string shift = std::to_string(ranks::Shift(level));
        if (level) text += " + ";
        text +=
            "(SELECT COALESCE(SUM(n), 0) FROM rank_counts WHERE board = $1 AND span = $2 AND start = $3 AND shift = " +
            shift + " AND bucket > (" + x + " >> " + shift + ")";
        // The upper bound keeps a level inside its parent bucket. With shifts 0 and 10 and 10 bits
        // a level, score 1500 has parent 1, so level 0 counts buckets 1501 to (1 << 10) | 1023 =
        // 2047, and level 1 goes on from bucket 2, which starts at score 2048. The last level has
        // no parent and stays open above.
        if (level < ranks::LEVELS - 1)
            text += " AND bucket <= (((" + x + " >> " + std::to_string(ranks::Shift(level + 1)) + ") << " +
                    std::to_string(ranks::BITS) + ") | " + std::to_string((1 << ranks::BITS) - 1) + ")";
        text += ")";
    }
    return text;
}

// $1 board, $2 span, $3 start, $4 the player, $5 the top's length, $6 how many around.
// Rows: part (0 top, 1 the player, 2 around), player, handle, score, rank (0 in the top: counted
// there by place), players in the table. The neighbours are index ranges from the player's
// (score, id), the bound a scalar subquery so each is read in the index's order and stops at $6.
// Every table is reached by index lookups only (the handle too, rather than a join), so the one
// generic plan PostgreSQL keeps for it is as good as a plan made for each request's values.
const std::string& LeaderboardSql() {
    // Built once, since the text depends on constants alone and the request's values come in as
    // parameters. Without a row for the player `me` is empty, its score is NULL in both
    // comparisons, and `up` and `down` give no rows either. `up` sorts ascending so that its limit
    // keeps the nearest players above, not the best ones; the caller puts the list back in order.
    static const std::string sql =
        "WITH me AS (SELECT score FROM bests WHERE board = $1 AND span = $2 AND start = $3 AND player = $4), "
        "top_rows AS (SELECT player, score FROM bests WHERE board = $1 AND span = $2 AND start = $3 "
        "ORDER BY score DESC, player DESC LIMIT $5), "
        "up AS (SELECT player, score FROM bests WHERE board = $1 AND span = $2 AND start = $3 "
        "AND (score, player) > ((SELECT score FROM me), $4) ORDER BY score ASC, player ASC LIMIT $6), "
        "down AS (SELECT player, score FROM bests WHERE board = $1 AND span = $2 AND start = $3 "
        "AND (score, player) < ((SELECT score FROM me), $4) ORDER BY score DESC, player DESC LIMIT $6), "
        "listed (part, player, score) AS (SELECT 0, player, score FROM top_rows UNION ALL SELECT 1, $4, score FROM me "
        "UNION ALL SELECT 2, player, score FROM up UNION ALL SELECT 2, player, score FROM down) "
        "SELECT l.part, l.player, (SELECT handle FROM players WHERE id = l.player), l.score, "
        "CASE WHEN l.part = 0 THEN 0 ELSE 1 + " +
        AboveSql("l.score") +
        " END, (SELECT COALESCE(SUM(n), 0) FROM rank_counts WHERE board = $1 AND span = $2 AND start = $3 AND shift "
        "= " +
        std::to_string(ranks::Shift(ranks::LEVELS - 1)) + ") FROM listed l";
    return sql;
}

// The order of a list: the higher score first, equal scores the higher id first.
bool Before(const Standing& a, const Standing& b) { return std::tie(a.score, a.player) > std::tie(b.score, b.player); }

}  // namespace

// The row lock lasts until the transaction ends, so this has to run inside one and before the
// reads it is meant to protect. An id without a row locks nothing.
void Store::LockPlayer(const std::string& id) {
    if (db_.Kind() == Dialect::PostgreSQL) db_.Query("SELECT id FROM players WHERE id = $1 FOR UPDATE", {id});
}

bool Store::InsertPlayer(const Player& player, const std::string& tokenHash) {
    // The key makes handles that differ only in case collide: "Owl" and "OWL" are both stored
    // under "OWL". The lambda takes unsigned char because toupper is undefined for negative
    // values.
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

// Compares with handle_key as stored, so the caller passes the upper-cased form that InsertPlayer
// writes, not the handle as typed.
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

// The answer comes back as the text first stored, so a repeat of the same key can be answered with
// the same body.
std::optional<Store::StoredReport> Store::Report(const std::string& player, const std::string& key) {
    const Rows rows = db_.Query("SELECT score, answer FROM reports WHERE player = $1 AND idem = $2", {player, key});
    if (rows.empty()) return std::nullopt;
    return StoredReport{AsInt(rows[0][0]), *rows[0][1]};
}

// Unlike InsertPlayer, this lets a ConstraintViolation through, and inside Transaction that rolls
// back the rest of the work with it.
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

// Replaces the stored score and time, it does not add to them: a caller that accumulates reads
// TotalOf first, under the same player lock.
void Store::SetTotal(const std::string& board, const std::string& player, std::int64_t score, std::int64_t at) {
    db_.Query(
        "INSERT INTO totals (board, player, score, reported) VALUES ($1, $2, $3, $4) "
        "ON CONFLICT (board, player) DO UPDATE SET score = excluded.score, reported = excluded.reported",
        {board, player, score, at});
}

// The read and the write are two statements, so the player has to be locked. Two unlocked raises
// from 10 would both report 10 as the score before, and ApplyCounts would take the player out of
// that bucket twice. An equal or lower score writes nothing and returns nullopt. Scores must not
// be negative, as -1 stands for no score before.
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

// A first score adds one at each level, so the counts of any one level sum to the number of
// players. A raise moves the player only where the bucket changes: with shifts 0 and 10, going
// from 1500 to 1600 takes one from bucket 1500 and adds one to 1600, while bucket 1 above them
// stays as it is.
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
    // One slot serves the whole call, so concurrent writers to a busy bucket mostly update
    // different rows, and those that pick the same slot still take their rows in the sorted order.
    // The slot that loses one need not be the slot that gained it, so a single n can fall below
    // zero; only the sum over the slots has a meaning.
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

Store::Board Store::Leaderboard(const std::string& board, const Span& span, const std::string& player, int top,
                                int around) {
    Board out;
    for (const Row& row :
         db_.Query(LeaderboardSql(), {board, span.name, span.start, player, static_cast<std::int64_t>(top),
                                      static_cast<std::int64_t>(around)})) {
        const Standing s{AsInt(row[4]), *row[1], *row[2], AsInt(row[3])};
        // Each row repeats the table's size, so it is known only when some row comes back; an
        // empty table leaves 0.
        out.players = AsInt(row[5]);
        const std::int64_t part = AsInt(row[0]);
        if (part == 0) out.top.push_back(s);
        if (part == 1) out.me = s;
        // The player's own row goes into `around` as well as `me`, and sorting then places it
        // between its neighbours.
        if (part >= 1) out.around.push_back(s);
    }
    std::sort(out.top.begin(), out.top.end(), Before);
    // Scores 90, 80, 80, 70 get ranks 1, 2, 2, 4, the same numbers the SQL gives by counting the
    // players above.
    for (std::size_t i = 0; i < out.top.size(); ++i)  // ties share the rank of the first of them
        out.top[i].rank =
            i > 0 && out.top[i].score == out.top[i - 1].score ? out.top[i - 1].rank : static_cast<std::int64_t>(i) + 1;
    std::sort(out.around.begin(), out.around.end(), Before);
    return out;
}

// The bounds are exclusive: a `dayBefore` of 100 removes day 99 and keeps day 100. The span "all"
// is never matched. Both tables are cut by the same condition so that the counts go together with
// the bests they count.
void Store::PruneSpans(const std::string& board, std::int64_t dayBefore, std::int64_t weekBefore) {
    for (const char* table : {"bests", "rank_counts"})
        for (const auto& [span, before] :
             {std::pair<const char*, std::int64_t>{"day", dayBefore}, {"week", weekBefore}})
            db_.Query(std::string("DELETE FROM ") + table + " WHERE board = $1 AND span = $2 AND start < $3",
                      {board, std::string(span), before});
}

std::optional<Store::DayResult> Store::DayResultOf(int day, const std::string& player) {
    const Rows rows = db_.Query("SELECT result, moves FROM daily_results WHERE day = $1 AND player = $2",
                                {static_cast<std::int64_t>(day), player});
    if (rows.empty()) return std::nullopt;
    return DayResult{static_cast<int>(AsInt(rows[0][0])), *rows[0][1]};
}

// The result goes in first, so if that insert throws, the day's count has not moved. Both
// statements belong in one transaction, as DayCounts reads only the counter.
void Store::InsertDayResult(int day, const std::string& player, int result, const std::string& moves, std::int64_t at) {
    const auto d = static_cast<std::int64_t>(day);
    db_.Query("INSERT INTO daily_results (day, player, result, moves, at) VALUES ($1, $2, $3, $4, $5)",
              {d, player, static_cast<std::int64_t>(result), moves, at});
    db_.Query(
        "INSERT INTO daily_counts (day, result, n) VALUES ($1, $2, 1) "
        "ON CONFLICT (day, result) DO UPDATE SET n = daily_counts.n + 1",
        {d, static_cast<std::int64_t>(result)});
}

// A result nobody had on the day has no row and is missing here rather than 0, and the rows come
// in no set order.
std::vector<std::pair<int, std::int64_t>> Store::DayCounts(int day) {
    std::vector<std::pair<int, std::int64_t>> out;
    for (const Row& row :
         db_.Query("SELECT result, n FROM daily_counts WHERE day = $1", {static_cast<std::int64_t>(day)}))
        out.emplace_back(static_cast<int>(AsInt(row[0])), AsInt(row[1]));
    return out;
}

}  // namespace zs
