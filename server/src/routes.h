#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "http_types.h"
#include "service.h"
#include "store.h"

// What the routes share: answers in the service's form and the caller as the request names it.
namespace zs {

Response Json(int status, const nlohmann::json& body);
Response Error(int status, const std::string& code, const std::string& message,
               const nlohmann::json& extra = nlohmann::json::object());

// A refusal found inside a transaction: thrown, so the transaction rolls back, and answered.
struct Refused {
    Response response;
};

struct Context {
    const Request& request;
    const Config& config;
    Store& store;
    double now = 0;
    std::optional<Player> player;  // set once the bearer token is checked
    std::string tokenHash;
    std::string Param(const std::string& name) const;  // from the query; empty when absent
    std::int64_t Seconds() const { return static_cast<std::int64_t>(now); }
};

// Body checks every route with a body shares: JSON object, a JSON content type.
std::optional<Response> CheckJsonBody(const Request& request);

Response CreatePlayer(Context& c);
Response ShowPlayer(Context& c);
Response ChangeHandle(Context& c, const nlohmann::json& body);
Response ReportScore(Context& c, const std::string& board, const nlohmann::json& body);
Response ShowLeaderboard(Context& c, const std::string& board);
Response SubmitDay(Context& c, const std::string& date, const nlohmann::json& body);
Response ShowDay(Context& c, const std::string& date);

// Handles: 3 to 16 of A-Z, a-z, 0-9, '-' and '_'. Empty when valid, else the reason code.
std::string HandleProblem(const std::string& handle);

}  // namespace zs
