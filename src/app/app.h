#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/game_config.h"
#include "sys/folder_lock.h"

namespace plat {
class Scene;
class StagedStart;
}  // namespace plat

// One run of the game: the scene, the stored data it opens and the launch.
// Relaunching starts everything afresh on the same data folder, as a new process would.
class App {
public:
    struct Options {
        GameConfig config;
        std::optional<std::uint64_t> seed;
        std::filesystem::path dataDir;  // empty: preferences in memory only
        // No data folder could be found (HOME unset, or a file in its place): the game keeps
        // nothing, and says so on every page.
        bool noDataFolder = false;
        bool signInSucceeds = true;
        // The game service's address for this launch and the next ("none" forgets the stored
        // one); unset: the stored one, if any, else the local client.
        std::optional<std::string> gamesServer;
        // Used when none is stored, and not stored: the server the web page came from.
        std::string defaultGamesServer;
    };

    // Why nothing is saved, as every page then says.
#ifdef __EMSCRIPTEN__
    static inline const std::string SECOND_WINDOW = "another tab has the game open";
#else
    static inline const std::string SECOND_WINDOW = "another window has the game open";
#endif
    static inline const std::string NO_FOLDER = "there is no data folder to keep it in";
    static inline const std::string NO_LOCK = "the data folder cannot be locked against a second window";

    explicit App(Options options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Builds the scene and runs the launch (its first activation).
    void Launch();
    // The same launch as steps (the store opened, the scene built, its first activation), for
    // a start that lets a browser paint between them; Scene() is there after the last.
    void AddLaunchSteps(plat::StagedStart& start);
    void Relaunch();
    plat::Scene& Scene() { return *scene_; }

    // Forgets every static game state, as at a fresh start of the process.
    static void ResetGameState();

private:
    // Forgets the last run and opens the data folder and its stores.
    void OpenStore();

    Options options_;
    // Held while this run uses its data folder; a second game on it plays without saving.
    plat::FolderLock lock_;
    std::unique_ptr<plat::Scene> scene_;
};
