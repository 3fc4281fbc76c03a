/*
 * Takes in a player's result for a day and shows how that day went for everyone. SubmitDay checks
 * the date and body, deals the board again from the date, replays the moves and stores the result
 * only if the replay reaches the claimed one. Both replies are built from the store's pairs of
 * result and player count, which Distribution folds into groups and Place turns into a rank. A
 * result is the number of guesses of a win, or negative for a loss.
 */
#include "daily_time.h"
#include "replay.h"
#include "routes.h"
#include "rules/daily.h"
#include "rules/daily_deal.h"

namespace zs {
namespace {

// A result may come in late (played offline), up to this many days.
constexpr int LATEST_DAYS = 7;
// Bounds the work of a replay and the size of the stored text.
constexpr std::size_t MOST_MOVES = 64;

// Better: won in fewer guesses; any win beats a loss.
bool Better(int a, int b) { return a > 0 && (b < 0 || a < b); }

// Every group starts at 0, so the reply has all five keys even on an empty day. Three players with
// 4 guesses and two with 6 give "4+" a 5. The total goes out through players, whose old value is
// overwritten.
nlohmann::json Distribution(const std::vector<std::pair<int, std::int64_t>>& counts, std::int64_t& players) {
    nlohmann::json d = {{"1", 0}, {"2", 0}, {"3", 0}, {"4+", 0}, {"lost", 0}};
    players = 0;
    for (const auto& [result, n] : counts) {
        const std::string key = result < 0 ? "lost" : result >= 4 ? "4+" : std::to_string(result);
        d[key] = d[key].get<std::int64_t>() + n;
        players += n;
    }
    return d;
}

// One plus the number of players who did strictly better, so equals share a place. With three wins
// in 2, four wins in 3 and five losses, a win in 3 is placed 4th and every loss 8th.
std::int64_t Place(const std::vector<std::pair<int, std::int64_t>>& counts, int result) {
    std::int64_t place = 1;
    for (const auto& [other, n] : counts)
        if (Better(other, result)) place += n;
    return place;
}

// One malformed entry rejects the whole list, so the moves replayed are exactly those sent.
std::optional<std::vector<Move>> ReadMoves(const nlohmann::json& moves) {
    if (!moves.is_array() || moves.size() > MOST_MOVES) return std::nullopt;
    std::vector<Move> out;
    for (const auto& m : moves) {
        if (!m.is_object() || m.size() != 1) return std::nullopt;
        // Types are tested before get, which throws on a mismatch, and the bonus range is tested
        // at 64 bits before narrowing to int.
        if (const auto g = m.find("guess"); g != m.end() && g->is_string() && g->get<std::string>().size() <= 16)
            out.emplace_back(GuessMove{g->get<std::string>()});
        else if (const auto b = m.find("bonus"); b != m.end() && b->is_number_integer() &&
                                                 b->get<std::int64_t>() >= -1 && b->get<std::int64_t>() < 100000)
            out.emplace_back(BonusMove{b->get<int>()});
        else
            return std::nullopt;
    }
    return out;
}

Response DayAnswer(Context& c, const std::string& date, int day, int result,
                   const std::vector<rules::daily::Mark>& marks) {
    // Read after SubmitDay's transaction, so the counts and the place take in the result just
    // stored.
    const auto counts = c.store.DayCounts(day);
    std::int64_t players = 0;
    nlohmann::json out = {{"date", date}, {"result", result}, {"marks", nlohmann::json::array()}};
    for (const rules::daily::Mark& m : marks) out["marks"].push_back({{"likeness", m.likeness}, {"length", m.length}});
    out["distribution"] = Distribution(counts, players);
    out["players"] = players;
    out["place"] = Place(counts, result);
    return Json(200, out);
}

}  // namespace

Response SubmitDay(Context& c, const std::string& date, const nlohmann::json& body) {
    const std::optional<int> day = rules::daily::ParseDay(date);
    if (!day) return Error(400, "bad_date", "The date is not a real YYYY-MM-DD day.");
    const int today = Today(c.now);
    if (*day > today) return Error(422, "date_in_future", "That day has not begun yet (UTC).");
    // If today is day 100, days 93 to 100 are accepted.
    if (*day < today - LATEST_DAYS) return Error(422, "date_too_old", "Results are taken for 7 days after the day.");
    const auto movesField = body.find("moves");
    const auto resultField = body.find("result");
    const std::optional<std::vector<Move>> moves = movesField == body.end() ? std::nullopt : ReadMoves(*movesField);
    if (!moves || resultField == body.end() || !resultField->is_number_integer())
        return Error(400, "bad_request",
                     "The body needs \"moves\" (at most 64 of {\"guess\": word} or {\"bonus\": cell}) and an "
                     "integer \"result\".");
    // Kept at 64 bits for the comparison below: a claim of 4294967297 must not shrink to 1 and
    // match.
    const std::int64_t claimed = resultField->get<std::int64_t>();

    // The deal depends on the configured words as well as the date, so moves replay correctly only
    // against the list they were played with.
    const rules::daily::DayDeal deal = rules::daily::Deal(c.config.words.words, c.config.words.counts, date);
    if (!deal.draw.filled) return Error(503, "unavailable", "The day's board cannot be dealt from this word list.");
    const Replayed replayed = Replay(deal, *moves);
    if (!replayed.valid)
        return Error(422, "replay_invalid", "Move " + std::to_string(replayed.badMove) + ": " + replayed.reason + ".",
                     {{"move", replayed.badMove}});
    if (replayed.result != claimed)
        return Error(422, "replay_mismatch", "The moves do not reach the claimed result.",
                     {{"replayed", replayed.result}});

    // The compact dump serves as the identity of a submission: spacing in the request does not
    // matter, but any different move does.
    const std::string text = movesField->dump();
    // Needs a signed-in player: unlike ShowDay, nothing here tests for a missing one.
    const std::string& player = c.player->id;
    c.store.Transaction([&] {
        // Locked before the lookup; otherwise two submissions at once could both find nothing
        // stored and both insert.
        c.store.LockPlayer(player);
        if (const auto stored = c.store.DayResultOf(*day, player)) {
            if (stored->moves != text || stored->result != replayed.result)
                throw Refused{Error(409, "already_submitted", "That day already has a result of yours.",
                                    {{"result", stored->result}})};
            // Sending the same moves again is no error: nothing is written and the usual answer
            // follows, so a client can retry after a lost reply.
            return 0;
        }
        c.store.InsertDayResult(*day, player, replayed.result, text, c.Seconds());
        return 0;
    });
    return DayAnswer(c, date, *day, replayed.result, replayed.marks);
}

Response ShowDay(Context& c, const std::string& date) {
    const std::optional<int> day = rules::daily::ParseDay(date);
    if (!day) return Error(400, "bad_date", "The date is not a real YYYY-MM-DD day.");
    const auto counts = c.store.DayCounts(*day);
    std::int64_t players = 0;
    nlohmann::json out = {{"date", date}};
    out["distribution"] = Distribution(counts, players);
    out["players"] = players;
    // Stays null for a visitor who is not signed in or has no result that day.
    out["me"] = nullptr;
    if (c.player)
        if (const auto mine = c.store.DayResultOf(*day, c.player->id))
            out["me"] = {{"result", mine->result}, {"place", Place(counts, mine->result)}};
    return Json(200, out);
}

}  // namespace zs
