/*
 * Passes typed reads and writes through to the current preference store, keeping booleans as the
 * integers 1 and 0.
 */
#include "storage/save_load.h"

#include "storage/player_record.h"
#include "sys/prefs.h"

namespace {
plat::PrefStore& Store() { return plat::PrefStore::Current(); }
}  // namespace

// The player record's keys are merged in from its own list, so only keys declared in SaveLoad need
// adding here.
std::map<std::string, bool> SaveLoad::KnownKeys() {
    std::map<std::string, bool> keys;
    for (const std::string* k :
         {&AD_AGE_KEY, &SCORE_KEY, &THEME_KEY, &FIRST_KEY, &SHOW_RELEVANT_KEY, &SOUND_KEY, &ASSIST_KEY})
        keys[*k] = true;
    keys[GAMES_SERVER_KEY] = false;
    for (const auto& [key, isInt] : PlayerRecord::KeyTypes()) keys[key] = isInt;
    return keys;
}

// Stores nothing, unlike the getters, so a caller can tell a missing key from one holding its
// default.
bool SaveLoad::HasKey(const std::string& key) { return Store().HasKey(key); }

int SaveLoad::GetIntPref(const std::string& key, int _default) {
    if (!Store().HasKey(key)) {
        Store().SetInt(key, _default);
        Store().Save();
    }
    return Store().GetInt(key, _default);
}

bool SaveLoad::GetBoolPref(const std::string& key, bool _default) {
    if (!Store().HasKey(key)) {
        Store().SetInt(key, _default ? 1 : 0);
        Store().Save();
    }
    // Any nonzero integer reads as true.
    return Store().GetInt(key, 0) != 0;
}

std::string SaveLoad::GetStrPref(const std::string& key, const std::string& _default) {
    if (!Store().HasKey(key)) {
        Store().SetString(key, _default);
        Store().Save();
    }
    return Store().GetString(key, _default);
}

void SaveLoad::SavePref(const std::string& key, bool state) {
    Store().SetInt(key, state ? 1 : 0);
    Store().Save();
}

// A literal gets here through the const char* overload in the header; without that one it would
// convert to bool and be saved as 1.
void SaveLoad::SavePref(const std::string& key, const std::string& state) {
    Store().SetString(key, state);
    Store().Save();
}

void SaveLoad::SavePref(const std::string& key, int state) {
    Store().SetInt(key, state);
    Store().Save();
}
