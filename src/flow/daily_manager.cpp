#include "flow/daily_manager.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <memory>
#include <utility>

#include "core/group_manager.h"
#include "core/guess_manager.h"
#include "core/guesses.h"
#include "core/password_generator.h"
#include "core/ui_button.h"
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
#include "sys/sound.h"
#include "theme/theme_manager.h"

namespace {

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The system clock in whole seconds and the part of the current one gone by. Read as seconds,
// not as a count of nanoseconds, which overflows 64 bits after 2262.
struct Moment {
    std::int64_t seconds = 0;
    double fraction = 0;
};

Moment SystemMoment() {
    if (DailyManager::systemSeconds) {
        // Held to a range that converts: a clock set absurdly far gives no daily, not a crash.
        const double now = DailyManager::systemSeconds();
        if (!std::isfinite(now)) return {};
        const double whole = std::floor(std::clamp(now, -1e15, 1e15));
        return {static_cast<std::int64_t>(whole), std::clamp(now - whole, 0.0, 1.0)};
    }
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return {static_cast<std::int64_t>(now.tv_sec), static_cast<double>(now.tv_nsec) / 1e9};
}

}  // namespace

void DailyManager::Awake() {
    GameEvents::OnGameSetUp([this](GameKind kind) { GameSetUp(kind); });
    GameEvents::OnGuessListed([this](const rules::Guess&) { GuessListed(); });
    GameEvents::OnBonusUsed([this](int group, int dud) { BonusUsed(group, dud); });
    GameEvents::OnGameEnded([this](const GameEvents::Ended& ended) { GameEnded(ended); });
    GameEvents::OnMoveMade([this](const std::string& guess, int bonus) { MoveMade({guess, bonus}); });
    // The end banner of a daily game is gone: its header goes with it.
    GameEvents::OnEndShown([this] { SetPlaying(false); });
    // A daily game in play is taken up by the launch (ResumeInPlay), after the first page.
    record_ = PlayerRecord::Load();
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
    return SystemMoment().seconds;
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
    if (result == rules::daily::PRACTISED) return "DAILY: PRACTISED";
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
    return now + (1.0 - (fixedDate.empty() ? SystemMoment().fraction : now - std::floor(now)));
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

bool DailyManager::CanPractise(int day) const {
    return rules::daily::CanPractise(day, Today(), record_.history, record_.LastDayBegun());
}

bool DailyManager::PlayPractice(int day) {
    if (!CanPractise(day)) {
        plat::Log::Write("No practice of " + rules::daily::FormatDay(day) + ": only the " +
                         std::to_string(PRACTICE_DAYS) + " days before today open");
        return false;
    }
    const std::string date = rules::daily::FormatDay(day);
    // Closed before its board shows: a clock moved back later never deals it as counted.
    if (!record_.history.contains(day)) {
        const PlayerRecord before = record_;
        record_.Practised(day);
        if (!record_.Save()) {
            record_ = before;
            plat::Log::Write("The practice of " + date + " could not be stored: not dealt");
            PageManager::Get().SetFreePlayMessage(NOT_PRACTISED);
            return false;
        }
    }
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
    if (!playing_ || replaying_ || Guesses::List().empty()) return;
    record_.dailyMarks = Marks(false);
    record_.dailyMoves.push_back({Guesses::List().back().word});
    record_.Save();
}

void DailyManager::MoveMade(plat::OnlineGames::Move move) {
    if (playing_) moves_.push_back(std::move(move));
}

void DailyManager::ReportDay(int result) {
    plat::GamesClient::Instance().ReportDaily(record_.dailyDate, std::exchange(moves_, {}), result);
}

void DailyManager::BonusUsed(int _groupID, int _dud) {
    if (!playing_ || replaying_) return;
    record_.dailyMoves.push_back({"", _groupID, _dud});
    record_.Save();
}

bool DailyManager::Replay(const rules::daily::Move& move) {
    if (move.word.empty()) return GroupManager::ReplayBonus(move.group, move.dud);
    for (const auto& [id, group] : GroupManager::cellGroups)
        if (group.contents == move.word && !group.buttons.empty() && group.buttons.front()->isEnabled) {
            const std::size_t before = Guesses::List().size();
            GuessManager::SubmitGuess(id);
            // A resumed game replays wrong guesses only; one that changed nothing, or won,
            // was not this game.
            return Guesses::List().size() == before + 1;
        }
    return false;
}

void DailyManager::CountLost(const std::string& why) {
    plat::Log::Write("The daily game of " + record_.dailyDate + " " + why + ": counted as lost");
    SetPlaying(false);
    record_.EndDaily(rules::daily::LOST, record_.dailyMarks);
    record_.Save();
    ReportDay(rules::daily::LOST);
    Refresh();
}

bool DailyManager::ResumeInPlay() {
    // A window that saves nothing leaves alone a daily that another window may be playing.
    if (!record_.DailyInPlay() || plat::PrefStore::Current().KeepsFileAsIs()) return false;
    if (!record_.dailyMovesRead) {
        CountLost("could not be taken up again (its moves are damaged)");
        return false;
    }
    const std::string date = record_.dailyDate;
    plat::Log::Write("Daily game of " + date + " taken up again after " + std::to_string(record_.dailyMoves.size()) +
                     " moves");
    DealBoard(date, GameKind::Daily);
    if (PasswordGenerator::possiblePasswords.empty()) {
        CountLost("could not be dealt again");
        return false;
    }
    SetPlaying(true);
    moves_.clear();
    const std::string marks = rules::daily::FormatMarks(record_.dailyMarks);
    bool same = true;
    replaying_ = true;
    plat::Sound::SetQuiet(true);
    for (const rules::daily::Move& move : record_.dailyMoves)
        if (!(same = Replay(move)) || !playing_) break;
    plat::Sound::SetQuiet(false);
    replaying_ = false;
    // The marks were banked with each guess: the board dealt again must give the same.
    if (playing_ && (!same || rules::daily::FormatMarks(Marks(false)) != marks)) {
        CountLost("could not be taken up again (the board is not the one played)");
        return false;
    }
    return true;
}

bool DailyManager::ConfirmExit() {
    if (!playing_ || exitAsked_) return true;
    exitAsked_ = true;
    if (exitNote) exitNote->SetText(EXIT_CONFIRM);
    return false;
}

void DailyManager::ResetExit() {
    exitAsked_ = false;
    if (exitNote) exitNote->SetText(EXIT_NOTE);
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
