#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "database.h"

// Every query of the service, each a prepared statement, over one connection.
namespace zs {

struct Player {
    std::string id;
    std::string handle;
    std::int64_t created = 0;
};

struct Standing {
    std::int64_t rank = 0;
    std::string player;
    std::string handle;
    std::int64_t score = 0;
};

// A leaderboard's span: "all" (start 0), "day" (its day number) or "week" (the day number of its Monday).
struct Span {
    std::string name;
    std::int64_t start = 0;
};

// A score's change in one span: the player's best before (-1: none) and after.
struct BestChange {
    Span span;
    std::int64_t before = 0;
    std::int64_t after = 0;
};

class Store {
public:
    explicit Store(Database& db) : db_(db) {}

    Database& Db() { return db_; }

    // Runs `work` in a write transaction, again when two transactions crossed (PostgreSQL).
    template <class Work>
    auto Transaction(Work&& work) {
        for (int attempt = 1;; ++attempt) {
            db_.Begin();
            try {
                auto result = work();
                db_.Commit();
                return result;
            } catch (const RetryTransaction&) {
                db_.Rollback();
                if (attempt == 5) throw;
            } catch (...) {
                db_.Rollback();
                throw;
            }
        }
    }
    // Holds other writers of this player off until the transaction ends (SQLite's write lock already does).
    void LockPlayer(const std::string& id);

    // Players.
    bool InsertPlayer(const Player& player, const std::string& tokenHash);  // false: id, token or handle taken
    std::optional<Player> PlayerByTokenHash(const std::string& tokenHash);
    std::optional<std::string> HandleOwner(const std::string& handleKey);
    bool SetHandle(const std::string& id, const std::string& handle, const std::string& handleKey);  // false: taken

    // Score reports.
    struct StoredReport {
        std::int64_t score = 0;
        std::string answer;
    };
    std::optional<StoredReport> Report(const std::string& player, const std::string& key);
    void InsertReport(const std::string& player, const std::string& key, const std::string& board, std::int64_t score,
                      const std::string& answer, std::int64_t at);
    struct Total {
        std::int64_t score = 0;
        std::int64_t reported = 0;
    };
    std::optional<Total> TotalOf(const std::string& board, const std::string& player);
    void SetTotal(const std::string& board, const std::string& player, std::int64_t score, std::int64_t at);
    // Raises the player's best in the span to `score` if higher, keeping the rank counts; the change made.
    std::optional<BestChange> RaiseBest(const std::string& board, const Span& span, const std::string& player,
                                        std::int64_t score);
    // Applies the count changes of several raises in one order, so two writers never wait on each other in a circle.
    void ApplyCounts(const std::string& board, const std::vector<BestChange>& changes);

    // Leaderboards.
    std::optional<std::int64_t> BestOf(const std::string& board, const Span& span, const std::string& player);
    struct Board {
        std::int64_t players = 0;
        std::vector<Standing> top;
        std::optional<Standing> me;
        std::vector<Standing> around;  // the player and up to `around` listed before and after, in order
    };
    // The table's size, its top, the player's standing (none for "" or without a score) and the
    // players around it, ranked, in one statement: one round trip to the database.
    Board Leaderboard(const std::string& board, const Span& span, const std::string& player, int top, int around);

    // Removes the day spans that began before `dayBefore` and the week spans before `weekBefore`:
    // their bests and rank counts.
    void PruneSpans(const std::string& board, std::int64_t dayBefore, std::int64_t weekBefore);

    // Daily results.
    struct DayResult {
        int result = 0;
        std::string moves;
    };
    std::optional<DayResult> DayResultOf(int day, const std::string& player);
    void InsertDayResult(int day, const std::string& player, int result, const std::string& moves, std::int64_t at);
    // Players per result on the day.
    std::vector<std::pair<int, std::int64_t>> DayCounts(int day);

private:
    Database& db_;
};

}  // namespace zs
