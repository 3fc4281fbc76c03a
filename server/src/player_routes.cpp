/*
 * Answers the requests that create a player, show one and change a handle. Handles are compared
 * through an upper-case key, so two that differ only in case count as the same. ShowPlayer and
 * ChangeHandle dereference c.player, which must be set before they are called.
 */
#include <algorithm>
#include <cctype>
#include <map>

#include "daily_time.h"
#include "routes.h"
#include "secrets.h"

namespace zs {
namespace {

std::string Upper(std::string s) {
    // The lambda takes unsigned char because toupper is undefined for negative char values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return std::toupper(ch); });
    return s;
}

nlohmann::json PlayerJson(const Player& p) { return {{"player_id", p.id}, {"handle", p.handle}}; }

}  // namespace

std::string HandleProblem(const std::string& handle) {
    const bool allowed = std::all_of(handle.begin(), handle.end(), [](char ch) {
        return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-' ||
               ch == '_';
    });
    // An empty handle passes the character test and ends as "too_short"; "a!" is reported for its
    // character, not its length.
    if (!allowed) return "bad_character";
    if (handle.size() < 3) return "too_short";
    if (handle.size() > 16) return "too_long";
    return "";
}

Response CreatePlayer(Context& c) {
    // Four hex digits give 65,536 handles: when they are crowded, six.
    for (int attempt = 0; attempt < 16; ++attempt) {
        // Only the token's hash goes to the store, so this answer is where the player gets the
        // token itself.
        const std::string token = RandomHex(32);
        // With "TERMINAL-" the handle has 13 characters, or 15 from the ninth attempt on, within
        // the limit of 16.
        Player player{RandomHex(8), "TERMINAL-" + Upper(RandomHex(attempt < 8 ? 2 : 3)), c.Seconds()};
        if (c.store.InsertPlayer(player, Sha256Hex(token))) {
            nlohmann::json body = PlayerJson(player);
            body["token"] = token;
            return Json(201, body);
        }
    }
    return Error(503, "unavailable", "No free handle was found; try again.");
}

Response ShowPlayer(Context& c) {
    nlohmann::json body = PlayerJson(*c.player);
    body["created"] = TimeText(c.player->created);
    return Json(200, body);
}

Response ChangeHandle(Context& c, const nlohmann::json& body) {
    if (!body.contains("handle") || !body["handle"].is_string())
        return Error(400, "bad_request", "The body needs a \"handle\" string.");
    const std::string handle = body["handle"];
    if (const std::string problem = HandleProblem(handle); !problem.empty()) {
        // The keys must match HandleProblem's codes, since `at` throws on one it lacks.
        static const std::map<std::string, std::string> WHY = {
            {"bad_character", "A handle holds only letters A-Z, digits, '-' and '_'."},
            {"too_short", "A handle has at least 3 characters."},
            {"too_long", "A handle has at most 16 characters."}};
        return Error(400, "handle_invalid", WHY.at(problem), {{"reason", problem}});
    }
    const std::string key = Upper(handle);
    // A key the player already owns is let through, so "bob" can become "Bob". SetHandle may still
    // refuse after this look-up, with the same 409.
    const std::optional<std::string> owner = c.store.HandleOwner(key);
    if ((owner && *owner != c.player->id) || !c.store.SetHandle(c.player->id, handle, key))
        return Error(409, "handle_taken", "Another player has that handle.");
    c.player->handle = handle;
    return Json(200, PlayerJson(*c.player));
}

}  // namespace zs
