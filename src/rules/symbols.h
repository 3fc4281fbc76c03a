#pragma once

#include <array>
#include <string>

#include "sys/random.h"

// The 44 one-character strings drawn for symbol cells, in the order both terminals hold them.
inline const std::array<std::string, 44> SYMBOL_TABLE = {
    "`", "\u00AC", "!",  "1", "2", "3", "4", "5", "6", "7", "8", "9", "0",  "'", "\u00A3",
    "$", "%",      "^",  "&", "*", "(", ")", "-", "_", "=", "+", "[", "{",  "]", "}",
    ";", ":",      "\"", "@", "#", "~", ",", "<", ".", ">", "/", "?", "\\", "|"};

// "0x" and the value as four upper-case hexadecimal digits, then one space.
std::string FormatHexAddress(int value);

namespace rules {
// One symbol of the table, drawn uniformly.
inline const std::string& RandomSymbol(plat::RandomSource& random) {
    return SYMBOL_TABLE[static_cast<std::size_t>(random.Range(0, static_cast<int>(SYMBOL_TABLE.size())))];
}
}  // namespace rules
