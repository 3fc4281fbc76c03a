/*
 * Ties the game to the game service client: it sets the client up, signs in and out, passes on
 * scores and opens the leaderboard. Setup configures the client the first time and authenticates
 * on every call; the answer sets isSignedIn, which chooses the label and what ChangeLoginState
 * does. Update then has to keep running, since it polls the client for answers and retries.
 */
#include "services/play_games_manager.h"

#include <algorithm>
#include <cstdint>

#include "engine/element.h"
#include "flow/daily_manager.h"
#include "services/clients/games_client.h"
#include "services/handle_field.h"
#include "sys/log.h"
#include "theme/palette.h"
#include "theme/theme_manager.h"

void PlayGamesManager::Setup() {
    // The platform pointer marks the configuration as done, so signing in again only repeats the
    // authentication.
    if (!platform) {
        const auto config = plat::GamesClient::BuildDefaultConfiguration();
        plat::GamesClient::InitializeInstance(config);
        plat::GamesClient::SetDebugLogEnabled(true);
        platform = &plat::GamesClient::Activate();
        platform->SetLeaderboardID(leaderboardID);
        // Passed as a function so that the palette is looked up when the client asks for it, not
        // fixed now. The clamp keeps the index within the list: with five palettes, an ID of 7
        // uses the last, 4.
        platform->SetLook([] {
            const Palette& p = Palette::palettes[static_cast<std::size_t>(
                std::clamp(ThemeManager::currentPaletteID, 0, static_cast<int>(Palette::palettes.size()) - 1))];
            return plat::ScreenLook{p.back, p.fore, p.textContrast};
        });
        platform->SetDailyDate([] {
            const DailyManager* daily = DailyManager::Instance.TryGet();
            // An empty date tells that no daily manager exists at the moment.
            return daily ? daily->TodayDate() : std::string();
        });
    }
    platform->Authenticate([](bool success) {
        if (success) {
            plat::Log::Write("Logged in successfully");
            isSignedIn = true;
        } else {
            plat::Log::Write("Login Failed");
            isSignedIn = false;
        }
    });
    UpdateText();
}

void PlayGamesManager::SignIn() { Setup(); }

void PlayGamesManager::SignOut() {
    plat::GamesClient::Instance().SignOut();
    plat::Log::Write("Logged Out successfully");
    isSignedIn = false;
    UpdateText();
}

void PlayGamesManager::UpdateText() {
    plat::Log::Write("Updated text");
    // The label names what a press will do, not the present state: signed in, it offers to sign
    // out.
    if (loginStateUI) loginStateUI->SetText(isSignedIn ? SIGNOUT_TEXT : SIGNIN_TEXT);
}

void PlayGamesManager::ChangeLoginState() {
    if (isSignedIn)
        SignOut();
    else
        Setup();
}

void PlayGamesManager::AddScoreToLeaderboard(int _currentScore) {
    // Without a sign-in the score is dropped here, not kept for later.
    if (!plat::GamesClient::Instance().IsAuthenticated()) return;
    plat::GamesClient::Instance().ReportScore(static_cast<std::int64_t>(_currentScore), leaderboardID, [](bool) {});
}

void PlayGamesManager::ShowLeaderboard() {
    if (plat::GamesClient::Instance().IsAuthenticated()) plat::GamesClient::Instance().ShowLeaderboardUI();
}

void PlayGamesManager::Update() {
    plat::GamesClient::Instance().Poll();
    if (HandleField* field = HandleField::Instance.TryGet()) field->EndWhenHidden();
}

double PlayGamesManager::WakeTime() const { return plat::GamesClient::Instance().NextWake(); }

// With platform null again, the next Setup configures the client afresh.
void PlayGamesManager::ResetState() {
    platform = nullptr;
    isSignedIn = false;
}
