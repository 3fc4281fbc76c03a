/*
 * Each run writes its script into the driver's temporary folder, starts the binary through the
 * shell, waits for it to end and gathers exit status, stderr text and state dump into one result.
 * Script, state and error files are numbered per run, but all runs of a driver pass the same data
 * folder. The free functions look up cells in such a dump and check its fields.
 */
#include "sdl/game_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

GameDriver::GameDriver() {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("zb-e2e-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir_);
}

GameDriver::~GameDriver() {
    std::error_code ec;
    // Setting the variable to any value, even an empty one, keeps the folder. The error code stops
    // a failed removal from throwing out of the destructor.
    if (!std::getenv("ZB_KEEP_E2E")) fs::remove_all(dir_, ec);
}

nlohmann::json GameDriver::ReadJson(const fs::path& file) {
    std::ifstream in(file);
    if (!in) return nullptr;
    // With exceptions off, malformed text gives a discarded value instead of a throw; a file that
    // can't be opened gives null.
    return nlohmann::json::parse(in, nullptr, false);
}

static std::string Slurp(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

GameRun GameDriver::Run(const std::string& script, std::optional<std::uint64_t> seed,
                        const std::vector<std::string>& extra, const std::string& environment) {
    const std::string n = std::to_string(++runs_);
    const fs::path scriptFile = dir_ / ("script" + n + ".txt");
    const fs::path stateFile = dir_ / ("state" + n + ".json");
    const fs::path errFile = dir_ / ("stderr" + n + ".txt");
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the command starts.
    std::ofstream(scriptFile) << script;
    std::string command = environment + " '" + ZB_GAME_BINARY + "' --headless" +
                          (seed ? " --seed " + std::to_string(*seed) : std::string()) + " --data-dir '" +
                          (dir_ / "data").string() + "' --script '" + scriptFile.string() + "' --dump-state '" +
                          stateFile.string() + "'";
    for (const std::string& e : extra) command += " '" + e + "'";
    command += " 2> '" + errFile.string() + "'";
    GameRun run;
    const int raw = std::system(command.c_str());
    // A shell that did not exit normally counts as -1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.errors = Slurp(errFile);
    run.state = ReadJson(stateFile);
    return run;
}

std::vector<int> CellsOfWord(const nlohmann::json& state, const std::string& word) {
    for (const auto& [id, group] : state["groups"].items())
        if (group["contents"] == word && !group["cells"].empty()) return group["cells"].get<std::vector<int>>();
    return {};
}

std::vector<int> WrongWordCells(const nlohmann::json& state) {
    std::vector<int> cells;
    for (const auto& candidate : state["candidates"]) {
        if (candidate == state["password"]) continue;
        const auto word = CellsOfWord(state, candidate.get<std::string>());
        // Words no longer on the board are skipped. The order is that of the candidate list, not
        // of the board.
        if (!word.empty()) cells.push_back(word.front());
    }
    return cells;
}

void ExpectLeftWithoutScoring(const GameRun& run, const nlohmann::json& end) {
    EXPECT_FALSE(end["pauseOverlay"]);
    EXPECT_TRUE(end["guesses"].empty());
    EXPECT_EQ(end["lives"], 3);
    EXPECT_EQ(run.state["page"], "freeplay");
    EXPECT_EQ(run.state["score"]["current"], run.state["score"]["overall"]);
    EXPECT_EQ(run.state["prefs"]["SCORE_KEY"], run.state["score"]["overall"]);
}
