#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/session.h"  // FIRST_LAUNCH and StartGame: the script lines of a first launch and a game

// Runs the real game binary headless on a script and reads back what it left behind.
struct GameRun {
    int status = -1;
    std::string errors;    // what the binary printed on stderr
    nlohmann::json state;  // the dump written at exit
};

class GameDriver {
public:
    // Each driver has a data folder of its own, removed at the end.
    GameDriver();
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    // Without a seed the binary picks its own. `environment`: VAR=value words put before the command.
    GameRun Run(const std::string& script, std::optional<std::uint64_t> seed = 7,
                const std::vector<std::string>& extra = {}, const std::string& environment = "");
    const std::filesystem::path& Dir() const { return dir_; }
    std::filesystem::path File(const std::string& name) const { return dir_ / name; }
    static nlohmann::json ReadJson(const std::filesystem::path& file);

private:
    std::filesystem::path dir_;
    int runs_ = 0;
};

// Cells of the group whose contents are `word`, in board order.
std::vector<int> CellsOfWord(const nlohmann::json& state, const std::string& word);
// The first cell of each candidate word other than the password.
std::vector<int> WrongWordCells(const nlohmann::json& state);
// A run whose game was left by the pause overlay: `end` (dumped just after leaving) shows no guess
// and every life, and the run ended on free play with nothing scored and the score stored.
void ExpectLeftWithoutScoring(const GameRun& run, const nlohmann::json& end);
