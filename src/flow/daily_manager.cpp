#include "flow/daily_manager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "core/guesses.h"
#include "core/password_generator.h"
#include "engine/button.h"
#include "engine/element.h"
#include "flow/assist_manager.h"
#include "flow/game_controller.h"
#include "flow/page_manager.h"
#include "flow/record_page.h"
#include "rules/assist.h"
#include "services/clients/games_client.h"
#include "sys/clock.h"
#include "sys/log.h"
#include "sys/prefs.h"
#include "sys/random.h"
#include "theme/theme_manager.h"

namespace {

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

double SystemSeconds() {
    if (DailyManager::systemSeconds) return DailyManager::systemSeconds();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

void DailyManager::Awake() {
    GameEvents::OnGameSetUp([this](GameKind kind) { GameSetUp(kind); });
    GameEvents::OnGuessListed([this](const rules::Guess&) { GuessListed(); });
    GameEvents::OnGameEnded([this](const GameEvents::Ended& ended) { GameEnded(ended); });
    GameEvents::OnMoveMade([this](const std::string& guess, int bonus) { MoveMade({guess, bonus}); });
    // The end banner of a daily game is gone: its header goes with it.
    GameEvents::OnEndShown([this] { SetPlaying(false); });
    record_ = PlayerRecord::Load();
    // A window that saves nothing leaves alone a daily that another window may be playing.
    if (record_.DailyInPlay() && !plat::PrefStore::Current().KeepsFileAsIs()) {
        // Closed or reloaded during a daily game: it counts as lost, or a player could
        // re-deal until lucky.
        plat::Log::Write("The daily game of " + record_.dailyDate + " was left unfinished: counted as lost");
        record_.EndDaily(rules::daily::LOST, record_.dailyMarks);
        record_.Save();
        // Its moves went with the process: no moves replay as a game left, a loss.
        ReportDay(rules::daily::LOST);
    }
    if (!fixedDate.empty() && !rules::daily::ParseDay(fixedDate)) {
        plat::Log::Write("Not a date: '" + fixedDate + "'; the daily terminal follows the clock");
        fixedDate.clear();
    }
    SetPlaying(false);
    Refresh();
}

std::int64_t DailyManager::NowSeconds() const {
    // A fixed day starts at midnight when the app starts and runs on with game time.
    if (const auto day = rules::daily::ParseDay(fixedDate))
        return *day * rules::daily::SECONDS_PER_DAY + static_cast<std::int64_t>(std::floor(plat::Clock::Time()));
    // Held to a range that converts: a clock set absurdly far gives no daily, not a crash.
    const double now = std::floor(SystemSeconds());
    return static_cast<std::int64_t>(std::isfinite(now) ? std::clamp(now, -1e15, 1e15) : 0.0);
}

int DailyManager::Today() const { return rules::daily::DayOf(NowSeconds()); }

int DailyManager::SecondsToNextDay() const {
    const std::int64_t now = NowSeconds();
    return static_cast<int>((static_cast<std::int64_t>(rules::daily::DayOf(now)) + 1) * rules::daily::SECONDS_PER_DAY -
                            now);
}

bool DailyManager::PlayedToday() const {
    return rules::daily::HasDate(Today()) && record_.DayState(Today()) == PlayerRecord::Day::Played;
}

std::string DailyManager::ClosedReason() const {
    if (const std::string& why = plat::PrefStore::Current().WhyNotSaved(); !why.empty())
        return "Not counted here: " + why + ".";
    if (!rules::daily::HasDate(Today())) return "The system clock shows no date from 1970 to 9999: no daily today.";
    if (record_.DayState(Today()) == PlayerRecord::Day::BeforeLast)
        return "The clock reads before your last daily (" + rules::daily::FormatDay(record_.LastDayBegun()) +
               "): this day is not dealt.";
    return {};
}

std::string DailyManager::EntryText() const {
    if (!PlayedToday()) return "DAILY";
    const int result = record_.history.at(Today());
    if (result == rules::daily::IN_PLAY) return "DAILY";
    if (result > 0) return "DAILY: WON IN " + std::to_string(result);
    return "DAILY: LOCKED";
}

std::string DailyManager::NoteText() const {
    if (!PlayedToday() || EntryText() == "DAILY") {
        const std::string closed = ClosedReason();
        return closed.empty() ? OPEN_NOTE : closed;
    }
    const int s = SecondsToNextDay();
    return "Next daily in " + TwoDigits(s / 3600) + ":" + TwoDigits(s / 60 % 60) + ":" + TwoDigits(s % 60);
}

std::string DailyManager::HeaderText() const { return playing_ ? "DAILY " + record_.dailyDate : std::string(); }

std::string DailyManager::ShareText() const {
    // The marks kept are the last daily's: another day played earlier has none to share.
    if (!PlayedToday() || record_.DailyInPlay() || record_.dailyDate != TodayDate()) return {};
    return rules::daily::ShareText(record_.dailyDate, record_.dailyResult, record_.dailyMarks,
                                   {record_.dailyBest, record_.dailyAssisted, record_.dailyPerfect});
}

void DailyManager::Refresh() {
    shownSecond_ = NowSeconds();
    if (dailyButton) {
        dailyButton->SetText(EntryText());
        // A day that cannot be counted is not offered; the note says why.
        if (auto* button = dailyButton->GetComponent<plat::Button>()) {
            button->interactable = ClosedReason().empty() || EntryText() != "DAILY";
            // Pressed or focused while off, the page says why in its message line.
            if (!button->onRefused)
                button->onRefused = [] { PageManager::Get().SetFreePlayMessage(DailyManager::Get().ClosedReason()); };
        }
        if (ThemeManager* theme = ThemeManager::Instance.TryGet()) theme->PaintDailyEntry();
    }
    if (dailyNote) dailyNote->SetText(NoteText());
}

void DailyManager::SetPlaying(bool playing) {
    playing_ = playing;
    if (dailyHeader) {
        dailyHeader->SetText(HeaderText());
        dailyHeader->SetActive(playing);
    }
    if (exitNote) exitNote->SetActive(playing);
}

void DailyManager::Update() {
    // The countdown, and a new day arriving while the page is open.
    const PageManager* pages = PageManager::Instance.TryGet();
    if (pages && pages->freeplayPanel && pages->freeplayPanel->IsShown() && NowSeconds() != shownSecond_) Refresh();
}

double DailyManager::WakeTime() const {
    // Only a countdown needs frames; before the day's game the entry never changes by itself.
    const PageManager* pages = PageManager::Instance.TryGet();
    if (!pages || !pages->freeplayPanel || !pages->freeplayPanel->IsShown() || !PlayedToday())
        return std::numeric_limits<double>::infinity();
    const double now = plat::Clock::Time();
    const double since = fixedDate.empty() ? SystemSeconds() : now;
    return now + (1.0 - (since - std::floor(since)));
}

void DailyManager::OnDaily() {
    if (PlayedToday()) {
        PageManager::Get().ShowRecord();
        return;
    }
    Refresh();
    if (!ClosedReason().empty()) return;
    const std::string date = TodayDate();
    // Stored before the board is dealt: from here on, leaving counts as a loss. A start that
    // cannot be stored would make the day a free practice run on the real board.
    const PlayerRecord before = record_;
    record_.BeginDaily(date);
    // The assist cannot change during a game: as set now, it is set for the whole day's game.
    if (const AssistManager* assist = AssistManager::Instance.TryGet()) record_.dailyAssisted = assist->Enabled();
    if (!record_.Save()) {
        record_ = before;
        plat::Log::Write("The daily game of " + date + " could not be stored: not dealt");
        PageManager::Get().SetFreePlayMessage(NOT_STORED);
        Refresh();
        return;
    }
    plat::Log::Write("Daily game of " + date);
    DealBoard(date, GameKind::Daily);
    if (PasswordGenerator::possiblePasswords.empty()) {
        // No board (the free-play page says why): nothing is left in play to bank a later
        // game as the day's.
        record_ = before;
        record_.Save();
        Refresh();
        return;
    }
    SetPlaying(true);
    moves_.clear();
    record_.dailyBest = rules::BestGame(PasswordGenerator::possiblePasswords);
    record_.dailyPerfect = rules::PerfectPlay(PasswordGenerator::possiblePasswords, PasswordGenerator::passwordWord);
    record_.Save();
}

bool DailyManager::CanPractise(int day) const { return rules::daily::CanPractise(day, Today()); }

bool DailyManager::PlayPractice(int day) {
    if (!CanPractise(day)) {
        plat::Log::Write("No practice of " + rules::daily::FormatDay(day) + ": only the " +
                         std::to_string(PRACTICE_DAYS) + " days before today open");
        return false;
    }
    const std::string date = rules::daily::FormatDay(day);
    plat::Log::Write("Practice of the daily of " + date);
    practiceDate_ = date;
    DealBoard(date, GameKind::Practice);
    if (PasswordGenerator::possiblePasswords.empty()) {
        practising_ = false;
        ShowPractice(false);
        return false;
    }
    ShowPractice(true);
    return true;
}

void DailyManager::GameSetUp(GameKind kind) {
    practising_ = kind == GameKind::Practice;
    if (!practising_) ShowPractice(false);
}

void DailyManager::ShowPractice(bool shown) {
    if (!practiceLabel) return;
    if (shown) practiceLabel->SetText("PRACTICE " + practiceDate_);
    practiceLabel->SetActive(shown);
}

void DailyManager::GameEnded(const GameEvents::Ended& ended) {
    if (ended.kind == GameKind::Practice) {
        EndPractice();
    } else if (ended.end == GameEvents::End::Left) {
        Abandon();
    } else {
        BankGame(ended.end == GameEvents::End::Won);
    }
    // The game's end may have shown the record already (at once, with the end effect off):
    // it shows what was banked.
    const PageManager* pages = PageManager::Instance.TryGet();
    if (pages && pages->recordPanel && pages->recordPanel->IsShown())
        if (RecordPage* record = RecordPage::Instance.TryGet()) record->Refresh();
}

bool DailyManager::EndPractice() {
    if (!practising_) return false;
    practising_ = false;
    plat::Log::Write("Practice of " + practiceDate_ + " over: counted nowhere");
    return true;
}

void DailyManager::DealBoard(const std::string& date, GameKind kind) {
    // The day's own source and order, handed to the deal: the game's own are never touched.
    PasswordGenerator::Setup();
    rules::daily::DaySource source = rules::daily::SourceOf(PasswordGenerator::ShippedWords(), date);
    // Another order of the same list: the same counts.
    GameController::Get().GameSetup(DAILY_DIFFICULTY, {source.order, PasswordGenerator::WordsOfLength(), source.random},
                                    kind);
}

std::vector<rules::daily::Mark> DailyManager::Marks(bool won) const {
    return rules::daily::MarksOf(Guesses::List(), PasswordGenerator::passwordWord, won);
}

void DailyManager::GuessListed() {
    if (!playing_) return;
    record_.dailyMarks = Marks(false);
    record_.Save();
}

void DailyManager::MoveMade(plat::OnlineGames::Move move) {
    if (playing_) moves_.push_back(std::move(move));
}

void DailyManager::ReportDay(int result) {
    plat::GamesClient::Instance().ReportDaily(record_.dailyDate, std::exchange(moves_, {}), result);
}

void DailyManager::BankGame(bool _hasWon) {
    std::vector<rules::daily::Mark> marks = Marks(_hasWon);
    const int result = rules::daily::ResultOf(marks, _hasWon);
    const bool daily = playing_;
    if (daily) {
        // The header stays through the end banner; the end sequence takes it down.
        playing_ = false;
        if (exitNote) exitNote->SetActive(false);
        record_.EndDaily(result, std::move(marks));
    } else {
        record_.freePlay.Add(result);
    }
    // Sent once banked: a day the store could not keep is not the player's result yet.
    if (record_.Save() && daily) ReportDay(result);
}

bool DailyManager::Abandon() {
    if (!playing_) return false;
    SetPlaying(false);
    plat::Log::Write("Daily game left: counted as lost");
    record_.EndDaily(rules::daily::LOST, Marks(false));
    if (record_.Save()) ReportDay(rules::daily::LOST);
    return true;
}
