#include "app/app.h"

#include <string>
#include <system_error>

#include "app/scene_builder.h"
// The holders of static state below register their resets in these headers; including them
// here keeps every registration in any program that links the app.
#include "core/guesses.h"
#include "engine/scene.h"
#include "engine/staged_start.h"
#include "services/clients/games_client.h"
#include "services/play_games_manager.h"
#include "storage/save_load.h"
#include "sys/atomic_file.h"
#include "sys/fresh_start.h"
#include "sys/log.h"
#include "sys/prefs.h"
#include "sys/random.h"

App::App(Options options) : options_(std::move(options)) {}

App::~App() {
    scene_.reset();
    ResetGameState();
}

void App::ResetGameState() {
    // Every static state registered its own reset beside its fields.
    plat::FreshStart::Run();
}

void App::Launch() {
    plat::StagedStart start;
    AddLaunchSteps(start);
    start.RunAll();
}

void App::AddLaunchSteps(plat::StagedStart& start) {
    start.Add([this] { OpenStore(); });
    start.Add([this] {
        scene_ = std::make_unique<plat::Scene>(REFERENCE_WIDTH, REFERENCE_HEIGHT);
        scene_->MakeCurrent();
        BuildScene(*scene_, options_.config);
    });
    // The first activation: the saved theme, the word list, the first page. A first launch
    // stores each default it reads: in one save, not one each.
    start.Add([this] {
        plat::PrefStore::Batch batch(plat::PrefStore::Current());
        scene_->ActivatePending();
    });
}

void App::OpenStore() {
    scene_.reset();
    ResetGameState();
    if (options_.seed) {
        plat::Random::Seed(*options_.seed);
        plat::Log::Write("Seed " + std::to_string(*options_.seed));
    }
    lock_ = plat::FolderLock();  // a relaunch claims the folder afresh
    const std::filesystem::path prefsFile =
        options_.dataDir.empty() ? std::filesystem::path() : options_.dataDir / "prefs.txt";
    bool noFolder = options_.noDataFolder;
    if (options_.dataDir.empty()) {
        plat::PrefStore::Install(plat::PrefStore());
    } else {
        std::error_code ec;
        std::filesystem::create_directories(options_.dataDir, ec);
        if (ec) plat::Log::Warn("Could not create the data folder " + options_.dataDir.string() + ": " + ec.message());
        noFolder = !std::filesystem::is_directory(options_.dataDir, ec);
        lock_ = plat::FolderLock(options_.dataDir);
        if (lock_.Held()) plat::RemoveStaleTemporaries(prefsFile);
        plat::PrefStore::Install(plat::PrefStore(prefsFile, SaveLoad::KnownKeys()));
    }
    if (noFolder) {
        plat::PrefStore::Current().KeepFileAsIs(NO_FOLDER);
        plat::Log::Warn("There is no data folder to keep the game in; this session saves nothing");
    }
    plat::GamesClient& games = plat::GamesClient::Instance();
    games.SetSignInOutcome(options_.signInSucceeds);
    if (lock_.Held()) plat::RemoveStaleTemporaries(options_.dataDir / plat::GamesClient::FILE_NAME);
    games.SetDataFolder(options_.dataDir);
    // Two games writing one folder would lose each other's saves; a folder that cannot be
    // claimed at all might have another game on it.
    if (!noFolder && (lock_.Busy() || lock_.Failed())) {
        plat::PrefStore::Current().KeepFileAsIs(lock_.Busy() ? SECOND_WINDOW : NO_LOCK);
        games.KeepFileAsIs();
        plat::Log::Warn((lock_.Busy() ? "Another game is using the data folder " : "Could not lock the data folder ") +
                        options_.dataDir.string() + "; this one plays on but saves nothing");
    }
    plat::PrefStore& store = plat::PrefStore::Current();
    if (options_.gamesServer) {
        if (*options_.gamesServer == "none")
            store.SetString(SaveLoad::GAMES_SERVER_KEY, "");
        else
            store.SetString(SaveLoad::GAMES_SERVER_KEY, *options_.gamesServer);
        store.Save();
    }
    const std::string stored = store.GetString(SaveLoad::GAMES_SERVER_KEY, "");
    games.UseServer(stored.empty() ? options_.defaultGamesServer : stored);
}

void App::Relaunch() {
    // A relaunch continues the random stream rather than replaying the first run.
    options_.seed.reset();
    Launch();
}
