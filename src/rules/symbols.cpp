/*
 * Formats the low 16 bits only: 0x12345 gives "0x2345 ".
 */
#include "symbols.h"

#include <cstdio>

std::string FormatHexAddress(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%04X ", static_cast<unsigned>(value) & 0xFFFFu);
    return buffer;
}
