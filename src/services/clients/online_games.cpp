/*
 * Signs the device up to a game service, delivers its scores and daily results, and fetches the
 * boards. Request files each handler under a ticket; Poll matches answers to tickets, or a
 * deferred call answers when there is no transport. Reports enter the outbox first, then Flush
 * sends them one at a time, the score before the dailies, while an account exists and retryAt_ has
 * passed. Settled judges each answer: the report is finished, waits for a retry, or needs a new
 * account. The files can hold lines for several servers, and server_ picks out this one's.
 */
#include "services/clients/online_games.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string_view>

#include "engine/deferred.h"
#include "sys/atomic_file.h"
#include "sys/clock.h"
#include "sys/log.h"

namespace plat {
namespace {

using json = nlohmann::json;

// Lower case only. An empty string passes, so callers check the length of 64 themselves.
bool IsHex(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Stored fields are single words; a server's answer must not be able to split a line.
bool IsWord(std::string_view s) {
    // Admits the printable ASCII characters without the space. Bytes outside ASCII fail whether
    // char is signed or not, being below or above the range.
    return !s.empty() && s.size() <= 512 && std::all_of(s.begin(), s.end(), [](char c) { return c > ' ' && c < 127; });
}

template <class T>
bool ParseNumber(std::string_view s, T& out) {
    // The whole text must be the number: for "12x" from_chars succeeds but stops at the x, and the
    // ptr test refuses it.
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc{} && ptr == s.data() + s.size();
}

// A key of its own for each report, from the system's entropy: never the game's random
// source, so a seed and a script replay the same with a server or without.
std::string NewKey() {
    static std::random_device device;
    static const char* HEX = "0123456789abcdef";
    std::string key;
    // Each digit takes 4 random bits, so 32 of them make a 128-bit key.
    for (int i = 0; i < 32; ++i) key += HEX[device() & 15u];
    return key;
}

// These are worth another try: no HTTP answer at all (0), too many requests (429) and server
// errors. Any other status settles the report or, for 401, leads to a new sign-up.
bool Transient(int status) { return status == 0 || status == 429 || status >= 500; }

OnlineGames::Row ParseRow(const json& j) {
    OnlineGames::Row row;
    row.rank = j.value("rank", 0);
    row.playerId = j.value("player_id", "");
    row.handle = j.value("handle", "");
    row.score = j.value("score", std::int64_t{0});
    return row;
}

std::string Describe(const HttpAnswer& a) {
    return a.status ? "HTTP " + std::to_string(a.status) : a.error.empty() ? "no answer" : a.error;
}

}  // namespace

// Results 1, 2 and 3 go to buckets 0, 1 and 2, and 4 or more to bucket 3: for 6, min(6, 4) - 1 =
// 3. A negative result goes to bucket 4, and 0 means there is none to place.
int OnlineGames::Daily::MyBucket() const {
    if (myResult == 0) return -1;
    if (myResult < 0) return 4;
    return std::min(myResult, 4) - 1;
}

// The share of the other players who did worse, in whole percent rounded down. With 11 players,
// place 3 and 4 players in the bucket, worse is 11 - 2 - 4 = 5, and 5 * 100 / 10 gives 50.
int OnlineGames::Daily::BetterThan() const {
    const int bucket = MyBucket();
    // A single player has nobody to be compared with, and players - 1 would divide by zero.
    if (bucket < 0 || players <= 1) return 0;
    // Players in the same bucket count as equal: "4+" does not say how many guesses.
    const int worse = std::max(0, players - (place - 1) - counts[static_cast<std::size_t>(bucket)]);
    return worse * 100 / (players - 1);
}

OnlineGames::OnlineGames(std::string server, std::filesystem::path folder, std::unique_ptr<HttpTransport> transport,
                         bool saves)
    : server_(std::move(server)), folder_(std::move(folder)), transport_(std::move(transport)), saves_(saves) {
    while (!server_.empty() && server_.back() == '/') server_.pop_back();
    // Comes after the trailing slashes are gone: stored lines belong to this server only if their
    // server field equals server_ exactly.
    LoadFiles();
}

OnlineGames::~OnlineGames() = default;

void OnlineGames::Request(std::string method, const std::string& path, std::string body, Handler handler) {
    const HttpTransport::Ticket ticket = nextTicket_++;
    // Filed before the request leaves, so the answer finds its handler whenever it comes.
    handlers_[ticket] = std::move(handler);
    if (!transport_) {
        // No way to the network on this build: answered as an unreachable server would be.
        Deferred::Post([this, ticket] {
            if (auto it = handlers_.find(ticket); it != handlers_.end()) {
                Handler h = std::move(it->second);
                handlers_.erase(it);
                h(Unreachable("this build has no network client"));
            }
        });
        return;
    }
    transport_->Send(ticket, {std::move(method), server_ + path, token_, std::move(body)});
}

void OnlineGames::Poll() {
    if (transport_)
        for (HttpTransport::Done& done : transport_->TakeAnswers()) {
            auto it = handlers_.find(done.ticket);
            if (it == handlers_.end()) continue;
            // Moved out and erased before the call, because a handler may itself call Request and
            // so change handlers_.
            Handler h = std::move(it->second);
            handlers_.erase(it);
            h(done.answer);
        }
    if (!sending_ && HasAccount() && (score_ || !dailies_.empty()) && Clock::Time() >= retryAt_) Flush();
}

// Infinity means no retry to wait for: a report is already on its way, there is no account, or the
// outbox is empty. A retryAt_ of 0 means at once.
double OnlineGames::NextWake() const {
    if (sending_ || !HasAccount() || (!score_ && dailies_.empty())) return std::numeric_limits<double>::infinity();
    return retryAt_;
}

void OnlineGames::SignIn(std::function<void(bool)> done) {
    if (HasAccount()) {
        // The account is this device's: signed in at once, offline too. The server is asked
        // who the player is only to learn a handle changed elsewhere, or that it forgot us.
        Deferred::Post([done = std::move(done)] { done(true); });
        Request("GET", "/v1/players/me", "", [this](const HttpAnswer& a) {
            if (a.status == 200) {
                Adopt(a.body);
            } else if (a.status == 401) {
                Log::Warn("The game service does not know this player's token; signing up afresh");
                Forget();
                SignUp();
            }
        });
        // Sends what an earlier run left in the outbox, without waiting for the answer about the
        // player.
        Flush();
        return;
    }
    // Callers that arrive during a sign-up queue here and share its one request and its outcome.
    signInWaiting_.push_back(std::move(done));
    SignUp();
}

void OnlineGames::SignUp() {
    if (signingUp_) return;
    signingUp_ = true;
    Request("POST", "/v1/players", "{}", [this](const HttpAnswer& a) {
        signingUp_ = false;
        bool ok = false;
        if (a.status == 201) {
            Adopt(a.body);
            // The account decides, not the 201 alone: a body that Adopt turns down leaves no
            // account and counts as a failure.
            ok = HasAccount();
        }
        if (!ok) Log::Warn("Could not sign up to the game service at " + server_ + " (" + Describe(a) + ")");
        FinishSignIn(ok);
        if (ok) Flush();
    });
}

void OnlineGames::FinishSignIn(bool ok) {
    // The list is emptied before the calls, so a callback that signs in again joins a new list and
    // not the one being walked.
    for (auto& done : std::exchange(signInWaiting_, {})) done(ok);
}

void OnlineGames::Adopt(const std::string& body) {
    // Parsing without exceptions: malformed text gives a discarded value, which is not an object
    // and ends here.
    const json j = json::parse(body, nullptr, false);
    if (!j.is_object()) return;
    // An answer that leaves out the token keeps the present one.
    const std::string token = j.value("token", token_);
    const std::string id = j.value("player_id", "");
    const std::string handle = j.value("handle", "");
    // Checked as a whole before anything is assigned, so a bad field cannot leave half of a new
    // account. The word rule also keeps the saved line readable by LoadFiles.
    if (token.size() != 64 || !IsHex(token) || !IsWord(id) || !IsWord(handle)) return;
    const bool changed = token != token_ || id != playerId_ || handle != handle_;
    token_ = token;
    playerId_ = id;
    handle_ = handle;
    if (changed) SaveAccount();
}

// With the account empty, SaveAccount drops this server's line. The outbox is untouched, so
// waiting reports go out under the next account.
void OnlineGames::Forget() {
    token_.clear();
    playerId_.clear();
    handle_.clear();
    SaveAccount();
}

void OnlineGames::ReportScore(std::int64_t score, const std::string& leaderboard) {
    // Only the newest total matters: it is never lower than one not yet sent.
    score_ = Unsent{leaderboard, score, NewKey()};
    // Saved before sending, so an unanswered report survives a restart where saving is on. The new
    // report also cancels a running wait.
    SaveOutbox();
    retryAt_ = 0.0;
    failures_ = 0;
    Flush();
}

void OnlineGames::ReportDaily(const std::string& date, std::vector<Move> moves, int result) {
    // One entry per date: while a day is still waiting, a second report of it is ignored and the
    // first one stands.
    if (std::any_of(dailies_.begin(), dailies_.end(), [&](const PendingDaily& d) { return d.date == date; })) return;
    dailies_.push_back({date, result, std::move(moves)});
    SaveOutbox();
    retryAt_ = 0.0;
    failures_ = 0;
    Flush();
}

std::optional<std::int64_t> OnlineGames::PendingScore() const {
    return score_ ? std::optional<std::int64_t>(score_->score) : std::nullopt;
}

// One report travels at a time. The answer handlers call Flush again once a report is finished, so
// the outbox empties as a chain.
void OnlineGames::Flush() {
    if (sending_ || !HasAccount() || Clock::Time() < retryAt_) return;
    if (score_)
        SendScore();
    else if (!dailies_.empty())
        SendDaily();
}

void OnlineGames::Backoff(const HttpAnswer& a) {
    ++failures_;
    // The wait doubles with each failure in a row: 1, 2, 4, 8 seconds, up to MAX_BACKOFF. The
    // exponent stops at 10 however long the failures go on.
    double wait = std::min(MAX_BACKOFF, std::ldexp(1.0, std::min(failures_ - 1, 10)));
    // The server's own delay can lengthen the wait but not shorten it, and is capped at ten times
    // MAX_BACKOFF.
    if (a.retryAfter > 0.0) wait = std::max(wait, std::min(a.retryAfter, MAX_BACKOFF * 10));
    retryAt_ = Clock::Time() + wait;
    Log::Write("Game service: report kept (" + Describe(a) + "), next try in " + std::to_string(int(wait)) + " s");
}

void OnlineGames::SendScore() {
    // A copy, because ReportScore may replace score_ before the answer comes.
    const Unsent sent = *score_;
    sending_ = true;
    // The key is stored with the score, so a retry, even after a restart, carries the same one and
    // the server can recognise a repeat.
    const json body = {{"score", sent.score}, {"idempotency_key", sent.key}};
    Request("POST", "/v1/leaderboards/" + sent.leaderboard + "/scores", body.dump(), [this, sent](const HttpAnswer& a) {
        if (!Settled(a, "the score " + std::to_string(sent.score))) return;
        // Acknowledged or refused for good: either way it is not sent again.
        if (score_ && score_->key == sent.key) {
            score_.reset();
            SaveOutbox();
        }
        Flush();
    });
}

void OnlineGames::SendDaily() {
    const PendingDaily sent = dailies_.front();
    sending_ = true;
    json moves = json::array();
    // A move is a guess or a bonus: an empty guess marks a bonus, so one with bonus 2 goes out as
    // {"bonus": 2}.
    for (const Move& m : sent.moves)
        moves.push_back(m.guess.empty() ? json{{"bonus", m.bonus}} : json{{"guess", m.guess}});
    const json body = {{"moves", moves}, {"result", sent.result}};
    Request("POST", "/v1/daily/" + sent.date + "/result", body.dump(), [this, date = sent.date](const HttpAnswer& a) {
        if (!Settled(a, "the daily of " + date)) return;
        std::erase_if(dailies_, [&](const PendingDaily& d) { return d.date == date; });
        SaveOutbox();
        Flush();
    });
}

// True means the report is finished, accepted or refused, and the caller removes it. False means
// it stays in the outbox for another attempt.
bool OnlineGames::Settled(const HttpAnswer& a, const std::string& what) {
    sending_ = false;
    if (Transient(a.status)) {
        Backoff(a);
        return false;
    }
    failures_ = 0;
    // The token is not accepted, so the report waits for a new account; the handler in SignUp
    // flushes again once there is one.
    if (a.status == 401) {
        Forget();
        SignUp();
        return false;
    }
    if (a.status == 200)
        ++acknowledged_;
    else
        Log::Warn("Game service refused " + what + " (" + Describe(a) + ": " + a.body.substr(0, 200) + ")");
    return true;
}

void OnlineGames::FetchBoards(const std::string& leaderboard, const std::string& date) {
    for (std::size_t i = 0; i < SPANS.size(); ++i) {
        // Only the state changes here: the rows of the last fetch stay in place until a good
        // answer replaces the board.
        boards_[i].state = Fetch::Loading;
        const std::string path = "/v1/leaderboards/" + leaderboard + "?span=" + SPANS[i] + "&top=10&around=2";
        Request("GET", path, "", [this, i](const HttpAnswer& a) {
            Board& b = boards_[i];
            // A status other than 200 and a body that does not parse both end as a non-object, so
            // one test covers them.
            const json j = a.status == 200 ? json::parse(a.body, nullptr, false) : json();
            if (!j.is_object()) {
                b.state = Fetch::Unreachable;
                return;
            }
            // Starts from an empty board, so a field the answer leaves out does not keep its old
            // value.
            b = Board{};
            b.state = Fetch::Ready;
            b.players = j.value("players", 0);
            if (j.contains("start") && j["start"].is_string()) b.start = j["start"];
            if (j.contains("top") && j["top"].is_array())
                for (const json& r : j["top"]) b.top.push_back(ParseRow(r));
            if (j.contains("me") && j["me"].is_object()) b.me = ParseRow(j["me"]);
            if (j.contains("around") && j["around"].is_array())
                for (const json& r : j["around"]) b.around.push_back(ParseRow(r));
        });
    }
    daily_.state = date.empty() ? Fetch::Idle : Fetch::Loading;
    if (date.empty()) return;
    Request("GET", "/v1/daily/" + date, "", [this](const HttpAnswer& a) {
        const json j = a.status == 200 ? json::parse(a.body, nullptr, false) : json();
        if (!j.is_object()) {
            daily_.state = Fetch::Unreachable;
            return;
        }
        daily_ = Daily{};
        daily_.state = Fetch::Ready;
        daily_.date = j.value("date", "");
        daily_.players = j.value("players", 0);
        if (j.contains("distribution") && j["distribution"].is_object())
            for (std::size_t k = 0; k < BUCKETS.size(); ++k) daily_.counts[k] = j["distribution"].value(BUCKETS[k], 0);
        if (j.contains("me") && j["me"].is_object()) {
            daily_.myResult = j["me"].value("result", 0);
            daily_.place = j["me"].value("place", 0);
        }
    });
}

// The callback gets an empty string on success, otherwise a message to show.
void OnlineGames::ChangeHandle(const std::string& handle, std::function<void(std::string)> done) {
    if (!HasAccount()) {
        Deferred::Post([done = std::move(done)] { done("NOT SIGNED IN"); });
        return;
    }
    Request("PUT", "/v1/players/me/handle", json{{"handle", handle}}.dump(), [this, done](const HttpAnswer& a) {
        const json j = json::parse(a.body, nullptr, false);
        if (a.status == 200) {
            // A 200 without a usable handle still counts as success, but the stored name stays as
            // it was.
            if (j.is_object() && j.contains("handle") && j["handle"].is_string() &&
                IsWord(j["handle"].get<std::string>())) {
                handle_ = j["handle"];
                SaveAccount();
            }
            done("");
            return;
        }
        const std::string error = j.is_object() ? j.value("error", "") : "";
        const std::string reason = j.is_object() ? j.value("reason", "") : "";
        // The order matters: an unreachable server comes first, then the reason in the body, so a
        // 429 that names one shows that instead of the general message.
        if (a.status == 0 || a.status >= 500)
            done("CANNOT REACH THE SERVER");
        else if (error == "handle_taken")
            done("TAKEN BY ANOTHER PLAYER");
        else if (reason == "too_short")
            done("TOO SHORT: 3 TO 16 CHARACTERS");
        else if (reason == "too_long")
            done("TOO LONG: 3 TO 16 CHARACTERS");
        else if (reason == "bad_character")
            done("ONLY A-Z, 0-9, - AND _");
        else if (a.status == 429)
            done("TOO MANY TRIES: WAIT A MOMENT");
        else
            done("REFUSED BY THE SERVER");
    });
}

void OnlineGames::LoadFiles() {
    if (folder_.empty()) return;
    LoadStoredFile(folder_ / ACCOUNT_FILE, "Game service account", [&](const std::string& text) {
        std::vector<int> skipped;
        ForEachStoredLine(text, [&](int number, std::string_view line) {
            const std::string_view kind = NextField(line);
            const std::string_view server = NextField(line);
            const std::string_view token = NextField(line);
            const std::string_view id = NextField(line);
            const std::string_view handle = NextField(line);
            if (kind != "account" || !IsWord(server) || token.size() != 64 || !IsHex(token) || !IsWord(id) ||
                !IsWord(handle) || !line.empty()) {
                skipped.push_back(number);
                return;
            }
            // A sound line of another server is passed over without being counted as skipped. If
            // several match, the last wins.
            if (server != server_) return;
            token_ = token;
            playerId_ = id;
            handle_ = handle;
        });
        return skipped;
    });
    LoadStoredFile(folder_ / OUTBOX_FILE, "Game service reports", [&](const std::string& text) {
        std::vector<int> skipped;
        ForEachStoredLine(text, [&](int number, std::string_view line) {
            const std::string_view kind = NextField(line);
            const std::string_view server = NextField(line);
            bool ok = IsWord(server);
            if (ok && kind == "score") {
                Unsent s;
                s.leaderboard = NextField(line);
                ok = IsWord(s.leaderboard) && ParseNumber(NextField(line), s.score);
                s.key = NextField(line);
                ok = ok && IsWord(s.key) && line.empty();
                if (ok && server == server_) score_ = s;
            } else if (ok && kind == "daily") {
                PendingDaily d;
                d.date = NextField(line);
                ok = d.date.size() == 10 && ParseNumber(NextField(line), d.result);
                // Reads moves such as "g:word" or "b:3" to the end of the line. One bad move ends
                // the loop and rejects the whole line, so a day is never loaded in part.
                while (ok && !line.empty()) {
                    const std::string_view m = NextField(line);
                    Move move;
                    if (m.starts_with("g:") && IsWord(m.substr(2)))
                        move.guess = m.substr(2);
                    else
                        ok = m.starts_with("b:") && ParseNumber(m.substr(2), move.bonus);
                    d.moves.push_back(move);
                }
                if (ok && server == server_) dailies_.push_back(std::move(d));
            } else {
                ok = false;
            }
            if (!ok) skipped.push_back(number);
        });
        return skipped;
    });
}

void OnlineGames::SaveAccount() const {
    if (folder_.empty() || !saves_) return;
    // Accounts of other servers stay as they were.
    std::string out = "# game service accounts: account <server> <token> <player id> <handle>\n";
    std::string old;
    if (ReadRegularFile(folder_ / ACCOUNT_FILE, old, nullptr, 1 << 20))
        ForEachStoredLine(old, [&](int, std::string_view line) {
            std::string_view rest = line;
            NextField(rest);
            // The file is rewritten whole: other servers' lines are copied, this server's are left
            // out, and the current account is added below if there is one.
            if (NextField(rest) != server_) out += std::string(line) + '\n';
        });
    if (HasAccount()) out += "account " + server_ + ' ' + token_ + ' ' + playerId_ + ' ' + handle_ + '\n';
    std::string error;
    // Mode 0600 lets only the file's owner read or write it, since it holds the token.
    if (!AtomicWriteFile(folder_ / ACCOUNT_FILE, out, &error, 0600))
        Log::Warn("Could not save the game service account (" + error + ")");
}

void OnlineGames::SaveOutbox() const {
    if (folder_.empty() || !saves_) return;
    std::string out = "# game service reports not yet acknowledged\n";
    std::string old;
    if (ReadRegularFile(folder_ / OUTBOX_FILE, old, nullptr, 1 << 20))
        ForEachStoredLine(old, [&](int, std::string_view line) {
            std::string_view rest = line;
            NextField(rest);
            // Copies other servers' reports as they are; this server's lines are written afresh
            // from score_ and dailies_, so finished ones disappear.
            if (NextField(rest) != server_) out += std::string(line) + '\n';
        });
    if (score_)
        out += "score " + server_ + ' ' + score_->leaderboard + ' ' + std::to_string(score_->score) + ' ' +
               score_->key + '\n';
    for (const PendingDaily& d : dailies_) {
        out += "daily " + server_ + ' ' + d.date + ' ' + std::to_string(d.result);
        // Writes the same "b:" and "g:" words that LoadFiles reads back, in the order of the
        // moves.
        for (const Move& m : d.moves) out += m.guess.empty() ? " b:" + std::to_string(m.bonus) : " g:" + m.guess;
        out += '\n';
    }
    std::string error;
    if (!AtomicWriteFile(folder_ / OUTBOX_FILE, out, &error))
        Log::Warn("Could not save the game service reports (" + error + ")");
}

}  // namespace plat
