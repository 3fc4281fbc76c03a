#pragma once

#include <map>
#include <string>

// Typed reads and writes over the preference store, and the keys of everything stored.
// A read of a missing key first stores and saves the default; every write is saved at once.
class SaveLoad {
public:
    static inline const std::string AD_AGE_KEY = "AGE_GROUP_KEY";
    static inline const std::string SCORE_KEY = "SCORE_KEY";
    static inline const std::string THEME_KEY = "THEME_KEY";
    static inline const std::string FIRST_KEY = "FIRST_KEY";
    static inline const std::string SHOW_RELEVANT_KEY = "SHOW_RELEVANT_KEY";
    static inline const std::string SOUND_KEY = "SOUND_KEY";    // 1 on, 0 off
    static inline const std::string ASSIST_KEY = "ASSIST_KEY";  // 1 on, 0 off (the default)
    // The game service's address; empty: the local client.
    static inline const std::string GAMES_SERVER_KEY = "GAMES_SERVER_KEY";

    // Every key the game stores and its type, so a line of the other type reads as damaged.
    static std::map<std::string, bool> KnownKeys();

    static bool HasKey(const std::string& key);
    static int GetIntPref(const std::string& key, int _default);
    static bool GetBoolPref(const std::string& key, bool _default);
    static std::string GetStrPref(const std::string& key, const std::string& _default);
    static void SavePref(const std::string& key, bool state);
    static void SavePref(const std::string& key, const std::string& state);
    static void SavePref(const std::string& key, const char* state) { SavePref(key, std::string(state)); }
    static void SavePref(const std::string& key, int state);
};
