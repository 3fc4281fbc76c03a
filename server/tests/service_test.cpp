// The service's API against a real database, SQLite and PostgreSQL alike, with a clock of the test's own.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "rules/daily.h"
#include "rules/daily_deal.h"
#include "rules/draw.h"
#include "service.h"
#include "store.h"
#include "test_database.h"

namespace zs {
namespace {

using nlohmann::json;

constexpr const char* BOARD = "CgkIzb7Kq1EQAhAB";
constexpr double MONDAY_NOON = 1798459200;  // 2026-12-28 12:00 UTC, a Monday
// Must stay the UTC date of MONDAY_NOON: tests use it both as today and as the start of the week.
// That week ends in 2027, so the span tests also cross a year's end.
constexpr const char* MONDAY = "2026-12-28";

const rules::WordList& Words() {
    // Read once, on first use, and shared by all tests. Binary mode hands the file's bytes to
    // ReadWordList unchanged.
    static const rules::WordList words = [] {
        std::ifstream in(ZB_WORDS, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return rules::ReadWordList(text.str());
    }();
    return words;
}

// The body is the parsed form of raw.body. For an answer that is not JSON it is a discarded value,
// so such tests look at raw instead.
struct Answer {
    int status = 0;
    json body;
    Response raw;
};

// Calls the service in process, without a network, and runs each test once per database kind.
// Tests move time by adding to now_, and look past the API into the tables through Count and
// Snapshot.
class Api : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // The skip comes before the database is made, and a skip in SetUp keeps the test's body
        // from running.
        if (GetParam() == "postgres" && !test::HavePostgres())
            GTEST_SKIP() << "no PostgreSQL (server/test.sh starts one)";
        db_ = std::make_unique<test::TestDatabase>(GetParam());
        Remake({});
    }
    // A service with these settings over the same database, as another process would be.
    void Remake(const std::function<void(Config&)>& adjust) {
        Config config;
        config.words = Words();
        config.logRequests = false;
        config.allowOrigins = {"https://zorbatin.example"};
        // Budgets high enough that the other tests do not run into them; the rate limit test sets
        // its own.
        config.perAddress = {1000, 1000};
        config.perToken = {1000, 1000};
        config.signUps = {1000, 1000};
        // The clock is read through the fixture at each call, so a change to now_ takes effect
        // without a new service.
        config.now = [this] { return now_; };
        // Applied last, so that a test can override any of the settings above.
        if (adjust) adjust(config);
        // Replacing the service drops what the old one held in memory, such as its rate buckets,
        // while the rows in db_ stay.
        service_ = std::make_unique<Service>(config, [this]() -> Database& { return db_->Db(); });
    }

    Answer Call(const std::string& method, const std::string& target, const std::string& body = "",
                const std::string& token = "", std::map<std::string, std::string> headers = {}) {
        // Each call comes from the same address, so the calls of one test share one address
        // budget.
        Request r{method, target, std::move(headers), body, "127.0.0.1"};
        // Header names are lower case here, since the request is handed straight to the service. A
        // type the test has set is kept.
        if (!body.empty() && !r.headers.contains("content-type")) r.headers["content-type"] = "application/json";
        if (!token.empty()) r.headers["authorization"] = "Bearer " + token;
        Answer a;
        a.raw = service_->Handle(r);
        a.status = a.raw.status;
        // With exceptions turned off, text that is not JSON gives a discarded value instead of
        // ending the test.
        a.body = json::parse(a.raw.body, nullptr, false);
        return a;
    }
    struct Account {
        std::string id, handle, token;
    };
    Account SignUp() {
        const Answer a = Call("POST", "/v1/players");
        EXPECT_EQ(a.status, 201) << a.raw.body;
        return {a.body["player_id"], a.body["handle"], a.body["token"]};
    }
    Answer Report(const Account& who, std::int64_t score, const std::string& key) {
        return Call("POST", std::string("/v1/leaderboards/") + BOARD + "/scores",
                    json{{"score", score}, {"idempotency_key", key}}.dump(), who.token);
    }
    // For queries that return a single number: only the first cell of the first row is read, so
    // there must be one.
    std::int64_t Count(const std::string& sql) { return AsInt(db_->Db().Query(sql)[0][0]); }
    // Everything a refused request must leave as it was.
    std::string Snapshot() {
        std::string out;
        for (const char* table :
             {"players", "totals", "reports", "bests", "rank_counts", "daily_results", "daily_counts"})
            for (const Row& row : db_->Db().Query(std::string("SELECT * FROM ") + table + " ORDER BY 1, 2")) {
                for (const auto& cell : row) out += cell.value_or("NULL") + "|";
                out += "\n";
            }
        return out;
    }

    double now_ = MONDAY_NOON;
    std::unique_ptr<test::TestDatabase> db_;
    // Declared after db_ and now_, so it is destroyed first: its callbacks reach both through the
    // fixture.
    std::unique_ptr<Service> service_;
};

TEST_P(Api, SignInGivesAHandleAndATokenOfWhichOnlyTheHashIsKept) {
    const Account a = SignUp();
    EXPECT_EQ(a.id.size(), 16u);
    EXPECT_TRUE(IsTokenShape(a.token)) << a.token;
    // The prefix is 9 characters long, which leaves 4 that differ between players.
    EXPECT_TRUE(a.handle.starts_with("TERMINAL-") && a.handle.size() == 13) << a.handle;
    EXPECT_EQ(Count("SELECT COUNT(*) FROM players WHERE token_hash = '" + Sha256Hex(a.token) + "'"), 1);
    // Searches the text of all the tables in Snapshot, so a token kept in an unexpected column
    // would be found too.
    EXPECT_EQ(Snapshot().find(a.token), std::string::npos) << "the token itself is stored";
    const Answer me = Call("GET", "/v1/players/me", "", a.token);
    EXPECT_EQ(me.status, 200);
    EXPECT_EQ(me.body["player_id"], a.id);
    EXPECT_EQ(me.body["created"], "2026-12-28T12:00:00Z");
    EXPECT_NE(SignUp().handle, a.handle);
}

TEST_P(Api, WrongTokensAreRefusedAndChangeNothing) {
    const Account a = SignUp();
    // A token of the right shape that differs in its first character, so it passes the shape check
    // and must fail the lookup.
    std::string other = a.token;
    other[0] = other[0] == 'a' ? 'b' : 'a';
    const std::string before = Snapshot();
    // No header, no token, another scheme, an unknown token, one of 63 characters and one of 65,
    // the scheme in lower case, and 64 characters that are not hex.
    for (const std::string& header : std::vector<std::string>{
             "", "Bearer", "Bearer ", "Basic " + a.token, "Bearer " + other, "Bearer " + a.token.substr(1),
             "Bearer " + a.token + "0", "bearer " + a.token, "Bearer " + std::string(64, 'G')}) {
        SCOPED_TRACE(header);
        std::map<std::string, std::string> h;
        if (!header.empty()) h["authorization"] = header;
        // The bodies are well formed, so a 401 comes from the token and not from a complaint about
        // the body.
        for (const auto& [method, target, body] : std::vector<std::tuple<std::string, std::string, std::string>>{
                 {"GET", "/v1/players/me", ""},
                 {"PUT", "/v1/players/me/handle", R"({"handle":"MALLORY"})"},
                 {"POST", std::string("/v1/leaderboards/") + BOARD + "/scores",
                  R"({"score":5,"idempotency_key":"k1234567"})"},
                 {"POST", std::string("/v1/daily/") + MONDAY + "/result", R"({"moves":[],"result":-1})"}}) {
            const Answer r = Call(method, target, body, "", h);
            EXPECT_EQ(r.status, 401) << target;
            EXPECT_EQ(r.body["error"], "unauthorized");
        }
    }
    // An optional token that is there must be right.
    EXPECT_EQ(Call("GET", std::string("/v1/leaderboards/") + BOARD, "", other).status, 401);
    EXPECT_EQ(Snapshot(), before);
}

TEST_P(Api, HandlesFollowTheRuleAreUniqueWithoutRegardToCaseAndRefusalsSayWhy) {
    const Account a = SignUp();
    const Account b = SignUp();
    // Takes the handle that the last case below asks for in upper case.
    ASSERT_EQ(Call("PUT", "/v1/players/me/handle", R"({"handle":"Night_Owl-7"})", b.token).status, 200);
    // The cases run in order on one player: "owl" is a change of case only because "OWL" was
    // accepted just before. The accepted lengths 3 and 16 are the edges, with 2 and 17 refused on
    // either side. The string with a null byte is given its length, 5, since it would otherwise
    // end at the null.
    const struct {
        std::string handle;
        int status;
        std::string error, reason;
    } cases[] = {
        {"OWL", 200, "", ""},
        {"owl", 200, "", ""},  // the player's own handle, in another case
        {"abcdefghijklmnop", 200, "", ""},
        {"ab", 400, "handle_invalid", "too_short"},
        {"abcdefghijklmnopq", 400, "handle_invalid", "too_long"},
        {"two words", 400, "handle_invalid", "bad_character"},
        {"tab\there", 400, "handle_invalid", "bad_character"},
        {"bell\x07", 400, "handle_invalid", "bad_character"},
        {std::string("nul\0x", 5), 400, "handle_invalid", "bad_character"},
        {"abc\u202e", 400, "handle_invalid", "bad_character"},  // right-to-left override
        {"\u200fabc", 400, "handle_invalid", "bad_character"},  // right-to-left mark
        {"\u05e9\u05dc\u05d5\u05dd", 400, "handle_invalid", "bad_character"},
        {"Caf\u00e9", 400, "handle_invalid", "bad_character"},
        {"NIGHT_OWL-7", 409, "handle_taken", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handle);
        const std::string before = Snapshot();
        const Answer r = Call("PUT", "/v1/players/me/handle", json{{"handle", c.handle}}.dump(), a.token);
        EXPECT_EQ(r.status, c.status) << r.raw.body;
        if (c.status == 200) {
            // Handles are compared without regard to case but must come back exactly as typed.
            EXPECT_EQ(Call("GET", "/v1/players/me", "", a.token).body["handle"], c.handle);
            continue;
        }
        EXPECT_EQ(r.body["error"], c.error);
        if (!c.reason.empty()) {
            EXPECT_EQ(r.body["reason"], c.reason);
        }
        EXPECT_FALSE(r.body["message"].get<std::string>().empty());
        EXPECT_EQ(Snapshot(), before);
    }
    // The field missing, of the wrong type, a body that is no object, and one cut short.
    for (const std::string& body : std::vector<std::string>{R"({})", R"({"handle":7})", R"([1])", R"({"handle":)"})
        EXPECT_EQ(Call("PUT", "/v1/players/me/handle", body, a.token).status, 400) << body;
}

TEST_P(Api, ARetriedReportCountsOnceAndAReportNeverLowersTheScore) {
    const Account a = SignUp();
    const Answer first = Report(a, 500, "report-0001");
    ASSERT_EQ(first.status, 200) << first.raw.body;
    EXPECT_EQ(first.body, (json{{"accepted", true}, {"score", 500}, {"best", 500}}));
    // Time moves on before the retry, so the same bytes must come back although the clock has
    // changed.
    now_ += 60;
    EXPECT_EQ(Report(a, 500, "report-0001").raw.body, first.raw.body);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM reports"), 1);

    const std::string before = Snapshot();
    // The same key with another score is no retry: it is refused, and the first report stands.
    const Answer conflict = Report(a, 600, "report-0001");
    EXPECT_EQ(conflict.status, 409);
    EXPECT_EQ(conflict.body["error"], "idempotency_conflict");
    EXPECT_EQ(Snapshot(), before);

    // A lower score is still a valid report. It is answered with 200 and accepted false, and it is
    // stored, so its own retry gets the same answer.
    const Answer lower = Report(a, 300, "report-0002");
    EXPECT_EQ(lower.status, 200);
    EXPECT_EQ(lower.body, (json{{"accepted", false}, {"score", 300}, {"best", 500}}));
    EXPECT_EQ(Report(a, 300, "report-0002").raw.body, lower.raw.body);
    EXPECT_EQ(Count("SELECT score FROM totals"), 500);
    EXPECT_EQ(Report(a, 900, "report-0003").body["best"], 900);
    // One row for each of the three keys: neither the retries nor the conflict added any.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM reports"), 3);
}

TEST_P(Api, AReportMayRaiseTheScoreOnlyByWhatTheGamesSinceTheLastCouldEarn) {
    const std::int64_t game = rules::MaxGameScore();
    // Play is taken to have begun at the clock's present second, so no time has passed in which
    // earlier games could have been earned.
    Remake([](Config& c) { c.playSince = static_cast<std::int64_t>(MONDAY_NOON); });
    const Account a = SignUp();
    // Right after sign-in, one game's worth at the most.
    const std::string before = Snapshot();
    // A single point over the limit, to pin the edge exactly; the score equal to the limit is
    // accepted below.
    const Answer forged = Report(a, game + 1, "forged-001");
    EXPECT_EQ(forged.status, 422);
    EXPECT_EQ(forged.body["error"], "score_implausible");
    EXPECT_EQ(forged.body["best"], 0);
    EXPECT_EQ(forged.body["limit"], game);
    EXPECT_EQ(Snapshot(), before);
    ASSERT_EQ(Report(a, game, "fair-0001").status, 200);
    // Forty seconds later: ten more four-second games, and the one in play.
    now_ += 40;
    // 40 / 4 = 10 games plus the one in play allow 11 more on top of the first. This asks for 12
    // more and is refused; the next line asks for exactly 11, which makes 12 games in total.
    EXPECT_EQ(Report(a, game + 12 * game, "forged-002").status, 422);
    EXPECT_EQ(Report(a, game + 11 * game, "fair-0002").status, 200);
    // The largest integer is a forged score too, without overflowing the check.
    const Answer huge = Report(a, std::numeric_limits<std::int64_t>::max(), "forged-003");
    EXPECT_EQ(huge.status, 422);
    EXPECT_EQ(huge.body["best"], 12 * game);
    // A fraction, a number in quotes, the largest 64-bit integer plus one, a missing key, a key of
    // 5 characters, a key with a space and a key that is no string. They get 400, not the 422 of a
    // well-formed but implausible score.
    for (const std::string& body : std::vector<std::string>{
             R"({"score":1.5,"idempotency_key":"abcdefgh"})", R"({"score":"10","idempotency_key":"abcdefgh"})",
             R"({"score":9223372036854775808,"idempotency_key":"abcdefgh"})", R"({"score":10})",
             R"({"score":10,"idempotency_key":"short"})", R"({"score":10,"idempotency_key":"has space!"})",
             R"({"score":10,"idempotency_key":7})"}) {
        SCOPED_TRACE(body);
        const Answer r = Call("POST", std::string("/v1/leaderboards/") + BOARD + "/scores", body, a.token);
        EXPECT_EQ(r.status, 400);
        EXPECT_EQ(r.body["error"], "bad_request");
    }
    EXPECT_EQ(
        Call("POST", "/v1/leaderboards/NOSUCHBOARD00000/scores", R"({"score":1,"idempotency_key":"abcdefgh"})", a.token)
            .status,
        404);
    // The total is still that of the last accepted report, whatever was refused after it.
    EXPECT_EQ(Count("SELECT score FROM totals"), 12 * game);
}

TEST_P(Api, RanksCountThePlayersAboveWithTiesSharingARank) {
    std::vector<Account> players;
    // Sorted, these are 1500, 900, 700, 700, 700, 100, with the ranks 1, 2, 3, 3, 3, 6: three
    // players tie, and the rank after them skips to 6.
    const std::int64_t scores[] = {700, 900, 700, 100, 1500, 700};
    for (std::size_t i = 0; i < std::size(scores); ++i) {
        players.push_back(SignUp());
        ASSERT_EQ(Report(players.back(), scores[i], "k-" + std::to_string(i) + "-abcdef").status, 200);
    }
    const Answer board =
        Call("GET", std::string("/v1/leaderboards/") + BOARD + "?top=4&around=1", "", players[3].token);
    ASSERT_EQ(board.status, 200) << board.raw.body;
    EXPECT_EQ(board.body["players"], 6);
    std::vector<std::pair<int, int>> top;
    for (const auto& s : board.body["top"]) top.emplace_back(s["rank"], s["score"]);
    // The list is cut after four rows, in the middle of the tie, and both tied players shown keep
    // rank 3.
    EXPECT_EQ(top, (std::vector<std::pair<int, int>>{{1, 1500}, {2, 900}, {3, 700}, {3, 700}}));
    EXPECT_EQ(board.body["me"]["rank"], 6);
    EXPECT_EQ(board.body["me"]["score"], 100);
    ASSERT_EQ(board.body["around"].size(), 2u);  // the one above, the caller, nobody below
    EXPECT_EQ(board.body["around"][0]["rank"], 3);
    EXPECT_EQ(board.body["around"][1]["player_id"], players[3].id);

    // A tied player's window is the slice of the whole table around them, ranks and all.
    const Answer all = Call("GET", std::string("/v1/leaderboards/") + BOARD + "?top=10");
    for (const Account& p : players) {
        const Answer r = Call("GET", std::string("/v1/leaderboards/") + BOARD + "?around=2", "", p.token);
        const auto& table = all.body["top"];
        // Finds the player's row in the full table. Ties must therefore come in the same order in
        // both answers, or the slices would not match.
        std::size_t at = 0;
        while (at < table.size() && table[at]["player_id"] != p.id) ++at;
        ASSERT_LT(at, table.size());
        // Up to two rows before and two after, clamped to the table; the end is exclusive. At row
        // 0 that is rows 0 to 2, at row 5 rows 3 to 5.
        const std::size_t from = at >= 2 ? at - 2 : 0, to = std::min(table.size(), at + 3);
        EXPECT_EQ(r.body["around"], json(std::vector<json>(table.begin() + static_cast<long>(from),
                                                           table.begin() + static_cast<long>(to))))
            << p.id;
    }
    EXPECT_TRUE(Call("GET", std::string("/v1/leaderboards/") + BOARD).body["me"].is_null());
    // An unknown span, and numbers just outside the limits, below zero or not written as plain
    // digits. They are refused, not clamped to the nearest allowed value.
    for (const std::string& query :
         std::vector<std::string>{"?span=year", "?top=0", "?top=101", "?around=11", "?top=-1", "?top=1e3"})
        EXPECT_EQ(Call("GET", std::string("/v1/leaderboards/") + BOARD + query).status, 400) << query;
}

// Scores on both sides of every level's bucket edges: the counted rank is the brute-force one.
TEST_P(Api, RankCountsAgreeWithCountingEveryPlayer) {
    // One below, on and one above each power. The zero that shift 0 yields is dropped, which
    // leaves 20 scores; the 9 added below bring in ties and the top of the integer range, 29
    // players in all.
    std::vector<std::int64_t> scores;
    for (int shift : {0, 10, 20, 30, 40, 50, 60})
        for (std::int64_t d : {-1, 0, 1})
            if (const std::int64_t s = (std::int64_t{1} << shift) + d; s > 0) scores.push_back(s);
    for (std::int64_t s : {std::int64_t{5}, std::int64_t{5}, std::int64_t{1023}, std::int64_t{2047}, std::int64_t{2048},
                           std::int64_t{3000000}, std::int64_t{3000000}, INT64_MAX - 1, INT64_MAX})
        scores.push_back(s);
    // The store is called directly, so scores this large do not meet the service's plausibility
    // check.
    Store store(db_->Db());
    std::vector<BestChange> changes;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        const std::string id = "p" + std::to_string(i);
        ASSERT_TRUE(store.InsertPlayer({id, id, 0}, "hash" + std::to_string(i)));
        // Each raise returns the change it made, and the changes are applied to the counts
        // afterwards in one batch. Skipping ApplyCounts would leave the ranks behind the bests.
        changes.push_back(*store.RaiseBest(BOARD, {"all", 0}, id, scores[i]));
    }
    store.ApplyCounts(BOARD, changes);
    // One raise across several edges at once.
    const auto raised = store.RaiseBest(BOARD, {"all", 0}, "p0", std::int64_t{1} << 45);
    store.ApplyCounts(BOARD, {*raised});
    scores[0] = std::int64_t{1} << 45;
    // The reference rank: one more than the number of strictly higher scores, so equal scores
    // share a rank.
    auto rank = [&](std::int64_t score) {
        return 1 + std::count_if(scores.begin(), scores.end(), [&](std::int64_t s) { return s > score; });
    };
    for (std::size_t i = 0; i < scores.size(); ++i) {
        const Store::Board view = store.Leaderboard(BOARD, {"all", 0}, "p" + std::to_string(i), 1, 3);
        ASSERT_TRUE(view.me) << scores[i];
        EXPECT_EQ(view.me->rank, rank(scores[i])) << scores[i];
        for (const Standing& s : view.around) EXPECT_EQ(s.rank, rank(s.score)) << s.player;
        EXPECT_EQ(view.players, static_cast<std::int64_t>(scores.size()));
    }
}

// Only the current day and week can be shown: older spans go after a report, a week of days and
// the last week kept; all time stays whole.
TEST_P(Api, OldDayAndWeekSpansAreRemovedAfterAReport) {
    const Account a = SignUp();
    const Account b = SignUp();
    ASSERT_EQ(Report(a, 800, "monday-a-1").status, 200);
    // Counts how many different days or weeks a table still holds, not how many rows.
    auto spans = [&](const std::string& table, const std::string& span) {
        return Count("SELECT COUNT(DISTINCT start) FROM " + table + " WHERE span = '" + span + "'");
    };
    // The clock now stands at 2027-01-06. The day 2026-12-28 is 9 days back and goes, leaving one
    // day; the weeks from 2026-12-28 and 2027-01-04 both stay.
    now_ += 9 * 86400;  // Wednesday of the next week: that Monday is more than a week back, its week the last one
    ASSERT_EQ(Report(b, 400, "wednesday-b-1").status, 200);
    for (const char* table : {"bests", "rank_counts"}) {
        EXPECT_EQ(spans(table, "day"), 1) << table;
        EXPECT_EQ(spans(table, "week"), 2) << table;
    }
    // Now 2027-01-13. The day 2027-01-06 is exactly 7 back and stays beside today, and the weeks
    // left start on 2027-01-04 and 2027-01-11.
    now_ += 7 * 86400;  // a week later: the first week goes too; the day a week back stays
    ASSERT_EQ(Report(b, 401, "wednesday-b-2").status, 200);
    for (const char* table : {"bests", "rank_counts"}) {
        EXPECT_EQ(spans(table, "day"), 2) << table;
        EXPECT_EQ(spans(table, "week"), 2) << table;
    }
    // This player reported only in the first week, so no weekly row is left, yet the all-time
    // board below still shows the 800.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM bests WHERE span = 'week' AND player = '" + a.id + "'"), 0);
    const Answer all = Call("GET", std::string("/v1/leaderboards/") + BOARD + "?span=all");
    EXPECT_EQ(all.body["players"], 2);
    EXPECT_EQ(all.body["top"][0]["score"], 800);
    // The earlier report of 400 belongs to the week before, so this week's board holds one player
    // with the latest score.
    const Answer week = Call("GET", std::string("/v1/leaderboards/") + BOARD + "?span=week", "", b.token);
    EXPECT_EQ(week.body["players"], 1);
    EXPECT_EQ(week.body["me"]["score"], 401);
}

TEST_P(Api, TodayAndThisWeekRankWhatWasReportedWithinThem) {
    const Account a = SignUp();
    const Account b = SignUp();
    ASSERT_EQ(Report(a, 800, "monday-a-1").status, 200);
    now_ += 86400;  // Tuesday
    ASSERT_EQ(Report(b, 400, "tuesday-b-1").status, 200);
    // Returns the span's start with the scores in board order; the start is null for all time,
    // which has none.
    auto scores = [&](const std::string& span) {
        const Answer r = Call("GET", std::string("/v1/leaderboards/") + BOARD + "?span=" + span);
        std::vector<int> out;
        for (const auto& s : r.body["top"]) out.push_back(s["score"]);
        return std::make_pair(r.body["start"], out);
    };
    EXPECT_EQ(scores("day"), std::make_pair(json("2026-12-29"), std::vector<int>{400}));
    EXPECT_EQ(scores("week"), std::make_pair(json(MONDAY), std::vector<int>{800, 400}));
    EXPECT_EQ(scores("all"), std::make_pair(json(nullptr), std::vector<int>{800, 400}));
    // The new week has a start although nobody has reported in it yet: the start comes from the
    // clock, not from stored rows.
    now_ += 6 * 86400;  // the next Monday
    EXPECT_EQ(scores("week"), std::make_pair(json("2027-01-04"), std::vector<int>{}));
    // Only the player who reports again enters the new week; the other's 800 remains in the
    // all-time list.
    ASSERT_EQ(Report(b, 500, "monday-b-2").status, 200);
    EXPECT_EQ(scores("week").second, std::vector<int>{500});
    EXPECT_EQ(scores("all").second, (std::vector<int>{800, 500}));
}

// The day's board as the game deals it, and plays that reach a result on it.
struct DayPlays {
    rules::daily::DayDeal deal;
    std::vector<std::string> wrong;
    // A cell that fires a bonus of the kind, or -1 when the day's board has none.
    int lifeCell = -1, dudCell = -1;
};
DayPlays PlaysOf(const std::string& date) {
    // The board is dealt by the game's own rules from the date, so the plays follow from it and no
    // words are written into the tests.
    DayPlays p{rules::daily::Deal(Words().words, Words().counts, date), {}, -1, -1};
    for (const std::string& w : p.deal.draw.candidates)
        if (w != p.deal.draw.password) p.wrong.push_back(w);
    // The first group of each kind is taken. The extra life is fired from its first cell and the
    // dud removal from its last, so both ends of a group are tried.
    for (const rules::PlannedGroup& g : p.deal.plan.groups) {
        if (g.bonus == rules::BonusKind::ExtraLife && p.lifeCell < 0) p.lifeCell = rules::BoardPlan::Cells(g)[0];
        if (g.bonus == rules::BonusKind::RemoveDud && p.dudCell < 0) p.dudCell = rules::BoardPlan::Cells(g).back();
    }
    return p;
}

json Moves(const std::vector<json>& moves) { return json(moves); }
// With the double braces the JSON library reads the pair as an object with one member, not as an
// array of two strings.
json G(const std::string& w) { return {{"guess", w}}; }
json B(int cell) { return {{"bonus", cell}}; }

TEST_P(Api, TheDaysResultIsReplayedOnTheDaysOwnBoard) {
    // A day whose board has both kinds of bonus pair, played on that day.
    std::string date;
    DayPlays p;
    // Walks back day by day from the Monday until a board has both kinds, and leaves p holding
    // that day's plays. The clock is then set to noon of that day, so its result is neither too
    // old nor in the future.
    for (int day = *rules::daily::ParseDay(MONDAY); date.empty(); --day) {
        p = PlaysOf(rules::daily::FormatDay(day));
        if (p.lifeCell >= 0 && p.dudCell >= 0) {
            date = rules::daily::FormatDay(day);
            now_ = day * 86400.0 + 43200;
        }
    }
    ASSERT_TRUE(p.deal.draw.filled);
    // The cases below index into the wrong words, so too few of them must stop the test here.
    ASSERT_GE(p.wrong.size(), 4u);
    const std::string& pw = p.deal.draw.password;
    const auto& w = p.wrong;
    // A result is the number of guesses a win took, or -1 for a game lost or not finished. A
    // player starts with three lives: three wrong guesses lose, and a repeated one costs a life
    // like any other. With the extra life, three wrong guesses and the password make a win in 4,
    // though five moves were sent.
    const struct {
        const char* name;
        json moves;
        int claimed;
        int status;
        std::string error;
        // Moves are counted from 0. After a dud removal and three wrong guesses the game is over,
        // so the password as the fifth move is refused at 4.
        int detail;  // the move refused, or the result replayed
    } cases[] = {
        {"won at once", Moves({G(pw)}), 1, 200, "", 0},
        {"won third", Moves({G(w[0]), G(w[1]), G(pw)}), 3, 200, "", 0},
        {"lost", Moves({G(w[0]), G(w[1]), G(w[2])}), -1, 200, "", 0},
        {"a repeat costs a life", Moves({G(w[0]), G(w[0]), G(w[0])}), -1, 200, "", 0},
        {"left in play", Moves({G(w[0])}), -1, 200, "", 0},
        {"an extra life gives a fourth guess", Moves({G(w[0]), B(p.lifeCell), G(w[1]), G(w[2]), G(pw)}), 4, 200, "", 0},
        {"a dud removal gives none", Moves({B(p.dudCell), G(w[0]), G(w[1]), G(w[2]), G(pw)}), 4, 422, "replay_invalid",
         4},
        {"claimed a win", Moves({G(w[0]), G(w[1]), G(w[2])}), 3, 422, "replay_mismatch", -1},
        {"claimed fewer guesses", Moves({G(w[0]), G(pw)}), 1, 422, "replay_mismatch", 2},
        {"a word not on the board", Moves({G("ZZZZZ")}), 1, 422, "replay_invalid", 0},
        {"the password in lower case", Moves({G(rules::Upper(pw) == pw ? std::string(pw.size(), 'q') : pw)}), 1, 422,
         "replay_invalid", 0},
        {"a cell that is no bonus", Moves({B(0), G(pw)}), 1, 422, "replay_invalid", 0},
        {"a cell off the board", Moves({B(250), G(pw)}), 1, 422, "replay_invalid", 0},
        {"a bonus fired twice", Moves({B(p.lifeCell), B(p.lifeCell), G(pw)}), 1, 422, "replay_invalid", 1},
        {"a move after the end", Moves({G(pw), G(w[0])}), 1, 422, "replay_invalid", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new player for each case, since a day takes only one result from each. The snapshot
        // comes after the sign-up, so it covers the submission alone.
        const Account a = SignUp();
        const std::string before = Snapshot();
        const Answer r = Call("POST", "/v1/daily/" + date + "/result",
                              json{{"moves", c.moves}, {"result", c.claimed}}.dump(), a.token);
        EXPECT_EQ(r.status, c.status) << r.raw.body;
        if (c.status == 200) {
            EXPECT_EQ(r.body["result"], c.claimed);
            // There is one mark for each guess; bonus moves get none.
            EXPECT_EQ(r.body["marks"].size(),
                      std::count_if(c.moves.begin(), c.moves.end(), [](const json& m) { return m.contains("guess"); }));
            continue;
        }
        EXPECT_EQ(r.body["error"], c.error);
        // A move the rules do not allow is reported by its index, and a legal game with a false
        // claim by the result the replay reached.
        EXPECT_EQ(r.body[c.error == "replay_invalid" ? "move" : "replayed"], c.detail);
        EXPECT_EQ(Snapshot(), before);
    }
}

TEST_P(Api, OneResultADayTheFirstStandsAndTheDistributionPlacesThePlayer) {
    const DayPlays p = PlaysOf(MONDAY);
    const std::string& pw = p.deal.draw.password;
    auto submit = [&](const Account& a, const json& moves, int result, const std::string& date = MONDAY) {
        return Call("POST", "/v1/daily/" + date + "/result", json{{"moves", moves}, {"result", result}}.dump(),
                    a.token);
    };
    std::vector<Account> players;
    const std::vector<std::pair<json, int>> plays = {{Moves({G(pw)}), 1},
                                                     {Moves({G(p.wrong[0]), G(pw)}), 2},
                                                     {Moves({G(p.wrong[0]), G(pw)}), 2},
                                                     {Moves({G(p.wrong[0]), G(p.wrong[1]), G(pw)}), 3},
                                                     {Moves({G(p.wrong[0])}), -1}};
    for (const auto& [moves, result] : plays) {
        players.push_back(SignUp());
        ASSERT_EQ(submit(players.back(), moves, result).status, 200);
    }
    // Sending the same game again is a retry and gets 200. Three players did better, with 1, 2 and
    // 2 guesses, so the place is 4.
    const Answer again = submit(players[3], plays[3].first, 3);
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body["place"], 4);
    EXPECT_EQ(again.body["distribution"], (json{{"1", 1}, {"2", 2}, {"3", 1}, {"4+", 0}, {"lost", 1}}));
    EXPECT_EQ(again.body["players"], 5);
    const std::string before = Snapshot();
    // A different game for the same day is refused, even a better one, and the answer gives the
    // result that stands.
    const Answer other = submit(players[3], plays[0].first, 1);
    EXPECT_EQ(other.status, 409);
    EXPECT_EQ(other.body["error"], "already_submitted");
    EXPECT_EQ(other.body["result"], 3);
    EXPECT_EQ(Snapshot(), before);

    const Answer day = Call("GET", std::string("/v1/daily/") + MONDAY, "", players[4].token);
    // A loss ranks behind every win although -1 is the smallest number: four players won, so the
    // place is 5.
    EXPECT_EQ(day.body["me"], (json{{"result", -1}, {"place", 5}}));
    EXPECT_TRUE(Call("GET", std::string("/v1/daily/") + MONDAY).body["me"].is_null());

    // Today is the 28th. The 21st, 7 days back, is still taken; the 20th, 8 days back, is not. The
    // rest are a day that does not exist, the parts in another order, and a valid date with a
    // character after it.
    const struct {
        std::string date;
        int status;
        std::string error;
    } dates[] = {{"2026-12-29", 422, "date_in_future"},  {"2026-12-20", 422, "date_too_old"},
                 {"2026-12-21", 422, "replay_mismatch"},  // a day still taken, with another board
                 {"2026-02-30", 400, "bad_date"},        {"28-12-2026", 400, "bad_date"},
                 {"2026-12-28x", 400, "bad_date"}};
    for (const auto& d : dates) {
        SCOPED_TRACE(d.date);
        const Answer r = submit(SignUp(), Moves({G(pw)}), 1, d.date);
        EXPECT_EQ(r.status, d.status);
        // For the day still taken, the error is compared with itself, so only the 422 is checked.
        // Whether Monday's password is on that day's board decides between replay_invalid and
        // replay_mismatch.
        EXPECT_EQ(r.body["error"], d.error == "replay_mismatch" ? r.body["error"] : json(d.error));
    }
    // No moves, a result in quotes, moves that are no list, a move that is both kinds at once, an
    // unknown kind, and a move that is no object. This player already has a result, yet the answer
    // is 400 and not the 409 of a second one.
    for (const std::string& body :
         std::vector<std::string>{R"({"result":1})", R"({"moves":[],"result":"1"})", R"({"moves":{},"result":1})",
                                  R"({"moves":[{"guess":"A","bonus":3}],"result":1})",
                                  R"({"moves":[{"tap":3}],"result":1})", R"({"moves":[7],"result":1})"})
        EXPECT_EQ(Call("POST", std::string("/v1/daily/") + MONDAY + "/result", body, players[0].token).status, 400)
            << body;
}

TEST_P(Api, MalformedBodiesPathsAndMethodsGetClearRefusals) {
    const Account a = SignUp();
    const std::string before = Snapshot();
    // Nine levels each, one more than a body may have: nine arrays here, and below an object
    // around eight.
    const std::string deep = std::string(9, '[') + std::string(9, ']');
    const std::string deepObject = R"({"handle":)" + std::string(8, '[') + std::string(8, ']') + "}";
    // A known path with the wrong method gives 405, an unknown path 404. One body is complete JSON
    // followed by a stray byte, which must spoil the whole of it.
    const struct {
        std::string method, target, body, type;
        int status;
        std::string error;
    } cases[] = {
        {"PUT", "/v1/players/me/handle", "{", "application/json", 400, "bad_request"},
        {"PUT", "/v1/players/me/handle", "\"OWL\"", "application/json", 400, "bad_request"},
        {"PUT", "/v1/players/me/handle", deep, "application/json", 400, "bad_request"},
        {"PUT", "/v1/players/me/handle", deepObject, "application/json", 400, "bad_request"},
        {"PUT", "/v1/players/me/handle", "{\"handle\":\"OWL\"}\xff", "application/json", 400, "bad_request"},
        {"PUT", "/v1/players/me/handle", R"({"handle":"OWL"})", "text/plain", 415, "unsupported_media_type"},
        {"GET", "/v1/players/me/handle", "", "", 405, "method_not_allowed"},
        {"DELETE", "/v1/players/me", "", "", 405, "method_not_allowed"},
        {"GET", "/v2/players/me", "", "", 404, "not_found"},
        {"GET", "/", "", "", 404, "not_found"},
        {"GET", "/index.html", "", "", 404, "not_found"},
        {"GET", "/v1/../etc/passwd", "", "", 404, "not_found"},
        {"GET", "/v1/players/me/../../healthz", "", "", 404, "not_found"},
        {"GET", "/v1/leaderboards", "", "", 404, "not_found"},
        {"GET", "/v1/leaderboards/x/scores/y", "", "", 404, "not_found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method + " " + c.target + " " + c.body);
        std::map<std::string, std::string> headers;
        // An empty type leaves the header out; those cases have no body, so Call adds no type
        // either.
        if (!c.type.empty()) headers["content-type"] = c.type;
        // The token is valid, so none of these refusals can be a 401 in disguise.
        const Answer r = Call(c.method, c.target, c.body, a.token, headers);
        EXPECT_EQ(r.status, c.status) << r.raw.body;
        EXPECT_EQ(r.body["error"], c.error);
    }
    EXPECT_EQ(Snapshot(), before);
}

TEST_P(Api, OnlyListedOriginsGetCorsHeaders) {
    // Compares names exactly as the service writes them. An absent header comes back as an empty
    // string, which the checks below use for "not sent".
    auto header = [](const Answer& a, const std::string& name) {
        for (const auto& [n, v] : a.raw.headers)
            if (n == name) return v;
        return std::string();
    };
    const Answer ok = Call("OPTIONS", "/v1/players", "", "", {{"origin", "https://zorbatin.example"}});
    EXPECT_EQ(ok.status, 204);
    EXPECT_EQ(header(ok, "Access-Control-Allow-Origin"), "https://zorbatin.example");
    EXPECT_NE(header(ok, "Access-Control-Allow-Headers").find("Authorization"), std::string::npos);
    // An unlisted origin's preflight is refused outright and gets no allow header, so a browser
    // will not send the real request.
    const Answer refused = Call("OPTIONS", "/v1/players", "", "", {{"origin", "https://evil.example"}});
    EXPECT_EQ(refused.status, 403);
    EXPECT_EQ(header(refused, "Access-Control-Allow-Origin"), "");
    const Answer get = Call("GET", "/v1/daily/2026-12-28", "", "", {{"origin", "https://zorbatin.example"}});
    EXPECT_EQ(header(get, "Access-Control-Allow-Origin"), "https://zorbatin.example");
    // The answer depends on the origin, and Vary keeps a cache from giving one origin's copy to
    // another.
    EXPECT_EQ(header(get, "Vary"), "Origin");
    // Browsers send the word null for pages without an origin of their own, such as sandboxed
    // frames. It must not be echoed back as if it were listed.
    EXPECT_EQ(header(Call("GET", "/v1/daily/2026-12-28", "", "", {{"origin", "null"}}), "Access-Control-Allow-Origin"),
              "");
}

TEST_P(Api, RateLimitsAnswer429WithRetryAfterPerAddressAndPerToken) {
    Remake([](Config& c) {
        // Each pair is tokens per second and burst. The clock stands still during the calls, so
        // nothing refills and the bursts can be counted exactly.
        c.perAddress = {1, 5};
        c.perToken = {1, 3};
        c.signUps = {1, 2};
    });
    const Account a = SignUp();
    const Account b = SignUp();
    // Refused by the sign-up budget of 2, but it still uses up one of the address's 5.
    EXPECT_EQ(Call("POST", "/v1/players").status, 429);  // the third sign-up of the address
    int ok = 0, limited = 0;
    for (int i = 0; i < 4; ++i) (Call("GET", "/v1/players/me", "", a.token).status == 200 ? ok : limited)++;
    EXPECT_EQ(ok, 2);  // the address's budget of 5, three of it spent on sign-ups
    // This token has made no request yet, so the refusal can only come from the address they
    // share.
    const Answer r = Call("GET", "/v1/players/me", "", b.token);
    EXPECT_EQ(r.status, 429);
    EXPECT_EQ(r.body["error"], "rate_limited");
    EXPECT_EQ(r.raw.headers.at(0), (std::pair<std::string, std::string>{"Retry-After", "1"}));
    now_ += 10;
    // A fresh address budget, but the token's own is the smaller.
    Remake([](Config& c) {
        c.perAddress = {100, 100};
        c.perToken = {1, 3};
    });
    // The token's burst of 3 is used up, and the fourth call is refused. The other token still
    // passes, as each has its own bucket.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Call("GET", "/v1/players/me", "", a.token).status, 200);
    EXPECT_EQ(Call("GET", "/v1/players/me", "", a.token).status, 429);
    EXPECT_EQ(Call("GET", "/v1/players/me", "", b.token).status, 200);
    // Only the one refusal since the service was remade is counted; those of the service before it
    // are gone.
    EXPECT_NE(Call("GET", "/metrics").raw.body.find("zorbatin_rate_limited_total 1"), std::string::npos);
}

TEST_P(Api, HealthAndMetricsAnswerInTheirFormats) {
    const Answer health = Call("GET", "/healthz");
    EXPECT_EQ(health.status, 200);
    // Plain text, so it is checked through raw; the parsed body would be a discarded value.
    EXPECT_EQ(health.raw.body, "ok\n");
    SignUp();
    // A path that is no route is counted under "other", so that arbitrary paths do not each add a
    // label to the metrics.
    Call("GET", "/nowhere");
    const std::string text = Call("GET", "/metrics").raw.body;
    EXPECT_NE(text.find("# TYPE zorbatin_requests_total counter"), std::string::npos);
    EXPECT_NE(text.find("zorbatin_requests_total{route=\"/v1/players\",status=\"201\"} 1"), std::string::npos) << text;
    EXPECT_NE(text.find("zorbatin_requests_total{route=\"other\",status=\"404\"} 1"), std::string::npos);
    EXPECT_NE(text.find("zorbatin_request_seconds_bucket{le=\"+Inf\"}"), std::string::npos);
}

// The database's name becomes the test's suffix. GoogleTest allows only letters, digits and
// underscores there, so a new value must keep to them.
INSTANTIATE_TEST_SUITE_P(Databases, Api, ::testing::Values("sqlite", "postgres"),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

// A database that cannot be reached gets 503 with Retry-After, and the server goes on.
TEST(ApiWithoutDatabase, AnUnreachableDatabaseIsAnswered503) {
    Config config;
    config.logRequests = false;
    // The socket folder does not exist, so connecting fails at once and no PostgreSQL is needed
    // for this test. The pool is declared before the service, whose callback refers to it, and so
    // outlives it.
    Connections pool("postgresql:///nowhere?host=/nonexistent-socket-folder&connect_timeout=1");
    Service service(config, [&]() -> Database& { return pool.ForThisThread(); });
    for (const auto& [method, target] : std::vector<std::pair<std::string, std::string>>{
             {"POST", "/v1/players"}, {"GET", "/healthz"}, {"GET", std::string("/v1/leaderboards/") + BOARD}}) {
        // The health check is among the paths that answer 503, so it reports the database's state
        // and not just that the process runs.
        const Response r = service.Handle({method, target, {}, "", "127.0.0.1"});
        EXPECT_EQ(r.status, 503) << target;
        EXPECT_EQ(json::parse(r.body)["error"], "unavailable");
        EXPECT_EQ(r.headers.at(0), (std::pair<std::string, std::string>{"Retry-After", "1"}));
    }
    // Metrics need no database and stay readable while it is down, which also shows that the
    // service survived the failures above.
    EXPECT_EQ(service.Handle({"GET", "/metrics", {}, "", "127.0.0.1"}).status, 200);
}

}  // namespace
}  // namespace zs
