/*
 * Adds up the current game's points from the rules' bonuses and banks them into a stored overall
 * score. GrabScoreValue must load the stored total before AddToOverallScore adds to it. Banking
 * leaves the game's points in place, so ResetGameScore has to run before the next game or they
 * would count twice.
 */
#include "core/game_scoring.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "flow/page_manager.h"
#include "rules/rules.h"
#include "services/play_games_manager.h"
#include "storage/save_load.h"
#include "sys/log.h"
#include "sys/prefs.h"

void GameScoring::GrabScoreValue() {
    overallGameScore = SaveLoad::GetIntPref(SaveLoad::SCORE_KEY, 0);
    preOverallGameScore = overallGameScore;
}

void GameScoring::AddToOverallScore() {
    // Keeps the total from before this game: banking 30 onto 100 leaves 100 here and 130 in the
    // overall score.
    preOverallGameScore = overallGameScore;
    overallGameScore = SaturatedSum(overallGameScore, currentGameScore);
    plat::Log::Write("New highscore " + std::to_string(overallGameScore));
    SaveLoad::SavePref(SaveLoad::SCORE_KEY, overallGameScore);
    // The report follows the save of the whole banked game, so a leaderboard never holds a
    // score that the player's own record lost.
    const int reported = overallGameScore;
    // Captures the copied total, so a later change to the score before the save cannot alter what
    // is reported.
    plat::PrefStore::Current().AfterSave([reported] { PlayGamesManager::Get().AddScoreToLeaderboard(reported); });
}

int GameScoring::SaturatedSum(int a, int b) {
    // Widening one operand makes the addition 64-bit: 2147483640 + 100 gives 2147483740, which the
    // clamp lowers to 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void GameScoring::ResetGameScore() { currentGameScore = 0; }

void GameScoring::ClearGameScore() {
    currentGameScore = 0;
    preOverallGameScore = 0;
    overallGameScore = 0;
    SaveLoad::SavePref(SaveLoad::SCORE_KEY, 0);
    PageManager::Get().SetScoreText(0);
}

void GameScoring::GuessBonus() { currentGameScore += rules::GuessBonus(selectedDifficulty); }
void GameScoring::LikenessBonus(int _likeness) { currentGameScore += rules::LikenessBonus(_likeness); }
void GameScoring::FoundPasswordBonus() { currentGameScore += rules::FoundPasswordBonus(selectedDifficulty); }
void GameScoring::IncreaseGameScore(int _value) { currentGameScore += _value; }
void GameScoring::DecreaseGameScore(int _value) { currentGameScore -= _value; }
