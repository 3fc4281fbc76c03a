#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/game_events.h"
#include "engine/component.h"
#include "engine/instance_cache.h"
#include "rules/daily.h"
#include "rules/daily_deal.h"
#include "services/clients/online_games.h"
#include "storage/player_record.h"
#include "sys/fresh_start.h"

// The daily terminal: one board a day for every player, one game a day, and the player's
// record, banked with every finished game.
class DailyManager : public plat::Component {
public:
    static inline plat::InstanceCache<DailyManager> Instance;
    static DailyManager& Get() { return Instance.Get(); }

    static constexpr int DAILY_DIFFICULTY = static_cast<int>(rules::daily::DIFFICULTY);
    static inline const std::string OPEN_NOTE = "One game a day: it waits for you if the app closes.";

    static inline const std::string EXIT_NOTE = "Leaving the daily game counts it as lost.";
    // The pause overlay's exit asks once before a daily game is counted lost.
    static inline const std::string EXIT_CONFIRM = "Press EXIT again to count today's daily as lost.";
    static inline const std::string NOT_PRACTISED =
        "That day could not be closed as practised (a full disk or a read-only folder), so it is not dealt.";
    static inline const std::string NOT_STORED =
        "Today's daily could not be stored (a full disk or a read-only folder), so it is not dealt.";

    plat::Element* dailyButton = nullptr;  // the free-play entry's label
    plat::Element* dailyNote = nullptr;
    // The game page's line naming the daily and its date, and the pause overlay's warning
    // that leaving loses the day; shown only during a daily game.
    plat::Element* dailyHeader = nullptr;
    plat::Element* exitNote = nullptr;
    // On the game page while a past day is played again.
    plat::Element* practiceLabel = nullptr;
    static constexpr int PRACTICE_DAYS = rules::daily::PRACTICE_DAYS;
    // "YYYY-MM-DD" to play that day whatever the clock says (tests, bug reports); empty: today.
    std::string fixedDate;
    // The system clock, seconds since 1970 UTC; tests set a clock of their own, which a fresh
    // start puts back.
    static inline double (*systemSeconds)() = nullptr;
    static inline const bool freshStart_ = plat::FreshStart::Register([] { systemSeconds = nullptr; });

    void Awake() override;
    void Update() override;
    double WakeTime() const override;

    // The free-play entry: today's game if it is still to play, the record otherwise.
    void OnDaily();
    // The pause overlay's exit during a daily game: the first press asks (the overlay's note
    // says what a second does), the second is the answer. True when leaving is confirmed or
    // no daily game is in play.
    bool ConfirmExit();
    // The overlay opened afresh: the question is asked again.
    void ResetExit();
    // A launch that finds a daily game in play (ended by the system, a crash or a power cut,
    // never by the player) takes it up again: the same board, its wrong guesses with their
    // likeness, the lives and the bonuses used. False when there is none to take up; one that
    // cannot be rebuilt as it was is counted lost, as a left game is.
    bool ResumeInPlay();
    // True while a resumed game's moves are played again: nothing of them is banked twice.
    bool Replaying() const { return replaying_; }
    void Refresh();

    // Past days played again: the board of that day's daily, counted nowhere. Only days of
    // the PRACTICE_DAYS before today that no clock could deal as a counted game later open:
    // days before the last day begun, or in the history already (any day before today before
    // the first daily). A day practised is closed in the history; false for any other day.
    bool PlayPractice(int day);
    bool CanPractise(int day) const;
    bool InPractice() const { return practising_; }
    const std::string& PracticeDate() const { return practiceDate_; }

    bool InDailyGame() const { return playing_; }
    const PlayerRecord& Record() const { return record_; }
    int Today() const;
    // Empty when the clock reads no date from 1970 to 9999.
    std::string TodayDate() const { return rules::daily::FormatDay(Today()); }
    // Today's daily was begun (it is in the history).
    bool PlayedToday() const;
    // Why today's daily cannot be dealt as a counted game (nothing saves, the clock reads no
    // date, or it reads a day before the last daily begun); empty when it can.
    std::string ClosedReason() const;
    // The game page's header text during a daily game, empty otherwise.
    std::string HeaderText() const;
    // Whole seconds until the next day begins (UTC).
    int SecondsToNextDay() const;
    std::string EntryText() const;
    std::string NoteText() const;
    std::string ShareText() const;

    // The one place that deals a day's board: from the date's own random source and the
    // shipped order of the word list shuffled by it.
    static void DealBoard(const std::string& date, GameKind kind);

private:
    // A move of the game in play: a daily game's moves go to the game service once it is banked.
    void MoveMade(plat::OnlineGames::Move move);
    // Any game set-up: whatever practice was in play is over, and a practice begins.
    void GameSetUp(GameKind kind);
    // A wrong guess was made: a daily game keeps its marks as it goes.
    void GuessListed();
    // A bonus of the daily game fired: banked at once, with the dud it removed (-1 none).
    void BonusUsed(int _groupID, int _dud);
    // A game ended or was left: banked into the record, or, played again, counted nowhere.
    void GameEnded(const GameEvents::Ended& ended);
    // The game that just ended goes into the record.
    void BankGame(bool _hasWon);
    // A daily game left counts as lost. False when no daily game is in play.
    bool Abandon();
    // The practice game in play ends or is left; false when none was in play.
    bool EndPractice();
    void ShowPractice(bool shown);
    std::int64_t NowSeconds() const;
    std::vector<rules::daily::Mark> Marks(bool won) const;
    void SetPlaying(bool playing);
    // The banked day's moves and result to the game service, when one is in use.
    void ReportDay(int result);
    bool Replay(const rules::daily::Move& move);
    void CountLost(const std::string& why);

    PlayerRecord record_;
    bool playing_ = false;
    bool practising_ = false;
    std::vector<plat::OnlineGames::Move> moves_;
    std::string practiceDate_;
    std::int64_t shownSecond_ = -1;
    bool replaying_ = false;
    bool exitAsked_ = false;
};
