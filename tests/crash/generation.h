#pragma once

#include <map>
#include <string>

#include "sys/prefs.h"

// What the store holds after a save of generation `gen`: every key changes with each
// generation, so a file mixing two generations (a torn save) cannot pass for either.
namespace crash {

inline constexpr const char* GEN_KEY = "GEN";

inline std::map<std::string, plat::PrefStore::Value> GenerationValues(int gen) {
    std::map<std::string, plat::PrefStore::Value> values;
    values[GEN_KEY] = gen;
    for (int i = 0; i < 6; ++i) {
        const int v = gen * 97 + i;
        values["INT_" + std::to_string(i)] = i % 2 ? -v : v;
    }
    // Spaces, escapes and line breaks inside values must survive a round trip.
    values["STR_SHORT"] = "gen " + std::to_string(gen) + "  two  spaces";
    values["STR_ESCAPES"] = "a\\b\nline " + std::to_string(gen) + "\r\n\\n " + std::string("nul\0end", 7);
    // A large value makes a save long enough to be killed in the middle of writing.
    const std::size_t size = 4000 + static_cast<std::size_t>(gen % 13) * 4000;
    std::string big(size, ' ');
    for (std::size_t j = 0; j < size; ++j)
        big[j] = static_cast<char>('a' + (static_cast<std::size_t>(gen) * 7 + j * 13) % 26);
    big[size / 2] = '\n';
    big += "#" + std::to_string(gen);
    values["STR_BIG"] = std::move(big);
    return values;
}

inline void ApplyGeneration(plat::PrefStore& store, int gen) {
    for (auto& [key, value] : GenerationValues(gen)) {
        if (const int* i = std::get_if<int>(&value))
            store.SetInt(key, *i);
        else
            store.SetString(key, std::get<std::string>(value));
    }
}

}  // namespace crash
