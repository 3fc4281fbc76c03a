#include <algorithm>
#include <limits>

#include "daily_time.h"
#include "routes.h"
#include "rules/daily.h"
#include "rules/draw.h"

namespace zs {
namespace {

constexpr std::int64_t MOST = std::numeric_limits<std::int64_t>::max();

bool IsIdempotencyKey(const std::string& key) {
    return key.size() >= 8 && key.size() <= 64 && std::all_of(key.begin(), key.end(), [](char ch) {
               return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-' ||
                      ch == '_';
           });
}

// The highest total a report may bring: the best so far and what the games that fit in the
// time since could earn at the most, without overflowing.
std::int64_t Limit(std::int64_t best, std::int64_t since, std::int64_t now, int minGameSeconds) {
    const std::int64_t games = 1 + std::max<std::int64_t>(0, now - since) / std::max(1, minGameSeconds);
    const std::int64_t perGame = rules::MaxGameScore();
    if (games > (MOST - best) / perGame) return MOST;
    return best + games * perGame;
}

nlohmann::json StandingJson(const Standing& s) {
    return {{"rank", s.rank}, {"player_id", s.player}, {"handle", s.handle}, {"score", s.score}};
}

std::optional<int> IntParam(const Context& c, const std::string& name, int fallback, int lowest, int highest) {
    const std::string text = c.Param(name);
    if (text.empty()) return fallback;
    if (text.size() > 4 || !std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        return std::nullopt;
    const int n = std::stoi(text);
    if (n < lowest || n > highest) return std::nullopt;
    return n;
}

}  // namespace

Response ReportScore(Context& c, const std::string& board, const nlohmann::json& body) {
    const auto score = body.find("score");
    const auto key = body.find("idempotency_key");
    if (score == body.end() || !score->is_number_integer() ||
        (score->is_number_unsigned() && score->get<std::uint64_t>() > static_cast<std::uint64_t>(MOST)))
        return Error(400, "bad_request", "The body needs \"score\", an integer in the signed 64-bit range.");
    if (key == body.end() || !key->is_string() || !IsIdempotencyKey(key->get<std::string>()))
        return Error(400, "bad_request", "The body needs \"idempotency_key\": 8 to 64 letters, digits, '-' or '_'.");
    const std::int64_t value = score->get<std::int64_t>();
    const std::string idem = key->get<std::string>();
    const std::string& player = c.player->id;
    const std::int64_t now = c.Seconds();

    const std::string answer = c.store.Transaction([&]() -> std::string {
        c.store.LockPlayer(player);
        if (const auto stored = c.store.Report(player, idem)) {
            if (stored->score != value)
                throw Refused{Error(409, "idempotency_conflict", "That idempotency key was used for another score.")};
            return stored->answer;
        }
        const auto total = c.store.TotalOf(board, player);
        const std::int64_t best = total ? total->score : 0;
        nlohmann::json out = {{"accepted", value > best}, {"score", value}, {"best", std::max(best, value)}};
        if (value > best) {
            const std::int64_t limit =
                Limit(best, total ? total->reported : c.config.playSince, now, c.config.minGameSeconds);
            if (value > limit)
                throw Refused{Error(422, "score_implausible", "No play since the last report could reach that score.",
                                    {{"best", best}, {"limit", limit}})};
            c.store.SetTotal(board, player, value, now);
            std::vector<BestChange> changes;
            for (const char* span : {"all", "day", "week"})
                if (auto change = c.store.RaiseBest(board, SpanOf(span, c.now), player, value))
                    changes.push_back(*change);
            c.store.ApplyCounts(board, changes);
        }
        const std::string text = out.dump();
        c.store.InsertReport(player, idem, board, value, text, now);
        return text;
    });
    return {200, "application/json", answer, {}};
}

Response ShowLeaderboard(Context& c, const std::string& board) {
    const Span span = SpanOf(c.Param("span"), c.now);
    if (span.name.empty()) return Error(400, "bad_request", "\"span\" is all, day or week.");
    const auto top = IntParam(c, "top", 10, 1, 100);
    const auto around = IntParam(c, "around", 2, 0, 10);
    if (!top || !around) return Error(400, "bad_request", "\"top\" is 1 to 100 and \"around\" 0 to 10.");

    const Store::Board view = c.store.Leaderboard(board, span, c.player ? c.player->id : std::string(), *top, *around);
    nlohmann::json out = {
        {"leaderboard", board},
        {"span", span.name},
        {"start", span.name == "all" ? nlohmann::json(nullptr)
                                     : nlohmann::json(rules::daily::FormatDay(static_cast<int>(span.start)))},
        {"players", view.players},
        {"top", nlohmann::json::array()},
        {"me", view.me ? StandingJson(*view.me) : nlohmann::json(nullptr)},
        {"around", nlohmann::json::array()}};
    for (const Standing& s : view.top) out["top"].push_back(StandingJson(s));
    for (const Standing& s : view.around) out["around"].push_back(StandingJson(s));
    return Json(200, out);
}

}  // namespace zs
