#include "flow/game_controller.h"

#include "core/difficulty.h"
#include "core/game_scoring.h"
#include "core/game_sounds.h"
#include "core/group_manager.h"
#include "core/guesses.h"
#include "core/lives_manager.h"
#include "core/password_generator.h"
#include "core/terminal_creator.h"
#include "core/ui_button.h"
#include "flow/assist_manager.h"
#include "flow/daily_manager.h"
#include "flow/guess_ui.h"
#include "flow/page_manager.h"
#include "flow/pause_manager.h"
#include "flow/prompt_line.h"
#include "flow/terminal_cursor.h"
#include "flow/win_condition_ui.h"
#include "rules/assist.h"
#include "services/ad_manager.h"
#include "services/play_games_manager.h"
#include "services/relevant_manager.h"
#include "storage/save_load.h"
#include "sys/browser.h"
#include "sys/prefs.h"
#include "theme/theme_manager.h"

void GameController::Awake() { Launch(); }

void GameController::Launch() {
    ThemeManager::Get().LoadSavedTheme();
    PasswordGenerator::Setup();
    GameScoring::overallGameScore = SaveLoad::GetIntPref(SaveLoad::SCORE_KEY, 0);
    GameScoring::preOverallGameScore = GameScoring::overallGameScore;
    PageManager::Get().SetScoreText(GameScoring::overallGameScore);
    RelevantManager::Get().SetupRelevance();
    AdManager::Get().InitialiseAds();
    PlayGamesManager::Get().Setup();
    isFirstTime = SaveLoad::GetBoolPref(SaveLoad::FIRST_KEY, true);
    // A daily game the process ended (the system, a crash, a power cut) is taken up again.
    if (DailyManager::Get().ResumeInPlay()) return;
    if (isFirstTime)
        PageManager::Get().ShowTutorial();
    else
        PageManager::Get().ShowMainMenu();
}

void GameController::GameSetup(int _diff) {
    PasswordGenerator::Setup();
    GameSetup(_diff, PasswordGenerator::GameDeal());
}

void GameController::GameSetup(int _diff, const PasswordGenerator::Deal& _deal) {
    // A count-up still running belongs to the last game: left alone, it would resume on the
    // next frame with this game's score if a guess came first, and leave a wrong label.
    StopSequence(endSequence);
    if (DailyManager* daily = DailyManager::Instance.TryGet()) daily->NewGame();
    GameScoring::currentGameScore = 0;
    GroupManager::UnHighlightAllGroups();
    Guesses::Clear();
    GuessUI::Get().SetupGuessList();
    LivesManager::ResetLives();
    GroupManager::ClearDictionary();
    GroupManager::ClearDudList();
    UI_Button::ForgetLastPress();
    PauseManager::Get().EnablePauseButton();
    WinConditionUI::Get().Hide();
    if (PromptLine* prompt = PromptLine::Instance.TryGet()) prompt->Clear();
    if (_diff == 2) {
        PasswordGenerator::CreatePasswords(Difficulty::Hard, _deal);
        GameScoring::selectedDifficulty = 3;
    } else if (_diff == 1) {
        PasswordGenerator::CreatePasswords(Difficulty::Medium, _deal);
        GameScoring::selectedDifficulty = 2;
    } else if (_diff == 0) {
        PasswordGenerator::CreatePasswords(Difficulty::Easy, _deal);
        GameScoring::selectedDifficulty = 1;
    }
    PageManager::Get().SetScoreText(GameScoring::overallGameScore);
    if (PasswordGenerator::possiblePasswords.empty()) {
        // No board the player could win: stay on the free-play page and say why.
        PageManager::Get().SetFreePlayMessage(PasswordGenerator::LastError());
        PageManager::Get().ShowFreePlay();
        return;
    }
    PageManager::Get().SetFreePlayMessage("");
    PageManager::Get().ShowGame();
    TerminalCreator::Get().Generate(_deal.random);
    if (AssistManager* assist = AssistManager::Instance.TryGet()) assist->MarkBoard();
    plat::Sound::Play(GameSounds::PRINT);
    if (TerminalCursor* cursor = TerminalCursor::Instance.TryGet()) cursor->Reset();
}

void GameController::GameWin() {
    // The first-win flag is banked with the game, in its one save.
    plat::PrefStore::Batch batch(plat::PrefStore::Current());
    WinConditionUI::Get().ShowWin();
    plat::Sound::Play(GameSounds::WIN);
    isFirstTime = false;
    SaveLoad::SavePref(SaveLoad::FIRST_KEY, false);
    endSequence = StartSequence(EndScreen(true));
}

void GameController::GameLoss() {
    WinConditionUI::Get().ShowLoss();
    plat::Sound::Play(GameSounds::LOCKOUT);
    endSequence = StartSequence(EndScreen(false));
}

plat::Sequence GameController::EndScreen(bool _hasWon) {
    // A past day played again counts nowhere: not in the score, the leaderboard or the record.
    const bool practice = DailyManager::Get().InPractice();
    const bool daily = DailyManager::Get().InDailyGame();
    if (practice) {
        DailyManager::Get().EndPractice();
    } else {
        // The score and the record in one save: a kill leaves the game banked whole or not at all.
        plat::PrefStore::Batch batch(plat::PrefStore::Current());
        GameScoring::AddToOverallScore();
        DailyManager::Get().BankGame(_hasWon);
    }
    PauseManager::Get().DisablePauseButton();
    if (PromptLine* prompt = PromptLine::Instance.TryGet()) prompt->Clear();
    if (AssistManager* assist = AssistManager::Instance.TryGet()) assist->ClearMarks();
    GuessUI::Get().ShowGameEnd(
        rules::BestGame(PasswordGenerator::possiblePasswords),
        rules::PerfectPlay(PasswordGenerator::possiblePasswords, PasswordGenerator::passwordWord),
        rules::PossibleWhenGuessed(GameGuesses()));
    co_await TerminalCreator::Get().ScrabbleEffect(_hasWon);
    WinConditionUI::Get().Hide();
    // The header named the day's game through its end banner.
    if (DailyManager* manager = DailyManager::Instance.TryGet()) manager->EndShown();
    // A daily game ends on the record, where its result can be shared.
    if (daily || practice)
        PageManager::Get().ShowRecord();
    else
        PageManager::Get().ShowFreePlay();
    PauseManager::Get().EnablePauseButton();
    if (!practice) co_await PageManager::Get().ScoreIncreaseEffect();
}

void GameController::OpenWebsite() { plat::Browser::OpenURL(websiteURL); }
