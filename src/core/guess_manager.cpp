#include "core/guess_manager.h"

#include "core/game_scoring.h"
#include "core/game_sounds.h"
#include "core/group_manager.h"
#include "core/guesses.h"
#include "core/lives_manager.h"
#include "core/password_generator.h"
#include "flow/assist_manager.h"
#include "flow/daily_manager.h"
#include "flow/game_controller.h"
#include "flow/guess_ui.h"
#include "rules/rules.h"
#include "sys/prefs.h"

bool GuessManager::AllLetters(const std::string& _text) { return rules::AllLetters(_text); }

void GuessManager::SubmitGuess(int _groupID) {
    const std::string guess = GroupManager::GetContents(_groupID);
    if (!rules::Judgeable(guess, PasswordGenerator::passwordWord)) return;
    // With the assist on a repeat costs nothing; off, it costs an attempt like any wrong guess.
    if (AssistManager* assist = AssistManager::Instance.TryGet(); assist && assist->IgnoresRepeat(guess)) return;
    if (DailyManager* daily = DailyManager::Instance.TryGet()) daily->MoveMade({guess, -1});
    // Everything the finishing guess changes (its mark, the first-win flag, the score and
    // the record) is saved once, at the end of this tap.
    plat::PrefStore::Batch batch(plat::PrefStore::Current());
    const int likeness = CalculateLikeness(guess);
    GameScoring::LikenessBonus(likeness);
    if (rules::IsCorrect(likeness, PasswordGenerator::passwordLength)) {
        GameScoring::FoundPasswordBonus();
        CorrectGuess(guess);
    } else {
        IncorrectGuess(guess, likeness);
    }
}

int GuessManager::CalculateLikeness(const std::string& _guess) {
    return rules::Likeness(_guess, PasswordGenerator::passwordWord);
}

void GuessManager::CorrectGuess(const std::string&) {
    GroupManager::UnHighlightAllGroups();
    GameController::Get().GameWin();
}

void GuessManager::IncorrectGuess(const std::string& _guess, int _likeness) {
    LivesManager::DeductLife();
    if (LivesManager::IsAlive())
        plat::Sound::Play(LivesManager::GetLives() == 1 ? GameSounds::LAST_LIFE : GameSounds::DENIED);
    Guesses::Add(_guess, _likeness);
    GuessUI::Get().AddToGuessList(_guess, _likeness);
    if (DailyManager* daily = DailyManager::Instance.TryGet()) daily->GuessListed();
    if (AssistManager* assist = AssistManager::Instance.TryGet()) assist->MarkBoard();
    if (!LivesManager::IsAlive()) {
        GroupManager::UnHighlightAllGroups();
        GameController::Get().GameLoss();
    }
}
