/*
 * Turns a request body into a JSON object, measuring its nesting as plain text before the parser
 * sees it.
 */
#include "json_body.h"

namespace zs {

int JsonDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            // Stopping at the first bracket past the limit returns limit + 1: nine '[' in a row
            // give 9 against 8, enough for ParseBody to refuse.
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

std::optional<nlohmann::json> ParseBody(const std::string& body) {
    if (body.find_first_not_of(" \t\r\n") == std::string::npos) return nlohmann::json::object();
    if (JsonDepth(body, MAX_JSON_DEPTH) > MAX_JSON_DEPTH) return std::nullopt;
    // With exceptions turned off, malformed text comes back as a discarded value instead of a
    // throw.
    nlohmann::json value = nlohmann::json::parse(body, nullptr, false);
    if (value.is_discarded() || !value.is_object()) return std::nullopt;
    return value;
}

}  // namespace zs
