// The game service's request handlers over a private SQLite database: any request gets a
// well-formed answer, JSON for the API, and never a failure of the server's own (500). Inputs
// are "METHOD TARGET", header lines, a blank line and the body; "$TOKEN" stands for the token
// of a signed-in player, so the handlers behind the sign-in are reached too.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "check.h"
#include "connections.h"
#include "migrations.h"
#include "rules/draw.h"
#include "service.h"

namespace {

zs::Connections* connections = nullptr;
zs::Service* service = nullptr;
std::string token;

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

zs::Request Parse(const std::string& input) {
    zs::Request r;
    r.remote = "127.0.0.1";
    const std::size_t lineEnd = std::min(input.find('\n'), input.size());
    const std::string first = input.substr(0, lineEnd);
    const std::size_t space = first.find(' ');
    r.method = first.substr(0, space);
    r.target = space == std::string::npos ? "/" : first.substr(space + 1);
    std::size_t at = lineEnd + 1;
    while (at < input.size()) {
        const std::size_t end = std::min(input.find('\n', at), input.size());
        const std::string line = input.substr(at, end - at);
        at = end + 1;
        if (line.empty()) break;
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos)
            r.headers[line.substr(0, colon)] = line.substr(std::min(colon + 2, line.size()));
    }
    if (at < input.size()) r.body = input.substr(at, 4096);
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    AnswerHelp(argc, argv);
    connections = new zs::Connections(":memory:");
    zs::Migrate(connections->ForThisThread());
    zs::Config config;
    config.logRequests = false;
    config.perAddress = config.perToken = config.signUps = {1e9, 1e9};
    config.allowOrigins = {"https://zorbatin.example"};
    config.now = [] { return 1798459200.0; };
    config.words = rules::ReadWordList("PLANET\nPLAINS\nPLACES\nPLANKS\nPLANTS\nPLAYER\nPLEASE\nFOREST\nFORGET\n");
    service = new zs::Service(config, []() -> zs::Database& { return connections->ForThisThread(); });
    const zs::Response signUp = service->Handle({"POST", "/v1/players", {}, "", "127.0.0.1"});
    token = nlohmann::json::parse(signUp.body)["token"];
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = Replace(std::string(reinterpret_cast<const char*>(data), size), "$TOKEN", token);
    const zs::Response r = service->Handle(Parse(input));
    Check(r.status >= 200 && r.status < 600, "an answer without a status");
    Check(r.status != 500, "the server failed on a request");
    if (r.contentType == "application/json")
        Check(!nlohmann::json::parse(r.body, nullptr, false).is_discarded(), "a JSON answer that is not JSON");
    return 0;
}
