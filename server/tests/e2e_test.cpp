// The real server over HTTP: what only a socket shows (limits on size), the server killed at
// random moments under load, and PostgreSQL stopped and started under load.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <set>

#include "database.h"
#include "server_process.h"
#include "store.h"
#include "test_database.h"

namespace zs {
namespace {

using nlohmann::json;
constexpr const char* BOARD = "CgkIzb7Kq1EQAhAB";

// A port nobody holds now: the kernel's choice for a socket bound to port 0, let go at once.
unsigned short FreshPort() {
    // The zeroed address leaves the port at 0, and only getsockname tells which one the kernel
    // chose. The socket never listens or connects, so closing it frees the port at once. A failed
    // step gives 0.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    unsigned short port = 0;
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0) close(fd);
    return port;
}

// A value that is not a number reads as 0, not as the fallback.
int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v ? std::atoi(v) : fallback;
}

// Returns "" when there was no answer or any status but 201, so a caller can check for a token
// before using it.
std::string SignUp(test::HttpClient& client) {
    const auto a = client.Call("POST", "/v1/players");
    if (!a || a->status != 201) return "";
    return json::parse(a->body)["token"];
}

std::map<std::string, std::string> Auth(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

// Runs each test once for each database, with a new database and server process every time. The
// server is declared after the database it uses, so it is destroyed first.
class Served : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so the body can count on
        // `server_` being there.
        if (GetParam() == "postgres" && !test::HavePostgres())
            GTEST_SKIP() << "no PostgreSQL (server/test.sh starts one)";
        db_ = std::make_unique<test::TestDatabase>(GetParam());
        // The load comes from one address with a handful of tokens, so the rate options get large
        // values: a request refused for its rate would fail the checks for 200.
        server_ = std::make_unique<test::ServerProcess>(
            std::vector<std::string>{"--database", db_->Location(), "--threads", "4", "--rate-address", "100000/100000",
                                     "--rate-token", "100000/100000", "--rate-signup", "100000/100000"},
            FreshPort());
        ASSERT_TRUE(server_->Start()) << "the server did not answer /healthz";
    }
    // Row counts in a fixed table order, so two snapshots are equal when no table gained or lost
    // rows between them.
    std::string Snapshot() {
        std::string out;
        for (const char* table : {"players", "totals", "reports", "bests", "rank_counts", "daily_results"})
            out += std::to_string(AsInt(db_->Db().Query(std::string("SELECT COUNT(*) FROM ") + table)[0][0])) + " ";
        return out;
    }
    std::unique_ptr<test::TestDatabase> db_;
    std::unique_ptr<test::ServerProcess> server_;
};

TEST_P(Served, OversizedAndMalformedRequestsAreRefusedAtTheDoor) {
    test::HttpClient client(server_->Port());
    const std::string token = SignUp(client);
    ASSERT_FALSE(token.empty());
    // Taken after the sign-up, which itself adds a player.
    const std::string before = Snapshot();
    const std::string big = R"({"handle":"OWL","pad":")" + std::string(5000, 'x') + "\"}";
    const auto tooBig = client.Call("PUT", "/v1/players/me/handle", big, Auth(token));
    ASSERT_TRUE(tooBig);
    EXPECT_EQ(tooBig->status, 413);
    EXPECT_EQ(json::parse(tooBig->body)["error"], "body_too_large");
    const std::string port = std::to_string(server_->Port());
    // These go out as raw bytes because an ordinary client would not send most of them. The chunk
    // size 1388 is hexadecimal for the 5000 bytes that follow; with no Content-Length, the server
    // learns the size only while reading. The request declaring 99999999 bytes sends just one, so
    // its 413 has to come from the header and not from waiting for the body.
    const struct {
        const char* name;
        std::string bytes;
        int status;
    } raw[] = {
        {"chunked past the cap",
         "PUT /v1/players/me/handle HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + token +
             "\r\nTransfer-Encoding: chunked\r\n\r\n1388\r\n" + std::string(5000, 'x') + "\r\n0\r\n\r\n",
         413},
        {"a declared length past the cap", "POST /v1/players HTTP/1.1\r\nHost: x\r\nContent-Length: 99999999\r\n\r\n{",
         413},
        {"headers past their cap", "GET /healthz HTTP/1.1\r\nHost: x\r\nX-Pad: " + std::string(9000, 'y') + "\r\n\r\n",
         431},
        {"not HTTP", "HELLO THERE\r\n\r\n", 400},
        {"a bad length", "POST /v1/players HTTP/1.1\r\nHost: x\r\nContent-Length: -5\r\n\r\n", 400},
        {"a control character in the target", std::string("GET /v1/daily/\x01 HTTP/1.1\r\nHost: x\r\n\r\n"), 400},
    };
    // Each request gets its own connection, so bytes left over from a refused one cannot be read
    // as the start of the next.
    for (const auto& r : raw) EXPECT_EQ(test::HttpClient(server_->Port()).Raw(r.bytes), r.status) << r.name;
    // Two of the refused requests were sign-ups, and neither may have left a player behind.
    EXPECT_EQ(Snapshot(), before);
    // The server is still there for everyone else.
    EXPECT_EQ(client.Call("GET", "/v1/players/me", "", Auth(token))->status, 200);
}

// Several hundred SIGKILLs at random moments of a load of reports, each followed by a restart:
// every report answered 200 is stored with its answer, and none is counted twice.
TEST_P(Served, KilledAtRandomUnderLoadEveryAnsweredReportIsThereOnce) {
    const int kills = EnvInt("ZS_SOAK_KILLS", 300);
    constexpr int CLIENTS = 4;
    std::vector<std::string> tokens;
    {
        test::HttpClient client(server_->Port());
        for (int i = 0; i < CLIENTS; ++i) tokens.push_back(SignUp(client));
    }
    // One report as its client knows it. While `answer` is empty the server may or may not have
    // stored the report, since a kill can fall between the commit and the reply.
    struct Sent {
        int player = 0;
        std::int64_t score = 0;
        std::string key;
        std::string answer;  // empty: no answer yet
    };
    // Sized before the threads start and never resized; each thread touches only its own list, so
    // no lock is needed.
    std::vector<std::vector<Sent>> sent(CLIENTS);
    // The fixed seed repeats the same waits on each run, though where a kill lands among the
    // requests still varies.
    std::mt19937 random(12345);
    const std::string target = std::string("/v1/leaderboards/") + BOARD + "/scores";
    // False means no reply at all, which is expected around a kill. Any reply counts as an answer,
    // and one other than 200 fails the test.
    auto send = [&](test::HttpClient& client, Sent& s) {
        const auto a = client.Call("POST", target, json{{"score", s.score}, {"idempotency_key", s.key}}.dump(),
                                   Auth(tokens[static_cast<std::size_t>(s.player)]));
        if (!a) return false;
        EXPECT_EQ(a->status, 200) << a->body;
        if (!s.answer.empty()) {
            EXPECT_EQ(a->body, s.answer) << "a retry answered otherwise";
        }
        s.answer = a->body;
        return true;
    };
    for (int round = 0; round < kills; ++round) {
        std::atomic<bool> stop{false};
        std::vector<std::thread> clients;
        for (int c = 0; c < CLIENTS; ++c)
            clients.emplace_back([&, c] {
                // The timeout bounds how long a client can hang on a killed server, and with it
                // the join below.
                test::HttpClient client(server_->Port(), std::chrono::milliseconds(2000));
                auto& mine = sent[static_cast<std::size_t>(c)];
                // Reports the last run left unanswered go again first: a retry of the same key.
                for (Sent& s : mine)
                    if (s.answer.empty() && (stop || !send(client, s))) return;
                // New reports start only once the old ones are answered, and a failed send ends
                // the thread, so at most the last entry of a list is ever without an answer.
                while (!stop) {
                    // Scores climb by 11, but drop by 2 when the list's size leaves 3 on division
                    // by 7: 11, 22, 33, 31, 42. The drops check that a lower report does not
                    // replace the best.
                    const std::int64_t score =
                        (mine.empty() ? 0 : mine.back().score) + 1 + (mine.size() % 7 == 3 ? -3 : 10);
                    // The client's number and the list's size make the key unique across all
                    // clients and rounds, so the checks below can look a report up by its key
                    // alone.
                    mine.push_back(
                        {c, score, "r" + std::to_string(c) + "-" + std::to_string(mine.size()) + "-abcdef", ""});
                    if (!send(client, mine.back())) return;
                }
            });
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(500, 25000)(random)));
        // The kill comes before `stop` so that it lands while requests are under way; the other
        // way round the clients could finish first. The join comes before the restart, so no
        // thread of this round talks to the new process.
        server_->Kill(SIGKILL);
        stop = true;
        for (auto& t : clients) t.join();
        ASSERT_TRUE(server_->Start()) << "no restart after kill " << round;
        // Stops after the first bad round, as more kills would only bury its message.
        if (::testing::Test::HasFailure()) return;
    }
    // The last round's unanswered reports, sent once more on a quiet server.
    test::HttpClient client(server_->Port());
    std::size_t total = 0;
    for (auto& mine : sent)
        for (Sent& s : mine) {
            // Whether or not the first attempt was stored, sending the key again has to leave
            // exactly one row, which makes the total below exact.
            if (s.answer.empty()) {
                ASSERT_TRUE(send(client, s)) << s.key;
            }
            ++total;
        }
    Database& db = db_->Db();
    // Fewer rows would mean a lost report, more a report stored twice.
    EXPECT_EQ(AsInt(db.Query("SELECT COUNT(*) FROM reports")[0][0]), static_cast<std::int64_t>(total));
    for (const auto& mine : sent)
        for (const Sent& s : mine) {
            const Rows rows = db.Query("SELECT score, answer FROM reports WHERE idem = $1", {s.key});
            ASSERT_EQ(rows.size(), 1u) << s.key;
            EXPECT_EQ(AsInt(rows[0][0]), s.score);
            // The stored answer has to be the very text the client received, also when that was
            // the reply to a retry after a kill.
            EXPECT_EQ(*rows[0][1], s.answer);
        }
    // Each player's standing score is the highest they reported, counted once in the ranks.
    for (std::size_t c = 0; c < sent.size(); ++c) {
        std::int64_t best = 0;
        // The highest score is searched for, as the last one can be a drop.
        for (const Sent& s : sent[c]) best = std::max(best, s.score);
        const auto answer =
            json::parse(client.Call("GET", std::string("/v1/leaderboards/") + BOARD, "", Auth(tokens[c]))->body);
        EXPECT_EQ(answer["me"]["score"], best);
    }
    Store store(db);
    // The empty player has no standing, so the top is asked for one row: the table's size arrives
    // only with a row.
    EXPECT_EQ(store.Leaderboard(BOARD, {"all", 0}, "", 1, 0).players, CLIENTS);
    // Each player sits in one bucket of each level, so the counts of every shift sum to the 4
    // clients. A best stored without its count changes, or counts applied twice, would show here
    // even where the scores are right.
    for (int shift = 0; shift <= 60; shift += 10)
        EXPECT_EQ(AsInt(db.Query("SELECT SUM(n) FROM rank_counts WHERE span = 'all' AND shift = $1",
                                 {std::int64_t{shift}})[0][0]),
                  CLIENTS)
            << "shift " << shift;
    std::cout << "[ soak ] " << kills << " kills, " << total << " reports\n";
}

INSTANTIATE_TEST_SUITE_P(Databases, Served, ::testing::Values("sqlite", "postgres"),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

// PostgreSQL stopped under load: 503 meanwhile, never a hang or a 500; started again, the
// same server answers 200 by itself.
TEST(PostgresOutage, TheServerAnswers503MeanwhileAndRecoversByItself) {
    // Both variables hold shell commands, run with std::system below to stop the database and to
    // start it again.
    const char* pause = std::getenv("ZS_TEST_PG_PAUSE");
    const char* resume = std::getenv("ZS_TEST_PG_RESUME");
    if (!test::HavePostgres() || !pause || !resume) GTEST_SKIP() << "no PostgreSQL to stop (server/test.sh starts one)";
    test::TestDatabase db("postgres");
    test::ServerProcess server(
        {"--database", db.Location(), "--rate-address", "100000/100000", "--rate-token", "100000/100000"}, FreshPort());
    ASSERT_TRUE(server.Start());
    test::HttpClient setup(server.Port());
    const std::string token = SignUp(setup);
    ASSERT_FALSE(token.empty());
    // The load thread writes these while the test waits. The atomics can be polled without the
    // lock; the map is read only after the join.
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::map<int, int> statuses;
    std::atomic<int> lastStatus{0};
    std::atomic<int> sequence{0};
    std::thread load([&] {
        test::HttpClient client(server.Port(), std::chrono::seconds(10));
        while (!stop) {
            // Each request gets a new key and none is sent again, so the number of stored reports
            // can be compared directly with the number of 200 answers.
            const int n = ++sequence;
            const auto a =
                client.Call("POST", std::string("/v1/leaderboards/") + BOARD + "/scores",
                            json{{"score", n}, {"idempotency_key", "outage-" + std::to_string(n)}}.dump(), Auth(token));
            // No answer within the client's 10 seconds is recorded as 0, which the check of the
            // statuses further down reports as a failure.
            const int status = a ? a->status : 0;
            lastStatus = status;
            const std::lock_guard lock(mutex);
            ++statuses[status];
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    // Polls the latest status until it matches or the time is up. Statuses between two polls can
    // be missed, which is fine under a steady load where the awaited one keeps coming.
    auto waitFor = [&](int status, std::chrono::seconds bound) {
        const auto until = std::chrono::steady_clock::now() + bound;
        while (std::chrono::steady_clock::now() < until) {
            if (lastStatus == status) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    // The outage has to hit a server already at work, so a first 200 is awaited; otherwise a 503
    // from a slow start could pass for the outage.
    EXPECT_TRUE(waitFor(200, std::chrono::seconds(10))) << "no 200 before the outage";
    ASSERT_EQ(std::system(pause), 0) << "PostgreSQL did not stop";
    EXPECT_TRUE(waitFor(503, std::chrono::seconds(10))) << "no 503 while PostgreSQL was stopped";
    // Keeps the database down a while longer, so that many requests meet the outage and not just
    // the first.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_EQ(std::system(resume), 0) << "PostgreSQL did not start again";
    EXPECT_TRUE(waitFor(200, std::chrono::seconds(20))) << "the server did not recover by itself";
    stop = true;
    load.join();
    for (const auto& [status, n] : statuses)
        EXPECT_TRUE(status == 200 || status == 503) << n << " answers " << status << " (0: none in time)";
    EXPECT_GT(statuses[503], 0);
    // What was answered 200 is there; a 503 left nothing behind.
    // The test's own connection was ended with the cluster: the first query says so, the next connects again.
    auto count = [&] { return AsInt(db.Db().Query("SELECT COUNT(*) FROM reports")[0][0]); };
    std::int64_t stored = -1;
    try {
        stored = count();
    } catch (const Unavailable&) {
        stored = count();
    }
    // Equality works both ways: a 200 without a row would be a lost report, and a row without a
    // 200 would mean that a request answered 503 had been stored after all.
    EXPECT_EQ(stored, statuses[200]);
}

// A server reading from a streaming replica whose replay is paused: what it shows is the replica's
// older state while every write lands on the primary, and a token made a moment ago is still known;
// replay resumed, the reads catch up by themselves.
TEST(ReadReplica, ReadsComeFromTheReplicaWritesGoToThePrimary) {
    if (!test::HavePostgres() || !std::getenv("ZS_TEST_PG_REPLICA_PORT"))
        GTEST_SKIP() << "no replica (server/test.sh starts one)";
    test::TestDatabase db("postgres");
    const std::string replica = test::PostgresUrl(db.Name(), "ZS_TEST_PG_REPLICA_PORT");
    // Connects to the database "postgres", as the new test database may not have reached the
    // replica yet. Pausing replay acts on the whole replica, so any database on it will do.
    auto replicaAdmin = Open(test::PostgresUrl("postgres", "ZS_TEST_PG_REPLICA_PORT"));
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool schemaThere = false;
    // The schema has to arrive before replay is paused, or it would not come at all. Each try
    // opens a new connection, because connecting fails until the database itself has been
    // replayed.
    while (!schemaThere && std::chrono::steady_clock::now() < until) {
        try {
            schemaThere = AsInt(Open(replica)->Query("SELECT MAX(version) FROM schema_migrations")[0][0]) > 0;
        } catch (const std::exception&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ASSERT_TRUE(schemaThere) << "the new database's schema did not reach the replica in 20 s";

    replicaAdmin->Query("SELECT pg_wal_replay_pause()");
    // Resumes replay however the test ends, also when an ASSERT returns early; a replica left
    // paused would stay so for whatever uses it next. It is declared after the connection it
    // refers to and so destroyed before it. Exceptions are swallowed because one leaving a
    // destructor would end the process.
    struct Resume {
        Database& admin;
        ~Resume() {
            try {
                admin.Query("SELECT pg_wal_replay_resume()");
            } catch (...) {
            }
        }
    } resume{*replicaAdmin};
    // Started after the pause, so nothing written through this server can be on the replica yet.
    test::ServerProcess server({"--database", db.Location(), "--read-database", replica}, FreshPort());
    ASSERT_TRUE(server.Start()) << "the server did not answer /healthz";
    test::HttpClient client(server.Port());
    const std::string token = SignUp(client);
    ASSERT_FALSE(token.empty());
    // The player exists only on the primary at this point, so a 200 here cannot have come from the
    // replica alone.
    const auto me = client.Call("GET", "/v1/players/me", "", Auth(token));
    ASSERT_TRUE(me);
    EXPECT_EQ(me->status, 200) << "a token not yet on the replica is looked up on the primary";
    const auto report = client.Call("POST", std::string("/v1/leaderboards/") + BOARD + "/scores",
                                    R"({"score":500,"idempotency_key":"replica-1"})", Auth(token));
    ASSERT_TRUE(report);
    EXPECT_EQ(report->status, 200) << report->body;
    // Gives null for a missing or failed answer, so that an outage is not mistaken for a
    // leaderboard without players.
    auto shown = [&]() -> json {
        const auto a = client.Call("GET", std::string("/v1/leaderboards/") + BOARD, "", Auth(token));
        return a && a->status == 200 ? json::parse(a->body) : json();
    };
    const json paused = shown();
    ASSERT_FALSE(paused.is_null()) << "no leaderboard while the replica's replay was paused";
    // The report was answered 200 a moment ago, so a read from the primary would show 1 player; 0
    // can only be the replica's older state.
    EXPECT_EQ(paused["players"], 0) << "the read did not come from the paused replica";
    EXPECT_TRUE(paused["me"].is_null());

    replicaAdmin->Query("SELECT pg_wal_replay_resume()");
    until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    json caught;
    // Replay catches up in its own time, so the leaderboard is asked again until the player's
    // standing appears. On a timeout `caught` keeps the last answer for the assertion below.
    while (std::chrono::steady_clock::now() < until) {
        caught = shown();
        if (!caught.is_null() && caught["me"].is_object()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(caught["me"].is_object()) << "the replica did not show the report within 10 s of resuming";
    EXPECT_EQ(caught["me"]["score"], 500);
    EXPECT_EQ(caught["players"], 1);
}

}  // namespace
}  // namespace zs
