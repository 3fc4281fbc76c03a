/*
 * Reads the command line into Options in one pass from left to right. Flags are handled first;
 * other arguments must be in a set of known names before the next argument is taken as their
 * value. Numbers and rate limits go through two helpers that write their target only on success.
 * The first bad argument prints a message and ends the parse, and the one rule that joins two
 * options is checked after the loop.
 */
#include "options.h"

#include <charconv>
#include <iostream>
#include <set>
#include <string_view>

namespace zs {
namespace {

// Accepts the text only if all of it is the number: "8080x" stops early and is refused, as is an
// empty text. For a port, "70000" already fails in from_chars because it does not fit the type.
// `out` keeps its old value on failure.
template <class T>
bool Number(std::string_view text, T& out, T lowest, T highest) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < lowest || value > highest) return false;
    out = value;
    return true;
}

// "RATE/BURST", both positive numbers.
bool Limit(std::string_view text, RateLimit& out) {
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) return false;
    // Filled locally so that "20/x", whose first half is valid, leaves `out` untouched. The lower
    // bounds matter to RateLimiter::Take: it divides by the rate, and a bucket capped below one
    // token could never let a request through.
    RateLimit limit;
    if (!Number(text.substr(0, slash), limit.rate, 0.001, 1e6) ||
        !Number(text.substr(slash + 1), limit.burst, 1.0, 1e6))
        return false;
    out = limit;
    return true;
}

}  // namespace

// The defaults quoted in the text are written by hand, so a changed default in Options has to be
// changed here too.
const char* HelpText() {
    return R"(Usage: zorbatin-server [options]

The game service: player accounts, leaderboards and daily results over HTTP (API in server/README.md).

  --database LOCATION     a SQLite file (default: zorbatin.db in the working folder) or
                          postgresql://user@host/db (PostgreSQL 15; libpq's URI form)
  --read-database LOCATION
                          a streaming replica of the PostgreSQL database for the GET requests
                          (leaderboards, daily distributions); writes stay on --database
  --listen ADDRESS        the address to listen on (default 127.0.0.1)
  --port N                the port (default 8080)
  --threads N             I/O threads, each with its own database connection (default 2)
  --words FILE            the word list the daily boards are dealt from (default: the game's own)
  --leaderboard ID        a leaderboard id to keep; repeat for more (default CgkIzb7Kq1EQAhAB)
  --allow-origin ORIGIN   a web page origin allowed by CORS, e.g. https://zorbatin.example; repeatable
  --min-game-seconds N    the shortest possible game, for the score plausibility check (default 4)
  --rate-address R/B      requests a second per address, and the burst (default 20/40)
  --rate-token R/B        requests a second per player token, and the burst (default 10/20)
  --rate-signup R/B       sign-ups a second per address, and the burst (default 0.083/5)
  --behind-proxy          take the client's address from X-Real-IP when the peer is this machine
  --no-request-log        write no line per request
  --migrate-only          bring the database's schema up to date, then exit
  --help                  this text

Exit status: 0 after SIGTERM or SIGINT, 1 when the database or address cannot be used, 2 on a bad option.
)";
}

// A repeated option keeps its last value, except --leaderboard and --allow-origin, which collect
// theirs. --help does not stop the parse, so a bad argument after it still fails.
std::optional<Options> ParseOptions(int argc, char** argv, const std::string& defaultWords) {
    Options o;
    o.words = defaultWords;
    bool leaderboardsGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Moves `i` onto the value so that the loop's own step then passes it; call it once per
        // option. The value is taken as it stands: "--words --help" names a file called "--help".
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string_view(argv[++i]);
        };
        // `arg` was set before value() moved `i`, so the message names the option and not its
        // value.
        auto bad = [&](std::string_view why) -> std::optional<Options> {
            std::cerr << "zorbatin-server: " << arg << ": " << why << " (see --help)\n";
            return std::nullopt;
        };
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--migrate-only") {
            o.migrateOnly = true;
        } else if (arg == "--no-request-log") {
            o.config.logRequests = false;
        } else if (arg == "--behind-proxy") {
            o.config.behindProxy = true;
        } else {
            static const std::set<std::string_view> VALUED = {"--database",     "--read-database", "--listen",
                                                              "--port",         "--threads",       "--words",
                                                              "--leaderboard",  "--allow-origin",  "--min-game-seconds",
                                                              "--rate-address", "--rate-token",    "--rate-signup"};
            // Tested before a value is fetched, so an unknown option at the end of the line is not
            // reported as lacking one. A new option with a value needs an entry in the set as well
            // as a branch below.
            if (!VALUED.contains(arg)) return bad("unknown option");
            const auto v = value();
            if (!v) return bad("needs a value");
            if (arg == "--database") {
                o.database = *v;
            } else if (arg == "--read-database") {
                o.readDatabase = *v;
            } else if (arg == "--listen") {
                o.address = *v;
            } else if (arg == "--port") {
                // The type is spelled out because the int bounds and the unsigned short target
                // would deduce different types for T.
                if (!Number<unsigned short>(*v, o.port, 1, 65535)) return bad("not a port");
            } else if (arg == "--threads") {
                if (!Number(*v, o.threads, 1, 256)) return bad("not 1 to 256");
            } else if (arg == "--words") {
                o.words = *v;
            } else if (arg == "--leaderboard") {
                // The first --leaderboard drops the default list and later ones append: A then B
                // leaves just A and B.
                if (!leaderboardsGiven) o.config.leaderboards.clear();
                leaderboardsGiven = true;
                o.config.leaderboards.emplace_back(*v);
            } else if (arg == "--allow-origin") {
                o.config.allowOrigins.emplace_back(*v);
            } else if (arg == "--min-game-seconds") {
                if (!Number(*v, o.config.minGameSeconds, 1, 3600)) return bad("not 1 to 3600");
            } else if (arg == "--rate-address") {
                if (!Limit(*v, o.config.perAddress)) return bad("not RATE/BURST");
            } else if (arg == "--rate-token") {
                if (!Limit(*v, o.config.perToken)) return bad("not RATE/BURST");
            } else if (arg == "--rate-signup") {
                if (!Limit(*v, o.config.signUps)) return bad("not RATE/BURST");
            } else {
                return bad("unknown option");
            }
        }
    }
    // Checked after the loop so the two options may come in either order. The default --database
    // is a SQLite file, so --read-database alone is refused.
    if (!o.readDatabase.empty() && !(IsPostgresLocation(o.database) && IsPostgresLocation(o.readDatabase))) {
        std::cerr << "zorbatin-server: --read-database: a PostgreSQL replica of a PostgreSQL --database (see --help)\n";
        return std::nullopt;
    }
    return o;
}

}  // namespace zs
