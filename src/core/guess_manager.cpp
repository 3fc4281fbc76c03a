/*
 * Judges the contents of a tapped group against PasswordGenerator's current password and passes
 * the verdict on to score, lives, guess list and game flow. SubmitGuess is the way in: it works
 * out the likeness once, then hands over to CorrectGuess or IncorrectGuess, and either can end the
 * game.
 */
#include "core/guess_manager.h"

#include "core/game_events.h"
#include "core/game_scoring.h"
#include "core/game_sounds.h"
#include "core/group_manager.h"
#include "core/guesses.h"
#include "core/lives_manager.h"
#include "core/password_generator.h"
#include "flow/game_controller.h"
#include "flow/guess_ui.h"
#include "rules/assist.h"
#include "rules/rules.h"
#include "sys/log.h"

bool GuessManager::AllLetters(const std::string& _text) { return rules::AllLetters(_text); }

void GuessManager::SubmitGuess(int _groupID) {
    const std::string guess = GroupManager::GetContents(_groupID);
    // UI_Button submits bonus groups too, so contents that can't be judged leave here before any
    // event, score or life.
    if (!rules::Judgeable(guess, PasswordGenerator::passwordWord)) return;
    // With the assist on a repeat costs nothing; off, it costs an attempt like any wrong guess.
    if (Guesses::AssistOn() && rules::AlreadyGuessed(guess, Guesses::List())) {
        plat::Log::Write("Already guessed: " + guess);
        GameEvents::RepeatIgnored(guess);
        return;
    }
    GameEvents::MoveMade(guess, -1);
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
    // Read after the deduction: going from two lives to one plays LAST_LIFE, and losing the last
    // one plays neither sound.
    if (LivesManager::IsAlive())
        plat::Sound::Play(LivesManager::GetLives() == 1 ? GameSounds::LAST_LIFE : GameSounds::DENIED);
    Guesses::Add({_guess, _likeness});
    GuessUI::Get().AddToGuessList(_guess, _likeness);
    // Reads the entry just added, so the Add has to come first.
    GameEvents::GuessListed(Guesses::List().back());
    if (!LivesManager::IsAlive()) {
        GroupManager::UnHighlightAllGroups();
        GameController::Get().GameLoss();
    }
}
