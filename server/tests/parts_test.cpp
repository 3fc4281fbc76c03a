// The service's parts that need no database: hashes, token checks, body limits, rate buckets, options.
#include <gtest/gtest.h>

#include "json_body.h"
#include "options.h"
#include "ranks.h"
#include "rate_limit.h"
#include "secrets.h"

namespace zs {
namespace {

TEST(Secrets, Sha256MatchesTheStandardsVectors) {
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // These 56 bytes no longer fit one 64-byte block with the padding byte and the 8-byte length,
    // so this vector needs a second block.
    EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST(Secrets, TokensAreFreshAndComparedWhole) {
    // 32 is a count of bytes: the token is 64 hex characters long, which the 63-character prefix
    // below relies on.
    const std::string a = RandomHex(32), b = RandomHex(32);
    EXPECT_TRUE(IsTokenShape(a));
    EXPECT_NE(a, b);
    EXPECT_TRUE(ConstantTimeEqual(a, a));
    EXPECT_FALSE(ConstantTimeEqual(a, b));
    EXPECT_FALSE(ConstantTimeEqual(a, a.substr(0, 63)));
    EXPECT_FALSE(ConstantTimeEqual("", "x"));
    // One character too few, one too many, upper-case hex, and the right length with one character
    // that is no hex digit.
    for (const std::string& t : std::vector<std::string>{std::string(63, 'a'), std::string(65, 'a'),
                                                         std::string(64, 'A'), std::string(63, 'a') + "g"})
        EXPECT_FALSE(IsTokenShape(t)) << t;
}

TEST(JsonBody, DepthIsLimitedBeforeParsingAndStringsDoNotCount) {
    EXPECT_EQ(JsonDepth(R"({"a":[1,{"b":2}]})", 8), 3);
    // The brackets are text inside a string, and the escaped quote does not end it, so only the
    // outer object counts.
    EXPECT_EQ(JsonDepth(R"({"a":"[[[[[[[[[[\"[[["})", 8), 1);
    EXPECT_TRUE(ParseBody(R"({"a":[[[[[[[1]]]]]]]})"));  // 8 levels
    // Eight arrays inside the object make nine levels, one more than is accepted.
    EXPECT_FALSE(ParseBody(R"({"a":[[[[[[[[1]]]]]]]]})"));
    EXPECT_FALSE(ParseBody(std::string(100000, '[')));
    // A body of blanks is accepted as an empty value, not refused as bad JSON.
    EXPECT_TRUE(ParseBody("  ")->empty());
    // Valid JSON that is not an object is refused as well as broken text, trailing text and a
    // trailing comma.
    for (const std::string& bad : std::vector<std::string>{"[]", "1", "\"x\"", "{", "{}{}", "{\"a\":1,}", "nul"})
        EXPECT_FALSE(ParseBody(bad)) << bad;
}

TEST(RateLimits, ABucketRefillsAtItsRateUpToItsBurst) {
    // Two tokens a second with room for three. The time is passed in, so the test needs no
    // waiting. Take returns 0 when it grants a token, otherwise the seconds to wait.
    RateLimiter limiter({2, 3});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(limiter.Take("a", 100), 0);
    // The next token is half a second away, and the wait comes back as the whole second 1.
    EXPECT_EQ(limiter.Take("a", 100), 1);
    // Each key has its own bucket, so "b" is still full.
    EXPECT_EQ(limiter.Take("b", 100), 0);
    EXPECT_EQ(limiter.Take("a", 100.5), 0);  // one back after half a second
    EXPECT_GT(limiter.Take("a", 100.5), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(limiter.Take("a", 1000), 0);  // no more than the burst, however long
    EXPECT_GT(limiter.Take("a", 1000), 0);
    // One token a minute: once the single token is gone, the wait is the full 60 seconds.
    RateLimiter slow({1.0 / 60, 1});
    EXPECT_EQ(slow.Take("a", 0), 0);
    EXPECT_EQ(slow.Take("a", 0), 60);
}

// The rank count adds up one range of buckets per level, so the ranges must cover the scores above
// x without gap or overlap. A gap would leave a higher player uncounted and an overlap would count
// one twice. The probes sit on and beside powers of 1024 and at the top of the integer range, and
// each is paired with each, itself included.
TEST(Ranks, EachHigherScoreIsCountedAtExactlyOneLevel) {
    const std::int64_t probes[] = {
        1, 5, 1023, 1024, 1025, 1048575, 1048576, 123456789, std::int64_t{1} << 62, INT64_MAX - 1, INT64_MAX};
    for (std::int64_t x : probes)
        for (std::int64_t y : probes) {
            int counted = 0;
            for (int level = 0; level < ranks::LEVELS; ++level) {
                const ranks::Range r = ranks::Between(x, level);
                const std::int64_t b = ranks::Bucket(y, level);
                counted += b > r.above && b <= r.last;
            }
            EXPECT_EQ(counted, y > x ? 1 : 0) << x << " " << y;
        }
}

TEST(Options, TheCommandLineIsReadOrRefused) {
    // The arguments are taken by value, so argv points into strings that can be written to and
    // that live until ParseOptions returns.
    auto parse = [](std::vector<std::string> args) {
        std::vector<char*> argv{const_cast<char*>("zorbatin-server")};
        for (auto& a : args) argv.push_back(a.data());
        return ParseOptions(static_cast<int>(argv.size()), argv.data(), "words");
    };
    const auto o = parse({"--database", "postgresql://db/z", "--port", "9000", "--leaderboard", "A", "--leaderboard",
                          "B", "--allow-origin", "https://z.example", "--rate-token", "2.5/7"});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->database, "postgresql://db/z");
    EXPECT_EQ(o->port, 9000);
    EXPECT_EQ(o->config.leaderboards, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(o->config.perToken.rate, 2.5);
    EXPECT_EQ(o->words, "words");
    EXPECT_EQ(parse({})->database, "zorbatin.db");
    EXPECT_EQ(parse({"--database", "postgresql://db/z", "--read-database", "postgresql://replica/z"})->readDatabase,
              "postgresql://replica/z");
    // Ports 0 and 65536 lie just outside the valid range. A read database is refused when no main
    // PostgreSQL database is named with it, though the same address was accepted above beside one.
    for (const auto& bad : std::vector<std::vector<std::string>>{{"--port", "0"},
                                                                 {"--port", "65536"},
                                                                 {"--port"},
                                                                 {"--threads", "x"},
                                                                 {"--rate-address", "5"},
                                                                 {"--read-database", "postgresql://replica/z"},
                                                                 {"--read-database", "z.db"},
                                                                 {"--frobnicate"}})
        EXPECT_FALSE(parse(bad)) << bad[0];
}

}  // namespace
}  // namespace zs
