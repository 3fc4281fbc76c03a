#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sys/http.h"

namespace plat {

// The game service's client side (its API is server/README.md): the player's account, kept
// in the data folder in a file only the user can read; the reports still to be acknowledged,
// kept beside it so that neither a lost connection nor a kill loses one; the leaderboards as
// last fetched. Everything runs on the frame loop; the transport does the waiting.
class OnlineGames {
public:
    struct Row {
        int rank = 0;
        std::string playerId;
        std::string handle;
        std::int64_t score = 0;
    };
    enum class Fetch { Idle, Loading, Ready, Unreachable };
    struct Board {
        Fetch state = Fetch::Idle;
        std::string start;
        int players = 0;
        std::vector<Row> top;
        std::optional<Row> me;
        std::vector<Row> around;
    };
    // Buckets of the day's distribution: won in 1, 2, 3, 4 or more guesses, lost.
    static constexpr std::array<const char*, 5> BUCKETS = {"1", "2", "3", "4+", "lost"};
    struct Daily {
        Fetch state = Fetch::Idle;
        std::string date;
        int players = 0;
        std::array<int, 5> counts{};
        int myResult = 0;  // 0: no result of the player's that day; n won in n; -1 lost
        int place = 0;
        // The bucket of the player's result, -1 without one.
        int MyBucket() const;
        // The share of the other players with a worse result, in whole percent.
        int BetterThan() const;
    };
    struct Move {
        std::string guess;  // a word guessed, or empty for a bonus
        int bonus = -1;     // the cell index of a bonus pair fired
    };
    static constexpr std::array<const char*, 3> SPANS = {"all", "day", "week"};

    // `saves` false: another game holds the folder; its account is used, nothing is written.
    OnlineGames(std::string server, std::filesystem::path folder, std::unique_ptr<HttpTransport> transport,
                bool saves = true);
    ~OnlineGames();

    const std::string& Server() const { return server_; }
    // The account of the last sign-in (kept across sign-outs), or a new one made at the first.
    void SignIn(std::function<void(bool)> done);
    bool HasAccount() const { return !token_.empty(); }
    const std::string& Handle() const { return handle_; }
    const std::string& PlayerId() const { return playerId_; }

    // Kept until the server acknowledges it; a newer total replaces one not yet sent.
    void ReportScore(std::int64_t score, const std::string& leaderboard);
    // A day's moves and result, kept until acknowledged.
    void ReportDaily(const std::string& date, std::vector<Move> moves, int result);
    std::optional<std::int64_t> PendingScore() const;
    std::size_t PendingDailies() const { return dailies_.size(); }
    int Acknowledged() const { return acknowledged_; }

    // Asks for the three spans of the leaderboard and the day's distribution afresh.
    void FetchBoards(const std::string& leaderboard, const std::string& date);
    const Board& BoardOf(std::size_t span) const { return boards_[span]; }
    const Daily& DailyBoard() const { return daily_; }

    // The refusal's reason for a person ("" once it is the player's), through `done`.
    void ChangeHandle(const std::string& handle, std::function<void(std::string refusal)> done);

    // On the frame loop: the answers that arrived, and the retries that are due.
    void Poll();
    // When the next retry is due, in game time; infinity when none waits.
    double NextWake() const;
    bool Busy() const { return !handlers_.empty(); }

    static constexpr const char* ACCOUNT_FILE = "games_account.txt";
    static constexpr const char* OUTBOX_FILE = "games_outbox.txt";
    // A report that could not be sent is tried again after 1, 2, 4 ... seconds, at most this.
    static constexpr double MAX_BACKOFF = 60.0;

private:
    struct Unsent {
        std::string leaderboard;
        std::int64_t score = 0;
        std::string key;
    };
    struct PendingDaily {
        std::string date;
        int result = 0;
        std::vector<Move> moves;
    };
    using Handler = std::function<void(const HttpAnswer&)>;

    void Request(std::string method, const std::string& path, std::string body, Handler handler);
    void SignUp();
    void Adopt(const std::string& body);
    void Forget();
    void Flush();
    void SendScore();
    void SendDaily();
    // What every answer to a send settles: a retry later, a new sign-up, or the answer taken
    // (acknowledged or refused for good, which the log names as `what`). True for the last.
    bool Settled(const HttpAnswer& a, const std::string& what);
    // A failure that may pass: try again later, each time waiting longer.
    void Backoff(const HttpAnswer& answer);
    void LoadFiles();
    void SaveAccount() const;
    void SaveOutbox() const;
    void FinishSignIn(bool ok);

    std::string server_;
    std::filesystem::path folder_;
    std::unique_ptr<HttpTransport> transport_;
    bool saves_ = true;
    HttpTransport::Ticket nextTicket_ = 1;
    std::map<HttpTransport::Ticket, Handler> handlers_;

    std::string token_, playerId_, handle_;
    bool signingUp_ = false;
    std::vector<std::function<void(bool)>> signInWaiting_;

    std::optional<Unsent> score_;
    std::vector<PendingDaily> dailies_;
    bool sending_ = false;
    int failures_ = 0;
    double retryAt_ = 0.0;
    int acknowledged_ = 0;

    std::array<Board, 3> boards_;
    Daily daily_;
};

}  // namespace plat
