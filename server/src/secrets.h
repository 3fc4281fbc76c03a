#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Tokens and their hashes: a token leaves the server once, at sign-in; only its hash is kept.
namespace zs {

// Lowercase hex of `bytes` bytes from the system's cryptographic source.
std::string RandomHex(std::size_t bytes);
// SHA-256 of the bytes, as 64 lowercase hex digits.
std::string Sha256Hex(std::string_view bytes);
// Equal texts, in a time that depends on their lengths only.
bool ConstantTimeEqual(std::string_view a, std::string_view b);
// 64 lowercase hex digits, the shape of every token this server issues.
bool IsTokenShape(std::string_view token);

}  // namespace zs
