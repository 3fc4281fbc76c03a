#include "flow/game_controller.h"

#include <utility>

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
#include "rules/difficulty.h"
#include "rules/rules.h"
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
    PasswordGenerator::DrawLaunchOrder();
    GameScoring::GrabScoreValue();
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
    GameSetup(_diff, PasswordGenerator::GameDeal(), GameKind::Free);
}

void GameController::GameSetup(int _diff, const PasswordGenerator::Deal& _deal, GameKind _kind) {
    // A count-up still running belongs to the last game: left alone, it would resume on the
    // next frame with this game's score if a guess came first, and leave a wrong label.
    StopSequence(endSequence);
    kindInPlay = _kind;
    GameEvents::GameSetUp(_kind);
    GameScoring::ResetGameScore();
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
    if (_diff >= static_cast<int>(Difficulty::Easy) && _diff <= static_cast<int>(Difficulty::Hard)) {
        const auto difficulty = static_cast<Difficulty>(_diff);
        PasswordGenerator::CreatePasswords(difficulty, _deal);
        GameScoring::selectedDifficulty = rules::DifficultyFactor(difficulty);
    }
    PageManager::Get().SetScoreText(GameScoring::overallGameScore);
    if (PasswordGenerator::possiblePasswords.empty()) {
        kindInPlay = GameKind::Free;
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
    const GameKind kind = std::exchange(kindInPlay, GameKind::Free);
    {
        // The score and the record in one save (the tap's, when a tap ended the game): a kill
        // leaves the game banked whole or not at all. A past day played again counts nowhere:
        // not in the score, the leaderboard or the record.
        plat::PrefStore::Batch batch(plat::PrefStore::Current());
        if (kind != GameKind::Practice) GameScoring::AddToOverallScore();
        GameEvents::GameEnded({kind, _hasWon ? GameEvents::End::Won : GameEvents::End::Lost});
    }
    PauseManager::Get().DisablePauseButton();
    if (PromptLine* prompt = PromptLine::Instance.TryGet()) prompt->Clear();
    if (AssistManager* assist = AssistManager::Instance.TryGet()) assist->ClearMarks();
    GuessUI::Get().ShowGameEnd(
        rules::BestGame(PasswordGenerator::possiblePasswords),
        rules::PerfectPlay(PasswordGenerator::possiblePasswords, PasswordGenerator::passwordWord),
        rules::PossibleWhenGuessed(Guesses::List()));
    co_await TerminalCreator::Get().ScrabbleEffect(_hasWon);
    WinConditionUI::Get().Hide();
    // The daily's header named the day's game through its end banner.
    GameEvents::EndShown();
    // A daily game ends on the record, where its result can be shared.
    if (kind != GameKind::Free)
        PageManager::Get().ShowRecord();
    else
        PageManager::Get().ShowFreePlay();
    PauseManager::Get().EnablePauseButton();
    if (kind != GameKind::Practice) co_await PageManager::Get().ScoreIncreaseEffect();
}

GameKind GameController::LeaveGame() {
    const GameKind kind = std::exchange(kindInPlay, GameKind::Free);
    GameEvents::GameEnded({kind, GameEvents::End::Left});
    return kind;
}

void GameController::OpenWebsite() { plat::Browser::OpenURL(websiteURL); }
