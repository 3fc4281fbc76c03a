#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

// Request bodies: JSON objects, no deeper than MAX_DEPTH, refused before the parser builds anything deeper.
namespace zs {

constexpr int MAX_JSON_DEPTH = 8;

// The deepest nesting of arrays and objects in the text, strings skipped; stops counting past `limit`.
int JsonDepth(std::string_view text, int limit);

// The body as an object; empty on malformed JSON, another top-level value or too deep a nesting.
// An empty body reads as an empty object.
std::optional<nlohmann::json> ParseBody(const std::string& body);

}  // namespace zs
