#include "service.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <vector>

#include "daily_time.h"
#include "json_body.h"
#include "routes.h"
#include "secrets.h"

namespace zs {
namespace {

std::vector<std::string> Segments(const std::string& path) {
    std::vector<std::string> out;
    std::size_t start = 1;
    while (start <= path.size()) {
        const std::size_t end = path.find('/', start);
        out.push_back(path.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

bool Listed(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Log fields come from the request: anything but plain printable ASCII is shown escaped, so a
// request cannot forge or break a line.
std::string Printable(const std::string& text) {
    std::string out;
    for (unsigned char ch : text.substr(0, 200)) {
        if (ch >= 0x20 && ch < 0x7f && ch != '"') {
            out += static_cast<char>(ch);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", ch);
            out += hex;
        }
    }
    return out;
}

}  // namespace

Response Json(int status, const nlohmann::json& body) { return {status, "application/json", body.dump(), {}}; }

Response Error(int status, const std::string& code, const std::string& message, const nlohmann::json& extra) {
    nlohmann::json body = extra;
    body["error"] = code;
    body["message"] = message;
    return Json(status, body);
}

std::string Context::Param(const std::string& name) const {
    const std::size_t q = request.target.find('?');
    if (q == std::string::npos) return "";
    const std::string query = request.target.substr(q + 1);
    std::size_t start = 0;
    while (start <= query.size()) {
        const std::size_t end = std::min(query.find('&', start), query.size());
        const std::string pair = query.substr(start, end - start);
        const std::size_t eq = pair.find('=');
        if (pair.substr(0, eq) == name) return eq == std::string::npos ? "" : pair.substr(eq + 1);
        start = end + 1;
    }
    return "";
}

std::optional<Response> CheckJsonBody(const Request& request) {
    if (request.body.find_first_not_of(" \t\r\n") != std::string::npos &&
        !request.Header("content-type").starts_with("application/json"))
        return Error(415, "unsupported_media_type", "The body must be application/json.");
    return std::nullopt;
}

struct Service::Impl {
    Config config;
    ConnectionSource connection;
    ConnectionSource reads;
    Metrics metrics;
    RateLimiter perAddress{config.perAddress};
    RateLimiter perToken{config.perToken};
    RateLimiter signUps{config.signUps};
    std::atomic<int> prunedDay{-1};

    Impl(Config c, ConnectionSource source, ConnectionSource readSource)
        : config(std::move(c)), connection(std::move(source)), reads(std::move(readSource)) {
        if (!config.now)
            config.now = [] {
                using namespace std::chrono;
                return duration<double>(system_clock::now().time_since_epoch()).count();
            };
    }

    // Reads go to the replica when there is one; they change nothing, so its lag only delays what they show.
    bool OnReplica(const Request& r) const { return reads && r.method == "GET"; }

    // A leaderboard shows only the current day and week, so older spans are removed, keeping a
    // week of days and the last week: once a day per process, after a report, in a transaction of
    // its own. A failure is logged and tried again at the next report; the report stands.
    void PruneOldSpans(double now) {
        constexpr int KEEP_DAYS = 7;
        const int today = Today(now);
        if (prunedDay.exchange(today) == today) return;
        try {
            Store store(connection());
            store.Transaction([&] {
                for (const std::string& board : config.leaderboards)
                    store.PruneSpans(board, today - KEEP_DAYS, MondayOf(today) - 7);
                return 0;
            });
        } catch (const std::exception& e) {
            prunedDay = -1;
            std::cerr << "pruning old day and week spans failed: " << e.what() << "\n";
        }
    }

    Response RateLimited(int seconds) {
        metrics.RateLimited();
        Response r = Error(429, "rate_limited", "Too many requests; try again later.");
        r.headers.emplace_back("Retry-After", std::to_string(seconds));
        return r;
    }

    // The caller named by the bearer token, if any; a 401 when the header is there but does not name a player.
    std::optional<Response> Authenticate(Context& c, bool required) {
        const std::string header = c.request.Header("authorization");
        if (header.empty() && !required) return std::nullopt;
        const std::string token = header.starts_with("Bearer ") ? header.substr(7) : "";
        if (IsTokenShape(token)) {
            const std::string hash = Sha256Hex(token);
            // The lookup is by the hash, never by the token; the stored hash is then compared in constant time.
            auto player = c.store.PlayerByTokenHash(hash);
            // A player signed up a moment ago may not have reached the replica yet.
            if (!player && OnReplica(c.request)) player = Store(connection()).PlayerByTokenHash(hash);
            if (player) {
                c.player = std::move(player);
                c.tokenHash = hash;
                if (const int wait = perToken.Take(hash, c.now)) return RateLimited(wait);
                return std::nullopt;
            }
        }
        Response r = Error(401, "unauthorized", "A valid bearer token is needed.");
        r.headers.emplace_back("WWW-Authenticate", "Bearer");
        return r;
    }

    Response Route(Context& c, std::string& route) {
        const Request& r = c.request;
        const std::string path = r.target.substr(0, r.target.find('?'));
        const std::vector<std::string> s = Segments(path);
        auto body = [&]() -> std::optional<nlohmann::json> { return ParseBody(r.body); };
        auto badBody = [] { return Error(400, "bad_request", "The body is not a JSON object of at most 8 levels."); };
        auto wrongMethod = [] { return Error(405, "method_not_allowed", "That method is not served here."); };

        if (path == "/healthz") {
            route = "/healthz";
            if (r.method != "GET") return wrongMethod();
            c.store.Db().Query("SELECT 1");
            if (OnReplica(r)) connection().Query("SELECT 1");
            return {200, "text/plain", "ok\n", {}};
        }
        if (path == "/metrics") {
            route = "/metrics";
            if (r.method != "GET") return wrongMethod();
            return {200, "text/plain; version=0.0.4", metrics.Text(), {}};
        }
        if (s.size() < 2 || s[0] != "v1") return Error(404, "not_found", "Nothing is served at that path.");

        const bool write = r.method == "POST" || r.method == "PUT";
        if (write) {
            if (auto refusal = CheckJsonBody(r)) return *refusal;
        }
        // One route per shape of path; the method is checked after the shape.
        if (s.size() == 2 && s[1] == "players") {
            route = "/v1/players";
            if (r.method != "POST") return wrongMethod();
            if (!body()) return badBody();
            if (const int wait = signUps.Take(r.remote, c.now)) return RateLimited(wait);
            return CreatePlayer(c);
        }
        if (s.size() == 3 && s[1] == "players" && s[2] == "me") {
            route = "/v1/players/me";
            if (r.method != "GET") return wrongMethod();
            if (auto refusal = Authenticate(c, true)) return *refusal;
            return ShowPlayer(c);
        }
        if (s.size() == 4 && s[1] == "players" && s[2] == "me" && s[3] == "handle") {
            route = "/v1/players/me/handle";
            if (r.method != "PUT") return wrongMethod();
            if (auto refusal = Authenticate(c, true)) return *refusal;
            const auto b = body();
            return b ? ChangeHandle(c, *b) : badBody();
        }
        if ((s.size() == 3 || (s.size() == 4 && s[3] == "scores")) && s[1] == "leaderboards") {
            const bool scores = s.size() == 4;
            route = scores ? "/v1/leaderboards/{id}/scores" : "/v1/leaderboards/{id}";
            if (r.method != (scores ? "POST" : "GET")) return wrongMethod();
            if (!Listed(config.leaderboards, s[2]))
                return Error(404, "unknown_leaderboard", "This server keeps no leaderboard of that id.");
            if (auto refusal = Authenticate(c, scores)) return *refusal;
            if (!scores) return ShowLeaderboard(c, s[2]);
            const auto b = body();
            return b ? ReportScore(c, s[2], *b) : badBody();
        }
        if ((s.size() == 3 || (s.size() == 4 && s[3] == "result")) && s[1] == "daily") {
            const bool submit = s.size() == 4;
            route = submit ? "/v1/daily/{date}/result" : "/v1/daily/{date}";
            if (r.method != (submit ? "POST" : "GET")) return wrongMethod();
            if (auto refusal = Authenticate(c, submit)) return *refusal;
            if (!submit) return ShowDay(c, s[2]);
            const auto b = body();
            return b ? SubmitDay(c, s[2], *b) : badBody();
        }
        return Error(404, "not_found", "Nothing is served at that path.");
    }

    Response Handle(const Request& received) {
        Request proxied;
        const bool fromProxy = config.behindProxy && (received.remote == "127.0.0.1" || received.remote == "::1") &&
                               !received.Header("x-real-ip").empty();
        if (fromProxy) {
            proxied = received;
            proxied.remote = received.Header("x-real-ip");
        }
        const Request& request = fromProxy ? proxied : received;
        const auto began = std::chrono::steady_clock::now();
        const double now = config.now();
        std::string route = "other";
        const std::string origin = request.Header("origin");
        const bool allowed = !origin.empty() && Listed(config.allowOrigins, origin);
        std::string player = "-";
        Response response = [&]() -> Response {
            if (request.method == "OPTIONS") {
                route = "preflight";
                if (!allowed) return Error(403, "origin_not_allowed", "That origin is not on the allow-list.");
                Response r{204, "text/plain", "", {}};
                r.headers = {{"Access-Control-Allow-Methods", "GET, POST, PUT, OPTIONS"},
                             {"Access-Control-Allow-Headers", "Authorization, Content-Type"},
                             {"Access-Control-Max-Age", "600"}};
                return r;
            }
            if (const int wait = perAddress.Take(request.remote, now)) return RateLimited(wait);
            try {
                Store store(OnReplica(request) ? reads() : connection());
                Context c{request, config, store, now, std::nullopt, {}};
                Response r = [&] {
                    try {
                        return Route(c, route);
                    } catch (const Refused& refused) {
                        return refused.response;
                    }
                }();
                if (c.player) player = c.player->id;
                if (route == "/v1/leaderboards/{id}/scores" && r.status == 200) PruneOldSpans(now);
                return r;
            } catch (const Unavailable& e) {
                metrics.DatabaseError();
                std::cerr << "database unavailable: " << e.what() << "\n";
                Response r = Error(503, "unavailable", "The database cannot be reached; try again shortly.");
                r.headers.emplace_back("Retry-After", "1");
                return r;
            } catch (const std::exception& e) {
                std::cerr << "internal error on " << route << ": " << e.what() << "\n";
                return Error(500, "internal", "The server failed; the request changed nothing.");
            }
        }();
        if (allowed) {
            response.headers.emplace_back("Access-Control-Allow-Origin", origin);
            response.headers.emplace_back("Vary", "Origin");
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        metrics.Request(route, response.status, seconds);
        if (config.logRequests) {
            // The path only: the query and the body stay out, and no header is written.
            char line[640];
            std::snprintf(line, sizeof line, "%s %s %s \"%s\" %d %.3fms player=%s\n",
                          TimeText(static_cast<std::int64_t>(now)).c_str(), Printable(request.remote).c_str(),
                          Printable(request.method).c_str(),
                          Printable(request.target.substr(0, request.target.find('?'))).c_str(), response.status,
                          seconds * 1000, player.c_str());
            std::fputs(line, stderr);
        }
        return response;
    }
};

Service::Service(Config config, ConnectionSource connection, ConnectionSource reads)
    : impl_(std::make_unique<Impl>(std::move(config), std::move(connection), std::move(reads))) {}
Service::~Service() = default;
Response Service::Handle(const Request& request) { return impl_->Handle(request); }
const Config& Service::Settings() const { return impl_->config; }

}  // namespace zs
