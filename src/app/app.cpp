#include "app/app.h"

#include <system_error>

#include "app/scene_builder.h"
#include "core/game_scoring.h"
#include "core/group_manager.h"
#include "core/lives_manager.h"
#include "core/password_generator.h"
#include "platform/ads_client.h"
#include "platform/app_control.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/deferred.h"
#include "platform/games_client.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "services/neutral_age_manager.h"
#include "services/play_games_manager.h"
#include "theme/theme_manager.h"

App::App(Options options) : options_(std::move(options)) {}

App::~App() {
    scene_.reset();
    ResetGameState();
}

void App::ResetGameState() {
    plat::Deferred::Clear();
    plat::GamesClient::ResetState();
    plat::AdsClient::ResetState();
    plat::AppControl::Reset();
    plat::Clipboard::Reset();
    PasswordGenerator::ResetState();
    GroupManager::ClearDictionary();
    GroupManager::ClearDudList();
    LivesManager::ResetState();
    GameScoring::ResetState();
    PlayGamesManager::ResetState();
    NeutralAgeManager::ageGroup = -1;
    ThemeManager::currentPaletteID = 0;
}

void App::Launch() {
    scene_.reset();
    ResetGameState();
    plat::Clock::Reset();
    if (options_.seed) plat::Random::Seed(*options_.seed);
    if (options_.dataDir.empty()) {
        plat::PrefStore::Install(plat::PrefStore());
    } else {
        std::error_code ec;
        std::filesystem::create_directories(options_.dataDir, ec);
        if (ec) plat::Log::Write("Could not create the data folder " + options_.dataDir.string() + ": " + ec.message());
        plat::PrefStore::Install(plat::PrefStore(options_.dataDir / "prefs.txt"));
    }
    plat::GamesClient& games = plat::GamesClient::Instance();
    games.SetSignInOutcome(options_.signInSucceeds);
    games.SetDataFolder(options_.dataDir);

    scene_ = std::make_unique<plat::Scene>(REFERENCE_WIDTH, REFERENCE_HEIGHT);
    scene_->MakeCurrent();
    BuildScene(*scene_, options_.config);
    scene_->ActivatePending();
}

void App::Relaunch() {
    // A relaunch continues the random stream rather than replaying the first run.
    options_.seed.reset();
    Launch();
}
