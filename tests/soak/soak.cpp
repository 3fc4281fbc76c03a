// Plays many whole sessions headless with random input and checks the game's invariants
// after every step. A failure prints the session seed and step; rerunning with that seed
// replays the same session exactly.
//
// Each session has a data folder of its own and relaunches on it now and then. Input: taps,
// clicks, double taps, drags, hovers and keys on cells, menus, pages, panels and anywhere;
// pause, continue and exit; palette cycles, score resets, consent answers, the leaderboard;
// taps during the end sequence and on the disabled pause button. Checked:
// - the registry: IDs, one group per cell, ID blocks, headers, the content stream's order,
//   texts against labels, pairs and bonuses, duds exactly the words other than the password;
//   or, on the main menu, the menu's own one-button groups;
// - a model of each game built from the taps alone: lives (never above 4), game score, guess
//   list, life icons, removed duds, the win or the loss;
// - the overall score equal to the stored one and to the finished games since the last reset,
//   across relaunches, and the score label at rest and while it counts;
// - the end sequence: banner, disabled cells and pause button throughout, the scramble's
//   result, the hand-over to free play; and that nothing touches the last game afterwards;
// - one page at a time, highlights only under the pointer, looks matching their state, the
//   title's letters, FIRST_KEY and the consent panels at every launch;
// - the daily terminal: one board per date in every session whatever came before, one game a
//   day, a daily game left by the pause exit (pressed twice) counted lost and one in play at a
//   relaunch taken up as it was, the record of free and daily games against the model, across
//   relaunches.
#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "app/app.h"
#include "core/cell_action.h"
#include "core/game_scoring.h"
#include "core/group_manager.h"
#include "core/lives_manager.h"
#include "core/password_generator.h"
#include "core/terminal_creator.h"
#include "core/ui_button.h"
#include "engine/app_control.h"
#include "engine/button.h"
#include "engine/element.h"
#include "engine/scene.h"
#include "flow/assist_manager.h"
#include "flow/daily_manager.h"
#include "flow/difficulty_ui.h"
#include "flow/game_controller.h"
#include "flow/guess_ui.h"
#include "flow/life_ui.h"
#include "flow/menu_terminal.h"
#include "flow/page_manager.h"
#include "flow/pause_manager.h"
#include "flow/terminal_cursor.h"
#include "flow/title_effect.h"
#include "flow/win_condition_ui.h"
#include "rules/assist.h"
#include "rules/rules.h"
#include "rules/symbols.h"
#include "services/neutral_age_manager.h"
#include "services/relevant_manager.h"
#include "storage/reset_manager.h"
#include "storage/save_load.h"
#include "support/board_check.h"
#include "support/session.h"
#include "sys/clock.h"
#include "sys/log.h"
#include "sys/prefs.h"
#include "sys/resources.h"
#include "theme/theme_manager.h"

namespace {

namespace fs = std::filesystem;
using plat::Element;
using plat::Vec2;

constexpr int CELLS = TerminalCreator::TERMINAL_WIDTH * TerminalCreator::TERMINAL_HEIGHT;
// A row is made of the header cells, one separator and then the content, so the content starts one
// past the header's length.
constexpr int CONTENT_COLUMN = TerminalCreator::HEADER_LENGTH + 1;
constexpr double FRAME = 1.0 / 60.0;

// The driver's own generator, apart from the game's, so the game's draws stay its own.
class Rng {
public:
    // Any seed will do, 0 included, because the state moves on before it is used.
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    // This is SplitMix64: the state advances by an odd constant and the output is a mix of it. The
    // mixing keeps neighbouring seeds from giving similar draws, which matters because sessions
    // are seeded S, S+1 and so on.
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // The result lies in 0 to n-1. For n of 0 or less it is 0 and no number is drawn, so the
    // sequence does not advance.
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    // Both ends are included: Between(1, 8) is 1 + Below(8), so 1 to 8.
    int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
    // The top 53 bits fill a double's precision and the factor is 2 to the power -53, so the
    // result reaches 0 but not 1. Chance(0) is therefore false every time and Chance(1) true every
    // time.
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    bool Chance(double p) { return Unit() < p; }
    template <class T>
    const T& Pick(const std::vector<T>& v) {
        // The list must not be empty: Below(0) gives 0, and there would be no element 0 to return.
        return v[static_cast<std::size_t>(Below(static_cast<int>(v.size())))];
    }

private:
    std::uint64_t state_;
};

// A type of its own, so main() catches broken invariants and nothing else.
struct Failure {
    std::string message;
};

[[noreturn]] void Fail(const std::string& message) { throw Failure{message}; }

// A macro, so the message is only built when the check fails.
#define REQUIRE(ok, what)      \
    do {                       \
        if (!(ok)) Fail(what); \
    } while (false)

bool UpperWord(const std::string& s) {
    // all_of is true for an empty range, so the empty text is ruled out first.
    if (s.empty()) return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

bool IsSymbol(const std::string& s) {
    return std::find(SYMBOL_TABLE.begin(), SYMBOL_TABLE.end(), s) != SYMBOL_TABLE.end();
}

bool HasLetter(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

// Reads the number back out of the score label and refuses everything that is not exactly the
// prefix and a whole number. "Score: 65" gives 65; "Score: " and "Score: -" give nothing.
std::optional<int> ScoreOfLabel(const std::string& text) {
    const std::string prefix = "Score: ";
    if (text.rfind(prefix, 0) != 0) return std::nullopt;
    const std::string digits = text.substr(prefix.size());
    const std::size_t first = !digits.empty() && digits[0] == '-' ? 1 : 0;
    // 11 characters are enough for the lowest int, -2147483648, and few enough that stoll cannot
    // overflow. The range test below then rejects values such as 99999999999.
    if (digits.size() <= first || digits.size() > 11) return std::nullopt;
    for (std::size_t i = first; i < digits.size(); ++i)
        if (digits[i] < '0' || digits[i] > '9') return std::nullopt;
    const long long v = std::stoll(digits);
    if (v > INT_MAX || v < INT_MIN) return std::nullopt;
    return static_cast<int>(v);
}

bool HandlesPointer(const Element& e) {
    return std::any_of(e.Components().begin(), e.Components().end(), [](const auto& c) { return c->HandlesPointer(); });
}

struct Options {
    long long games = 1000;
    std::uint64_t seed = 1;
    double effectShare = 0.3;  // share of games whose end scramble runs
    bool verbose = false;
    fs::path tmp;
};

// One object is shared by all sessions of a run, so the counts add up and the daily boards can be
// compared between sessions.
struct Totals {
    long long games = 0;
    long long wins = 0;
    long long losses = 0;
    long long sessions = 0;
    long long relaunches = 0;
    long long dailyResumes = 0;  // daily games in play a relaunch took up
    long long steps = 0;
    long long frames = 0;
    long long bonuses = 0;
    long long resets = 0;
    long long pauseExits = 0;
    long long effectGames = 0;
    long long dailyDeals = 0;
    // The first board seen for each date: every later deal of that date must match it.
    std::map<std::string, std::vector<std::string>> dailyBoards;
};

// The days the sessions play their daily game on, so boards of a date meet across sessions.
const std::array<const char*, 3> SOAK_DATES{"2026-03-01", "2026-03-02", "2026-03-03"};

// A set-up leads from Idle to Playing, the deciding guess to Ending, and the hand-over after the
// banner back to Idle. The pause overlay's exit goes straight from Playing to Idle, and so does a
// relaunch unless it takes a daily game up again.
enum class Phase { Idle, Playing, Ending };

// One session: a fresh data folder, several games, relaunches on the same folder.
class SoakSession {
public:
    // The options and totals are held by reference and must outlive the session. The driver's
    // generator gets the same seed as the game, but the two draw separately.
    SoakSession(std::uint64_t seed, const Options& options, Totals& totals, long long gamesWanted)
        : seed_(seed), rng_(seed), options_(options), totals_(totals), gamesWanted_(gamesWanted) {}

    ~SoakSession() {
        // The game goes first, because it still works on the folder that is removed next.
        session_.reset();
        dir_.reset();
    }

    // Returns the number of games finished; throws Failure on a broken invariant.
    long long Run() {
        // The seed also picks the day: seed 4 takes entry 4 % 3 = 1 of the dates, so every third
        // session shares a date and its daily board.
        dir_.emplace("zb-soak-" + std::to_string(seed_) + "-", options_.tmp);
        // The consent panels and the tutorial are part of what the soak plays.
        session_ = std::make_unique<Session>(
            Session::Options{seed_, dir_->Path(), false, SOAK_DATES[seed_ % SOAK_DATES.size()]});
        app_ = &session_->GetApp();
        AfterLaunch();
        ++totals_.sessions;

        // A session for one game may take 8000 steps, and each further game adds 4000. Reaching
        // the limit means the random input can no longer get a game finished, which is reported as
        // a fault.
        const long long budget = 4000 + gamesWanted_ * 4000;
        while (finished_ < gamesWanted_) {
            if (++step_ > budget)
                Fail("no progress: " + std::to_string(finished_) + " games in " + std::to_string(step_) + " steps");
            ++totals_.steps;
            // Act() performs one input and moves the model along with it; CheckAll() then compares
            // the game with the model. Both work from the same state, so a difference is found in
            // the step that caused it, while the step number is still right.
            Act();
            CheckAll();
        }
        // A new process on the same folder must find exactly the banked score.
        Note("final relaunch");
        Relaunch();
        return finished_;
    }

    long long Step() const { return step_; }
    long long Finished() const { return finished_; }
    std::string Recent() const {
        std::string out;
        for (const auto& line : recent_) out += "    " + line + "\n";
        return out;
    }

private:
    // ---- the scene as it stands -------------------------------------------------------
    struct Refs {
        // These pointers lead into the running scene and do not own anything. A launch replaces
        // the scene, after which Bind() has to run before any of them is used.
        plat::Scene* scene = nullptr;
        TerminalCreator* terminal = nullptr;
        MenuTerminal* menu = nullptr;
        PageManager* pages = nullptr;
        PauseManager* pause = nullptr;
        WinConditionUI* banner = nullptr;
        GuessUI* guesses = nullptr;
        LifeUI* lives = nullptr;
        DifficultyUI* difficulty = nullptr;
        GameController* controller = nullptr;
        ThemeManager* theme = nullptr;
        TitleEffect* title = nullptr;
        DailyManager* daily = nullptr;
        Element* dailyButton = nullptr;
        Element* pastPlay = nullptr;
        Element* recordPanel = nullptr;
        Element* resetPanel = nullptr;
        Element* relevantPanel = nullptr;
        Element* agePanel = nullptr;
        std::array<Element*, 3> difficultyButtons{};
        Element* pauseExit = nullptr;
        Element* resetAgree = nullptr;
        // The hit test yields elements while the model counts in cell indices, and this map leads
        // from one to the other.
        std::unordered_map<const Element*, int> cellOf;
        std::unordered_map<const UI_Button*, int> indexOf;
        std::unordered_map<std::string, Element*> named;
    };

    // Looked up once per scene: every tap by name would otherwise walk the whole tree.
    Element& Named(const char* name) {
        // The empty entry marks a name not looked up yet. The search runs on the first request,
        // and a name that is not in the scene ends the session with a failure.
        auto [it, fresh] = refs_.named.try_emplace(name, nullptr);
        if (fresh) it->second = refs_.scene->FindByName(name);
        if (!it->second) Fail(std::string("the scene has no element ") + name);
        return *it->second;
    }

    void Bind() {
        // Starting from an empty set also drops the names cached from the earlier scene.
        refs_ = Refs{};
        plat::Scene& s = app_->Scene();
        refs_.scene = &s;
        refs_.terminal = s.Find<TerminalCreator>();
        refs_.menu = s.Find<MenuTerminal>();
        refs_.pages = s.Find<PageManager>();
        refs_.pause = s.Find<PauseManager>();
        refs_.banner = s.Find<WinConditionUI>();
        refs_.guesses = s.Find<GuessUI>();
        refs_.lives = s.Find<LifeUI>();
        refs_.difficulty = s.Find<DifficultyUI>();
        refs_.controller = s.Find<GameController>();
        refs_.theme = s.Find<ThemeManager>();
        refs_.title = s.Find<TitleEffect>();
        refs_.daily = s.Find<DailyManager>();
        REQUIRE(refs_.terminal && refs_.menu && refs_.pages && refs_.pause && refs_.banner && refs_.guesses &&
                    refs_.lives && refs_.difficulty && refs_.controller && refs_.theme && refs_.title && refs_.daily,
                "a component is missing from the scene");
        // Everything below and all cell loops index the list up to CELLS, so its size is settled
        // first.
        REQUIRE(refs_.terminal->allCellButtons.size() == static_cast<std::size_t>(CELLS),
                "the terminal has not 250 cells");
        refs_.resetPanel = s.Find<ResetManager>()->resetPanel;
        refs_.relevantPanel = s.Find<RelevantManager>()->relevantAdsPanel;
        refs_.agePanel = s.Find<NeutralAgeManager>()->neutralAgePanel;
        for (std::size_t d = 0; d < refs_.difficultyButtons.size(); ++d)
            refs_.difficultyButtons[d] = &Named(DIFFICULTY_BUTTONS[d].c_str());
        refs_.pauseExit = &Named("pauseExit");
        refs_.dailyButton = &Named("freePlayDaily");
        refs_.pastPlay = &Named("recordPastPlay");
        refs_.recordPanel = refs_.pages->recordPanel;
        refs_.resetAgree = &Named("resetAgreeBack");
        for (int i = 0; i < CELLS; ++i) {
            UI_Button* b = Cell(i);
            refs_.cellOf[&b->GetElement()] = i;
            refs_.indexOf[b] = i;
        }
        // The new scene has dealt no board yet. A set-up sets the flag, or AfterLaunch() when a
        // daily game is taken up.
        boardGenerated_ = false;
    }

    UI_Button* Cell(int i) const { return refs_.terminal->allCellButtons[static_cast<std::size_t>(i)]; }
    static bool Separator(int i) { return i % TerminalCreator::TERMINAL_WIDTH == TerminalCreator::HEADER_LENGTH; }
    static bool Content(int i) { return i % TerminalCreator::TERMINAL_WIDTH >= CONTENT_COLUMN; }
    // Turns a position in the content stream, 18 cells to a row, into a cell index. Position 20 is
    // the third content cell of the second row: TERMINAL_WIDTH + CONTENT_COLUMN + 2.
    static int ContentIndex(int j) { return (j / 18) * TerminalCreator::TERMINAL_WIDTH + CONTENT_COLUMN + j % 18; }
    bool Shown(const Element* e) const { return e && e->IsShown(); }
    bool AnyPanel() const { return Shown(refs_.resetPanel) || Shown(refs_.relevantPanel) || Shown(refs_.agePanel); }
    // The leaderboard screen is a child of the root while it is up.
    bool LeaderboardUp() const { return refs_.scene->Root().FindChild("leaderboardOverlay") != nullptr; }

    Vec2 CentreOf(const UI_Button& b) const {
        // The drawn image is what the player aims at, so its centre is used where there is one.
        const Element& e = b.buttonImage ? *b.buttonImage : b.GetElement();
        return e.WorldRect().Centre();
    }
    Vec2 CellPos(int i) const { return CentreOf(*Cell(i)); }
    Vec2 Pos(const char* name) { return Named(name).WorldRect().Centre(); }
    Vec2 RandomPoint() {
        return {static_cast<float>(rng_.Unit() * refs_.scene->ReferenceWidth()),
                static_cast<float>(rng_.Unit() * refs_.scene->ReferenceHeight())};
    }

    // A finger where no cell is may mean the board's nearest group; the mouse never does.
    Element* HandlerAt(Vec2 p, bool touch = false) const {
        // The topmost element may be a mere label or picture. Climbing to the first ancestor that
        // handles the pointer finds the one that will receive the press; null means that nobody
        // does.
        for (Element* e = refs_.scene->HitTest(p, touch); e; e = e->Parent())
            if (HandlesPointer(*e)) return e;
        return nullptr;
    }

    // ---- the model --------------------------------------------------------------------
    std::pair<int, int> screen_{1600, 900};
    Phase phase_ = Phase::Idle;
    bool won_ = false;
    bool effectThisGame_ = false;
    // The difficulty plus 1, so 1 to 3, by which the win bonus is multiplied.
    int factor_ = 1;
    int modelGame_ = 0;
    int modelLives_ = 0;
    struct LastPress {
        int group;
        double time;
    };
    std::optional<LastPress> lastPress_;  // the last counted press of a game cell
    // Wrong guesses of this game. They give the length of the guess list and, for a win, the
    // bucket of the record.
    int modelWrong_ = 0;
    // Duds taken away by bonuses in this game; the board checker needs the number to know how many
    // words may be missing.
    int modelRemoved_ = 0;
    int modelOverall_ = 0;  // the finished games' scores since the last reset
    // The model's side of FIRST_KEY: a launch must find 0 there once a game was won, and 1 before
    // that.
    bool everWon_ = false;
    // True from a set-up to the first CheckPlaying(). In that time the board must still be exactly
    // as it was planned.
    bool freshBoard_ = false;
    int endingFrames_ = 0;
    bool boardGenerated_ = false;
    bool dailyGame_ = false;
    bool practiceGame_ = false;           // a past day again: counted nowhere
    std::set<std::string> guessedWords_;  // with the assist on, a repeat costs nothing
    // Finished games by guesses needed (1, 2, 3, 4 or more, lost), as the record keeps them.
    std::array<int, ModeRecord::BUCKETS> modelFree_{};
    std::array<int, ModeRecord::BUCKETS> modelDaily_{};

    void Note(const std::string& what) {
        recent_.push_back("step " + std::to_string(step_) + ": " + what);
        // Only the last 24 actions are kept; they are printed with a failure.
        if (recent_.size() > 24) recent_.pop_front();
        if (options_.verbose)
            std::fprintf(stderr, "[%llu] step %lld: %s\n", static_cast<unsigned long long>(seed_), step_, what.c_str());
    }

    // What a tap on the handler h is expected to do to the game's state.
    struct Expect {
        // Nothing also stands for presses the game must ignore, such as one on a disabled cell or
        // a repeat. Ask is the first press of the exit in a daily game, which must not leave it
        // yet.
        enum Kind { Nothing, Guess, Bonus, Setup, Ask, Exit, Reset } kind = Nothing;
        int difficulty = 0;
        bool daily = false;
        bool practice = false;
        int likeness = 0;
        bool accepted = false;
        std::string word;
        bool extraLife = false;
        std::size_t dudsBefore = 0;
        int group = -1;
        int groupSize = 0;
        int cell = -1;
        bool repeat = false;  // the same press again: ignored
    };

    // Works out the effect from the state before the tap, so it has to run before the input is
    // sent: the tap itself may split the group, remove the dud or replace the board. It changes
    // nothing; Settle() applies the result afterwards.
    Expect Predict(const Element* h) const {
        Expect e;
        if (!h) return e;
        if (phase_ == Phase::Playing) {
            if (auto it = refs_.cellOf.find(h); it != refs_.cellOf.end()) {
                const UI_Button* cell = Cell(it->second);
                if (!cell->isEnabled) return e;
                e.cell = it->second;
                e.group = cell->groupID;
                // A second press on the same group within the time that UI_Button::Sooner() covers
                // must have no effect. The time comes from the game's clock, which keeps the
                // answer the same in a replay.
                if (lastPress_ && lastPress_->group == e.group &&
                    UI_Button::Sooner(plat::Clock::Time() - lastPress_->time)) {
                    e.repeat = true;
                    return e;
                }
                const CellGroup* g = GroupManager::Find(cell->groupID);
                if (!g) return e;
                e.groupSize = static_cast<int>(g->buttons.size());
                // A group with an action fires it instead of being guessed. Anything that is not
                // an extra life is treated as the removal of a dud.
                if (g->action) {
                    e.kind = Expect::Bonus;
                    e.extraLife = dynamic_cast<const ExtraLife*>(g->action.get()) != nullptr;
                    // The length of the list is taken now, since Settle() has to compare it with
                    // the list after the bonus fired.
                    e.dudsBefore = GroupManager::dudGroupIDs.size();
                    return e;
                }
                e.kind = Expect::Guess;
                e.word = g->contents;
                const std::string& pw = PasswordGenerator::passwordWord;
                // A guess counts when it is an upper-case word no longer than the password. With
                // the assist on, a word already guessed is refused as well and costs neither a
                // life nor points.
                e.accepted = UpperWord(e.word) && !pw.empty() && e.word.size() <= pw.size() &&
                             !(AssistManager::Get().Enabled() && guessedWords_.count(e.word));
                // The likeness counts letters that agree in place. Against CRANE the word CRATE
                // agrees in C, R, A and E, so it is 4.
                for (std::size_t i = 0; e.accepted && i < e.word.size(); ++i)
                    if (e.word[i] == pw[i]) ++e.likeness;
                return e;
            }
            // A daily game is left only by a second press: the first asks.
            if (h == refs_.pauseExit)
                e.kind = dailyGame_ && refs_.daily->exitNote->Text() != DailyManager::EXIT_CONFIRM ? Expect::Ask
                                                                                                   : Expect::Exit;
            return e;
        }
        // Reached when no game is in play or one is ending. A set-up needs the button to be
        // interactable, as a disabled one takes the press without starting anything.
        for (int d = 0; d < 3; ++d) {
            if (h != refs_.difficultyButtons[static_cast<std::size_t>(d)]) continue;
            const auto* b = h->GetComponent<plat::Button>();
            if (b && b->interactable) {
                e.kind = Expect::Setup;
                e.difficulty = d;
            }
        }
        // Once today's game was played the button must not start another, so the press is expected
        // to change nothing.
        if (h == refs_.dailyButton && !refs_.daily->PlayedToday()) {
            e.kind = Expect::Setup;
            e.difficulty = DailyManager::DAILY_DIFFICULTY;
            e.daily = true;
        }
        if (h == refs_.pastPlay && Shown(refs_.pastPlay)) {
            e.kind = Expect::Setup;
            e.difficulty = DailyManager::DAILY_DIFFICULTY;
            e.practice = true;
        }
        if (h == refs_.resetAgree && Shown(refs_.resetPanel)) e.kind = Expect::Reset;
        return e;
    }

    // Brings the model up to what the tap should have done and checks the effects visible at once.
    // Scores, lives and the guess list are left to CheckAll(), which compares them with the
    // updated model.
    void Settle(const Expect& e) {
        switch (e.kind) {
            case Expect::Nothing:
                return;
            case Expect::Setup:
                phase_ = Phase::Playing;
                // A new game may change all that the last one left behind, so the comparison in
                // CheckIdle() is switched off until this game is over.
                left_.valid = false;
                factor_ = e.difficulty + 1;
                modelGame_ = 0;
                modelLives_ = LivesManager::STARTING_LIVES;
                modelWrong_ = 0;
                guessedWords_.clear();
                modelRemoved_ = 0;
                freshBoard_ = true;
                boardGenerated_ = true;
                CheckNewBoard(e.difficulty);
                dailyGame_ = e.daily;
                practiceGame_ = e.practice;
                if (e.daily) CheckDailyBoard();
                REQUIRE(refs_.daily->InPractice() == e.practice,
                        "a practice game did not start as one, or another did");
                return;
            case Expect::Ask:
                REQUIRE(Shown(refs_.pages->pausePanel) && refs_.daily->InDailyGame() &&
                            refs_.daily->exitNote->Text() == DailyManager::EXIT_CONFIRM,
                        "the first press of the exit in a daily game did not ask, or left the game");
                return;
            case Expect::Exit:
                // A free game left this way adds neither to the overall score nor to the record. A
                // daily one is entered as lost, and a practice one is counted nowhere.
                phase_ = Phase::Idle;
                ++totals_.pauseExits;
                if (dailyGame_ || practiceGame_) {
                    REQUIRE(Shown(refs_.recordPanel), "leaving a daily or practice game did not show the record");
                    if (dailyGame_) ++modelDaily_[ModeRecord::LOST_BUCKET];
                    dailyGame_ = false;
                    practiceGame_ = false;
                } else {
                    REQUIRE(Shown(refs_.pages->freeplayPanel),
                            "the pause overlay's exit did not show the free-play page");
                }
                RememberLeft();
                return;
            case Expect::Reset:
                // The overall score alone goes back to 0. The record of games stays, so modelFree_
                // and modelDaily_ are left as they are.
                modelOverall_ = 0;
                ++totals_.resets;
                return;
            case Expect::Bonus: {
                ++totals_.bonuses;
                if (e.extraLife) {
                    // With the lives already at the maximum, the bonus is used up without adding
                    // one.
                    modelLives_ = std::min(modelLives_ + 1, LivesManager::MAX_LIVES);
                } else if (e.dudsBefore > 0) {
                    // Reached only with a dud left to remove. With an empty list the bonus still
                    // fires and its pair is still split, but no word goes.
                    ++modelRemoved_;
                    REQUIRE(GroupManager::dudGroupIDs.size() == e.dudsBefore - 1,
                            "a RemoveDud bonus did not take one dud off the list");
                }
                // The fired pair must fall apart into single cells without an action. A pair
                // registered as group 40 becomes the groups 40 and 41, which is why a group's
                // block of IDs has to stay free for it.
                const CellGroup* g = GroupManager::Find(e.group);
                REQUIRE(g && g->buttons.size() == 1 && !g->action,
                        "a fired bonus pair was not split into single cells");
                if (e.groupSize == 2) {
                    const CellGroup* second = GroupManager::Find(e.group + 1);
                    REQUIRE(second && second->buttons.size() == 1 && !second->action,
                            "the second cell of a fired pair has no group of its own");
                }
                return;
            }
            case Expect::Guess:
                if (!e.accepted) return;
                // A guess earns 2 points per agreeing letter and 2 more. A password of 5 letters
                // found on the lowest difficulty makes 2 * 5 + 2 = 12, and the win adds 80 * 1, so
                // 92 for that guess.
                modelGame_ += 2 * e.likeness + 2;
                if (e.likeness == PasswordGenerator::passwordLength) {
                    modelGame_ += 80 * factor_;
                    EndGame(true);
                } else {
                    // A wrong guess is remembered for the assist, costs a life and lengthens the
                    // guess list. The game is lost as the last life goes.
                    guessedWords_.insert(e.word);
                    --modelLives_;
                    ++modelWrong_;
                    if (modelLives_ <= 0) EndGame(false);
                }
                return;
        }
    }

    // Called at the deciding guess, not after the end sequence: the score must be banked and the
    // record written at once, and CheckAll() looks for both in this same step.
    void EndGame(bool won) {
        phase_ = Phase::Ending;
        endingFrames_ = 0;
        won_ = won;
        everWon_ = everWon_ || won;
        // A practice game still counts as finished for the session's progress, but it leaves the
        // overall score and the record alone.
        if (!practiceGame_) modelOverall_ += modelGame_;
        ++finished_;
        ++totals_.games;
        if (effectThisGame_) ++totals_.effectGames;
        if (won)
            ++totals_.wins;
        else
            ++totals_.losses;
        // A win without a wrong guess goes to bucket 0, min(0 + 1, LOST_BUCKET) - 1. Many wrong
        // guesses stop at the bucket just before LOST_BUCKET, so a win cannot be entered as a
        // loss.
        auto& model = dailyGame_ ? modelDaily_ : modelFree_;
        if (!practiceGame_)
            ++model[static_cast<std::size_t>(won ? std::min(modelWrong_ + 1, ModeRecord::LOST_BUCKET) - 1
                                                 : ModeRecord::LOST_BUCKET)];
        Note(std::string(won ? "won" : "lost") + " with " + std::to_string(modelGame_));
    }

    // ---- actions ----------------------------------------------------------------------
    Expect Prepare(Vec2 p, bool touch = false) {
        // What a page just shown wakes (the board's touch aim among them) before the pointer
        // reaches it: the prediction looks at the scene the tap will meet.
        refs_.scene->ActivatePending();
        // The handler is looked up with the same kind of pointer that will be sent, because a
        // finger and a mouse can reach different cells at the same point.
        const Expect e = Predict(HandlerAt(p, touch));
        // A repeat does not renew the time, so the span runs from the last press that counted. A
        // press whose word is refused does renew it.
        if (e.cell >= 0 && !e.repeat) lastPress_ = LastPress{e.group, plat::Clock::Time()};
        if (e.kind == Expect::Setup) {
            // The new board reuses group numbers, and a press on the old one must not make the
            // first press here look like a repeat.
            lastPress_.reset();
            // Only some games scramble at the end; the rest skip it to keep the soak quick.
            effectThisGame_ = rng_.Chance(options_.effectShare);
            // Written into the terminal before the tap arrives, so the game that it starts already
            // finds its setting.
            refs_.terminal->runEffect = effectThisGame_;
        }
        return e;
    }

    // A finger's tap: the prediction uses the touch aim, which may choose a nearby group where no
    // cell was hit.
    void Tap(Vec2 p, const std::string& what) {
        const Expect e = Prepare(p, true);
        Note("tap " + what);
        refs_.scene->Tap(p);
        Settle(e);
    }

    void Click(Vec2 p, const std::string& what) {
        const Expect e = Prepare(p);
        Note("click " + what);
        // The mouse arrives before it presses, so the cell is hovered and highlighted first, as
        // with a real pointer.
        refs_.scene->PointerMove(p);
        refs_.scene->PointerDown(p);
        refs_.scene->PointerUp(p);
        Settle(e);
    }

    // Moving alone must not change the game, so there is nothing to settle; CheckAll() finds any
    // effect beyond the highlight.
    void Move(Vec2 p, const std::string& what) {
        Note("move " + what);
        refs_.scene->PointerMove(p);
    }

    void Drag(Vec2 from, Vec2 to, const std::string& what) {
        // Released on the element it was pressed on, a drag is a click.
        if (HandlerAt(from) == HandlerAt(to)) return Click(to, what + " (drag in place)");
        Note("drag " + what);
        refs_.scene->PointerDown(from);
        refs_.scene->PointerMove(to);
        refs_.scene->PointerUp(to);  // released elsewhere: no click
    }

    // Keys are sent without a prediction. Those the driver uses in a game must therefore leave
    // score, lives and board alone, and the next check against the unchanged model proves it.
    void Key(plat::Key key, const char* name) {
        Note(std::string("key ") + name);
        const int moves = plat::AppControl::MovesToBackground();
        refs_.scene->KeyPress(key);
        if (plat::AppControl::MovesToBackground() != moves) {
            // The back key sent the app to the background, where the phone may end it: the
            // next start is a new process.
            Note("sent to the background by the back key");
            Relaunch();
        }
    }

    void Frames(int n, double seconds) {
        Note("frames " + std::to_string(n) + " x " + std::to_string(seconds) + " s");
        for (int i = 0; i < n; ++i) {
            refs_.scene->Tick(seconds);
            ++totals_.frames;
            // Each frame of the end sequence is checked by itself, as the hand-over can come in
            // any of them. CheckEnding() notices it and sets the phase to Idle, and the frames
            // still due are then dropped.
            if (phase_ == Phase::Ending) {
                // 180 scramble frames and a wait of at most 2 s: anything far beyond is a hang.
                REQUIRE(++endingFrames_ <= 1000, "the end sequence runs for more than 1000 frames");
                CheckEnding();
                if (phase_ != Phase::Ending) break;
            }
        }
    }

    void Relaunch() {
        // A daily game still in play when the app goes is taken up again by the next launch,
        // as it was: its lives, its score so far, the words guessed.
        const bool resumes = phase_ == Phase::Playing && dailyGame_;
        // Any other game in play is lost with the process: its points were not banked and it
        // enters no record. A daily game already in its end sequence was counted by EndGame(), so
        // it is not taken up again.
        if (!resumes) dailyGame_ = false;
        practiceGame_ = false;
        app_->Relaunch();
        ++totals_.relaunches;
        AfterLaunch(resumes);
    }

    // The screen turns or the window is resized to another shape, at any moment of a session.
    void Turn() {
        static const std::vector<std::pair<int, int>> screens = {{1600, 900}, {390, 844},   {1080, 1920},
                                                                 {768, 1024}, {2400, 1080}, {800, 900}};
        // Kept in screen_, because AfterLaunch() gives the same size to each new scene.
        screen_ = rng_.Pick(screens);
        Note("screen " + std::to_string(screen_.first) + "x" + std::to_string(screen_.second));
        refs_.scene->SetScreen(screen_.first, screen_.second);
    }

    // Runs after the first start and after each relaunch. The new scene is bound first; then the
    // model is either carried on with a resumed daily game or set to Idle, and what the launch
    // loaded from the folder is compared with it.
    void AfterLaunch(bool resumes = false) {
        app_->Scene().SetScreen(screen_.first, screen_.second);
        Bind();
        lastPress_.reset();
        left_.valid = false;
        if (resumes) {
            ++totals_.dailyResumes;
            boardGenerated_ = true;  // dealt again by the launch
            // The setting lived in the old scene's terminal. It is set again so that the end of
            // this game matches what CheckScrambled() will expect.
            refs_.terminal->runEffect = effectThisGame_;
            REQUIRE(Shown(refs_.pages->gamePanel) && refs_.daily->InDailyGame(),
                    "a launch did not take up the daily game in play");
            // The phase is still Playing, so the model's lives and points from before the launch
            // are the values to be met.
            REQUIRE(LivesManager::GetLives() == modelLives_ && GameScoring::currentGameScore == modelGame_,
                    "the daily game taken up has " + std::to_string(LivesManager::GetLives()) + " lives and " +
                        std::to_string(GameScoring::currentGameScore) + " points; it had " +
                        std::to_string(modelLives_) + " and " + std::to_string(modelGame_));
            REQUIRE(GameScoring::overallGameScore == modelOverall_, "a launch changed the overall score");
            plat::Log::Clear();
            CheckAll();
            return;
        }
        phase_ = Phase::Idle;
        plat::PrefStore& prefs = plat::PrefStore::Current();
        // The overall score was loaded from the folder just now, so this shows whether the last
        // game's points reached the store before the process ended.
        REQUIRE(GameScoring::overallGameScore == modelOverall_,
                "after a launch the overall score is " + std::to_string(GameScoring::overallGameScore) +
                    ", the finished games since the last reset make " + std::to_string(modelOverall_));
        REQUIRE(prefs.GetInt(SaveLoad::FIRST_KEY, -1) == (everWon_ ? 0 : 1),
                "FIRST_KEY does not tell whether a game was ever won");
        const bool tutorial = Shown(refs_.pages->tutorialPanel);
        const bool mainmenu = Shown(refs_.pages->mainmenuPanel);
        REQUIRE(everWon_ ? mainmenu : tutorial, everWon_ ? "a launch after a win did not open the main menu"
                                                         : "a launch before any win did not open the tutorial");
        const int relevant = prefs.GetInt(SaveLoad::SHOW_RELEVANT_KEY, -1);
        // Stored values other than 0 and 1 count as unanswered, the default of -1 for a missing
        // key among them.
        REQUIRE(Shown(refs_.relevantPanel) == !(relevant == 0 || relevant == 1),
                "the relevant-ads panel disagrees with its stored answer");
        const int age = prefs.GetInt(SaveLoad::AD_AGE_KEY, -1);
        REQUIRE(Shown(refs_.agePanel) == (age == -1), "the age panel disagrees with its stored answer");
        for (const auto& line : plat::Log::Lines())
            REQUIRE(line.find("damaged") == std::string::npos && line.find("Could not save") == std::string::npos,
                    "the log reports a storage problem: " + line);
        // Cleared after reading, so the next launch's check sees only what was written since this
        // one.
        plat::Log::Clear();
        CheckAll();
    }

    // The order follows what lies on top: the end sequence, then the leaderboard, then the consent
    // and reset panels, then the game or the page below. The draws come from one generator, so
    // adding or moving one here changes what every seed plays.
    void Act() {
        if (phase_ == Phase::Ending) return ActEnding();
        // About one step in 250 relaunches, in the middle of a game too, and about one in 100
        // turns the screen.
        if (rng_.Chance(0.004)) {
            Note("relaunch");
            return Relaunch();
        }
        if (rng_.Chance(0.01)) return Turn();
        if (LeaderboardUp()) {
            if (rng_.Chance(0.3)) return Key(plat::Key::Escape, "escape");
            return Tap(RandomPoint(), "anywhere on the leaderboard");
        }
        if (Shown(refs_.relevantPanel)) return ActRelevant();
        if (Shown(refs_.agePanel)) return ActAge();
        if (Shown(refs_.resetPanel)) return ActReset();
        if (phase_ == Phase::Playing) return ActPlaying();
        if (Shown(refs_.pages->mainmenuPanel)) return ActMainMenu();
        if (Shown(refs_.pages->freeplayPanel)) return ActFreePlay();
        if (Shown(refs_.pages->settingsPanel)) return ActSettings();
        if (Shown(refs_.pages->tutorialPanel)) return ActTutorial();
        if (Shown(refs_.pages->aboutPanel)) return ActAbout();
        if (Shown(refs_.recordPanel)) return ActRecord();
        Fail("no page is shown");
    }

    // Three in ten waits use long frames of up to 3 s each, the kind a stalled or hidden window
    // produces. The others run at 60 frames a second.
    void TickSome() {
        if (rng_.Chance(0.3))
            Frames(rng_.Between(1, 8), rng_.Unit() * 3.0);
        else
            Frames(rng_.Between(1, 12), FRAME);
    }

    // Seven draws in ten answer the question, so a session soon gets past it. The rest try the
    // long text, the blocked escape key and taps beside the buttons.
    void ActRelevant() {
        const int r = rng_.Below(10);
        if (r < 4) return Tap(Pos("relevantAgree"), "relevantAgree");
        if (r < 7) return Tap(Pos("relevantDecline"), "relevantDecline");
        if (r < 8) return Tap(Pos("relevantMoreInfo"), "relevantMoreInfo");
        if (r < 9) return Key(plat::Key::Escape, "escape (blocked)");
        return Tap(RandomPoint(), "anywhere under the relevant-ads panel");
    }

    void ActAge() {
        // Each button stores another age group, so sessions differ in what later launches load.
        static const char* const AGES[] = {"age3Back", "age7Back", "age12Back", "age16Back"};
        const int r = rng_.Below(10);
        if (r < 8) {
            const char* a = AGES[rng_.Below(4)];
            return Tap(Pos(a), a);
        }
        if (r < 9) return Key(plat::Key::Escape, "escape (blocked)");
        return Tap(RandomPoint(), "anywhere under the age panel");
    }

    void ActReset() {
        const int r = rng_.Below(10);
        if (r < 4) return Tap(Pos("resetAgree"), "resetAgree");
        if (r < 8) return Tap(Pos("resetDecline"), "resetDecline");
        return Key(plat::Key::Escape, "escape");
    }

    // Nearly half the draws lead to free play, where games start. The others wander through the
    // remaining pages, hover or wait, which gives the menu time to disturb the finished game that
    // CheckIdle() watches.
    void ActMainMenu() {
        const int r = rng_.Below(100);
        const auto& words = refs_.menu->allWords;  // how to play, free play, settings, about
        if (r < 45) return Tap(CentreOf(*words[1]), "menu FREE PLAY");
        if (r < 55) return Tap(CentreOf(*words[2]), "menu SETTINGS");
        if (r < 58) return Tap(CentreOf(*words[0]), "menu HOW TO PLAY");
        if (r < 61) return Tap(CentreOf(*words[3]), "menu ABOUT");
        if (r < 70) {
            const auto& all = rng_.Chance(0.5) ? refs_.menu->allSymbols : refs_.menu->allHexHeaders;
            // The index is drawn from the list just chosen, as the two need not be equally long.
            const int i = rng_.Below(static_cast<int>(all.size()));
            return Tap(CentreOf(*all[static_cast<std::size_t>(i)]), "menu cell " + std::to_string(i));
        }
        if (r < 78) return Move(RandomPoint(), "somewhere on the menu");
        if (r < 80) return Tap(Pos("trophyIcon"), "trophyIcon");
        if (r < 82) return Key(plat::Key::Escape, "escape");
        if (r < 83) return Key(plat::Key::Back, "back");
        if (r < 86) return Tap(RandomPoint(), "anywhere on the menu");
        // Long waits let the title effect run its cycles.
        if (r < 90) return Frames(rng_.Between(1, 20), rng_.Unit() * 5.0);
        return TickSome();
    }

    void ActFreePlay() {
        static const char* const DIFF[] = {"freePlayEasy", "freePlayMedium", "freePlayHard"};
        const int r = rng_.Below(100);
        // While the score counts up, starting the next game at once is one of the tested paths.
        const bool counting = refs_.controller->HasRunningSequences();
        // While the score counts, 30 draws in 100 start a new game and the next 55 let frames
        // pass. Only draws from 85 up go on to the lines below, so the return button, escape and
        // the trophy come up at rest alone.
        if (r < (counting ? 30 : 75)) {
            const char* d = DIFF[rng_.Below(3)];
            if (rng_.Chance(0.1)) return Click(Pos(d), d);
            return Tap(Pos(d), d);
        }
        if (counting && r < 85) return Frames(rng_.Between(1, 60), rng_.Chance(0.5) ? FRAME : 0.5);
        if (r < 79) return Tap(Pos("freePlayReturn"), "freePlayReturn");
        if (r < 82) return Key(plat::Key::Escape, "escape");
        if (r < 84) return Tap(Pos("freeTrophyIcon"), "freeTrophyIcon");
        if (r < 88) return Tap(RandomPoint(), "anywhere on free play");
        if (r < 92) return Tap(Pos("freePlayDaily"), "freePlayDaily");
        if (r < 94) return Tap(Pos("freePlayRecord"), "freePlayRecord");
        return TickSome();
    }

    void ActRecord() {
        const int r = rng_.Below(100);
        if (r < 30) {
            // The share button is not shown at all times; without it the step becomes a tap
            // anywhere.
            if (Shown(&Named("recordShare"))) return Tap(Pos("recordShare"), "recordShare");
            return Tap(RandomPoint(), "anywhere on the record");
        }
        if (r < 65) return Tap(Pos("recordReturn"), "recordReturn");
        if (r < 80) return Key(plat::Key::Escape, "escape");
        if (r < 88) return Tap(RandomPoint(), "anywhere on the record");
        // With no past day on offer this falls through and lets some frames pass instead.
        if (r < 90 && Shown(refs_.pastPlay)) return Tap(Pos("recordPastPlay"), "recordPastPlay");
        return TickSome();
    }

    void ActSettings() {
        const int r = rng_.Below(100);
        // The palette is the most frequent choice, so games are dealt and highlighted in changed
        // colours, which CheckLooks() then verifies.
        if (r < 22) return Tap(Pos("settingsCycle"), "settingsCycle");
        if (r < 36) return Tap(Pos("settingsResetStats"), "settingsResetStats");
        if (r < 42) return Tap(Pos("settingsLoginState"), "settingsLoginState");
        if (r < 45) return Tap(Pos("settingsPrivacyOptions"), "settingsPrivacyOptions");
        if (r < 48) return Tap(Pos("settingsAgeVerification"), "settingsAgeVerification");
        if (r < 70) return Tap(Pos("settingsReturn"), "settingsReturn");
        if (r < 82) return Key(plat::Key::Escape, "escape");
        if (r < 88) return Tap(RandomPoint(), "anywhere on settings");
        if (r < 92) return Tap(Pos("settingsAssist"), "settingsAssist");
        return TickSome();
    }

    void ActTutorial() {
        const int r = rng_.Below(100);
        if (r < 45) return Tap(Pos("nextTip"), "nextTip");
        if (r < 55) return Tap(Pos("prevTip"), "prevTip");
        if (r < 75) return Tap(Pos("tutorialReturn"), "tutorialReturn");
        if (r < 85) return Key(plat::Key::Escape, "escape");
        return TickSome();
    }

    void ActAbout() {
        const int r = rng_.Below(100);
        if (r < 40) return Tap(Pos("aboutReturn"), "aboutReturn");
        if (r < 70) return Key(plat::Key::Escape, "escape");
        if (r < 80) return Tap(Pos("aboutURL"), "aboutURL");
        return TickSome();
    }

    // Lists the content cells whose group is a word of the board. A word appears once per letter,
    // so a random pick favours longer ones, and the list shrinks or grows with the registry
    // because it is built anew each time.
    std::vector<int> WordCells() const {
        std::vector<int> out;
        for (int i = 0; i < CELLS; ++i) {
            if (Content(i) && IsBoardWord(GroupManager::Find(Cell(i)->groupID))) out.push_back(i);
        }
        return out;
    }

    // Looks through all cells, since the action of a group is what marks it as a bonus.
    std::vector<int> BonusCells() const {
        std::vector<int> out;
        for (int i = 0; i < CELLS; ++i) {
            const CellGroup* g = GroupManager::Find(Cell(i)->groupID);
            if (g && g->action) out.push_back(i);
        }
        return out;
    }

    int AnyCell() { return rng_.Below(CELLS); }

    void ActPlaying() {
        // The overlay covers the board, so it is handled before any of the cell actions.
        if (Shown(refs_.pages->pausePanel)) {
            const int r = rng_.Below(100);
            if (r < 40) return Tap(Pos("pauseContinue"), "pauseContinue");
            if (r < 55) return Tap(Pos("pauseExit"), "pauseExit");
            if (r < 75) return Key(plat::Key::Escape, "escape");
            if (r < 90) {
                // The point is a cell's, but the prediction asks which element would receive the
                // tap there. With the overlay on top that is not the cell, so a guess getting
                // through would break the model.
                const int c = AnyCell();
                return Tap(CellPos(c), "cell " + std::to_string(c) + " under the pause overlay");
            }
            return TickSome();
        }
        // Shares in thousandths: 380 tap a word, 80 a bonus, 100 any cell, and the rest hover,
        // click, drag, wait or use keys. The many word taps are what brings games to their end
        // within the step budget.
        const int r = rng_.Below(1000);
        if (r < 380) {
            const std::vector<int> words = WordCells();
            // The password's own cells stay on the board while a game is played, so an empty list
            // is a fault of the board and not a chance result.
            if (words.empty()) Fail("no word on the board during a game");
            const int c = rng_.Pick(words);
            return Tap(CellPos(c), "word cell " + std::to_string(c));
        }
        if (r < 460) {
            const std::vector<int> bonus = BonusCells();
            // When all bonuses are used up, any cell takes their place.
            const int c = bonus.empty() ? AnyCell() : rng_.Pick(bonus);
            return Tap(CellPos(c), (bonus.empty() ? "cell " : "bonus cell ") + std::to_string(c));
        }
        if (r < 560) {
            const int c = AnyCell();
            return Tap(CellPos(c), "cell " + std::to_string(c));
        }
        if (r < 640) {
            const int c = AnyCell();
            return Move(CellPos(c), "cell " + std::to_string(c));
        }
        if (r < 690) {
            const int c = rng_.Chance(0.5) ? AnyCell() : rng_.Pick(WordCells());
            return Click(CellPos(c), "cell " + std::to_string(c));
        }
        if (r < 730) {
            const std::vector<int> words = WordCells();
            const int c = rng_.Chance(0.5) || words.empty() ? AnyCell() : rng_.Pick(words);
            Tap(CellPos(c), "cell " + std::to_string(c) + " (double tap)");
            // The first tap is checked alone, so that a fault is put down to the right one of the
            // two. No frame passes between them, so the second tap on an unchanged group is
            // predicted as a repeat.
            CheckAll();
            return Tap(CellPos(c), "cell " + std::to_string(c) + " (double tap, second)");
        }
        if (r < 760) {
            // The two cells are drawn independently. If one handler receives both points, Drag()
            // turns the action into a click with its full prediction.
            const int a = AnyCell();
            const int b = AnyCell();
            return Drag(CellPos(a), CellPos(b), "from cell " + std::to_string(a) + " to " + std::to_string(b));
        }
        if (r < 775) {
            Note("pointer leaves the window");
            refs_.scene->PointerLeave();
            return;
        }
        if (r < 840) return TickSome();
        if (r < 870) {
            // The key cursor moves and lights groups; it never guesses without Return.
            static const std::pair<plat::Key, const char*> MOVES[] = {
                {plat::Key::Left, "left"}, {plat::Key::Right, "right"}, {plat::Key::Up, "up"},
                {plat::Key::Down, "down"}, {plat::Key::Home, "home"},   {plat::Key::End, "end"}};
            const auto& [key, name] = MOVES[rng_.Below(6)];
            return Key(key, name);
        }
        if (r < 900) return Key(plat::Key::Escape, "escape");
        if (r < 930) return Tap(Pos("pauseButton"), "pauseButton");
        if (r < 960) return Tap(RandomPoint(), "anywhere on the game page");
        return Move(RandomPoint(), "somewhere on the game page");
    }

    // Six steps in ten let frames pass so that the sequence comes to its end. The others try
    // inputs that must all be without effect: Predict() recognises no cell in this phase, and
    // CheckEnding() compares counters, banner and cells afterwards.
    void ActEnding() {
        const int r = rng_.Below(1000);
        if (r < 8) {
            Note("relaunch during the end sequence");
            return Relaunch();
        }
        if (r < 600) {
            // Large steps only shorten the final wait; the scramble still takes a frame per cell.
            if (rng_.Chance(0.5)) return Frames(rng_.Between(1, 40), 0.25 + rng_.Unit());
            return Frames(rng_.Between(1, 40), FRAME);
        }
        if (r < 700) {
            const int c = AnyCell();
            return Tap(CellPos(c), "cell " + std::to_string(c) + " during the end");
        }
        if (r < 780) return Tap(Pos("pauseButton"), "the disabled pauseButton");
        if (r < 805) return Key(plat::Key::Escape, "escape during the end");
        if (r < 830) {
            // Return and space would press what the key cursor stands on, and pause would open the
            // overlay; during the end none of them may do so.
            static const std::pair<plat::Key, const char*> KEYS[] = {{plat::Key::Return, "return during the end"},
                                                                     {plat::Key::Space, "space during the end"},
                                                                     {plat::Key::Right, "right during the end"},
                                                                     {plat::Key::Pause, "pause during the end"},
                                                                     {plat::Key::Tab, "tab during the end"}};
            const auto& [key, name] = KEYS[rng_.Below(5)];
            return Key(key, name);
        }
        if (r < 880) {
            const int c = AnyCell();
            return Move(CellPos(c), "cell " + std::to_string(c) + " during the end");
        }
        if (r < 920) {
            const int c = AnyCell();
            return Click(CellPos(c), "cell " + std::to_string(c) + " during the end");
        }
        if (r < 950) {
            const int c = AnyCell();
            Tap(CellPos(c), "cell " + std::to_string(c) + " during the end (double tap)");
            return Tap(CellPos(c), "cell " + std::to_string(c) + " during the end (double tap, second)");
        }
        return Tap(RandomPoint(), "anywhere during the end");
    }

    // ---- checks -----------------------------------------------------------------------
    void CheckAll() {
        // CheckRegistry() has to come before CheckPlaying(): it compares a fresh board with its
        // plan, and CheckPlaying() clears freshBoard_. CheckEnding() may itself move the phase to
        // Idle, so the last line reads the phase again.
        CheckPages();
        CheckRecord();
        CheckRegistry();
        CheckScores();
        if (phase_ == Phase::Playing)
            CheckPlaying();
        else if (phase_ == Phase::Ending)
            CheckEnding();
        else
            CheckIdle();
        // Palette changes repaint resting colours over a hidden highlighted cell, which the
        // next highlight or set-up corrects, so looks are checked while the board is in play.
        if (phase_ != Phase::Idle) CheckLooks();
    }

    // Between games nothing may touch what the last game left: its lives, score, guesses,
    // duds and bonuses stay until the next set-up, whatever the menus do.
    struct Left {
        // False from a set-up or a launch until RememberLeft() is called, as there is nothing to
        // compare with in that time.
        bool valid = false;
        int lives = 0;
        int score = 0;
        int guesses = 0;
        std::vector<int> duds;
        std::size_t groups = 0;
        std::size_t bonuses = 0;
    };
    Left left_;

    std::size_t BonusGroups() const {
        std::size_t n = 0;
        // Counts bonuses that have not fired, since a fired pair carries no action any more.
        for (const auto& [id, g] : GroupManager::cellGroups) n += g.action ? 1 : 0;
        return n;
    }

    // Takes the values at the moment the game is over, from the pause exit or the hand-over to the
    // next page. Later steps in Idle are compared with them.
    void RememberLeft() {
        left_.valid = true;
        left_.lives = LivesManager::GetLives();
        left_.score = GameScoring::currentGameScore;
        left_.guesses = static_cast<int>(refs_.guesses->guessContainer->ChildCount());
        left_.duds = GroupManager::dudGroupIDs;
        left_.groups = GroupManager::cellGroups.size();
        left_.bonuses = BonusGroups();
    }

    void CheckIdle() {
        REQUIRE(!Shown(refs_.banner->winConditionObj), "the result banner is shown outside a game's end");
        if (!left_.valid) return;
        REQUIRE(LivesManager::GetLives() == left_.lives, "lives changed from " + std::to_string(left_.lives) + " to " +
                                                             std::to_string(LivesManager::GetLives()) +
                                                             " after the game");
        // A score of 0 is accepted beside the remembered one; any other value means that something
        // still scored on the old board.
        REQUIRE(GameScoring::currentGameScore == left_.score || GameScoring::currentGameScore == 0,
                "the last game's score changed after the game");
        REQUIRE(static_cast<int>(refs_.guesses->guessContainer->ChildCount()) == left_.guesses,
                "the guess list changed after the game");
        // The main menu puts its own groups in the registry. Duds and groups can be compared only
        // while the board's are still there.
        if (BoardRegistered()) {
            REQUIRE(GroupManager::dudGroupIDs == left_.duds, "the last board's duds changed after the game");
            REQUIRE(GroupManager::cellGroups.size() == left_.groups && BonusGroups() == left_.bonuses,
                    "the last board's groups or bonuses changed after the game");
        }
    }

    void CheckRecord() {
        // Both buckets lists are compared whole, so a game entered in the wrong bucket shows up
        // even if the number of games is right.
        const PlayerRecord& r = refs_.daily->Record();
        auto text = [](const std::array<int, ModeRecord::BUCKETS>& a) {
            std::string out;
            for (int n : a) out += " " + std::to_string(n);
            return out;
        };
        REQUIRE(r.freePlay.guesses == modelFree_, "the record of free games holds" + text(r.freePlay.guesses) +
                                                      ", the games played make" + text(modelFree_));
        REQUIRE(r.dailyPlay.guesses == modelDaily_, "the record of daily games holds" + text(r.dailyPlay.guesses) +
                                                        ", the games played make" + text(modelDaily_));
        REQUIRE(r.dailyPlay.Played() <= 1, "more than one daily game on one day");
        // dailyGame_ stays true through the end sequence, where it decides which page must follow,
        // while the manager must already say that no daily game is in play. Hence the second
        // condition.
        REQUIRE(refs_.daily->InDailyGame() == (dailyGame_ && phase_ == Phase::Playing),
                "the daily manager disagrees on whether a daily game is in play");
    }

    // Every deal of a date gives the same board, whatever was drawn before it.
    void CheckDailyBoard() {
        ++totals_.dailyDeals;
        // The mark has to be in the store before the first guess. It is what lets a launch find a
        // game that was cut off.
        REQUIRE(plat::PrefStore::Current().GetInt(PlayerRecord::RESULT_KEY, -9) == rules::daily::IN_PLAY,
                "the daily game's start was not stored before play");
        std::vector<std::string> board{PasswordGenerator::passwordWord};
        for (int i = 0; i < CELLS; ++i) board.push_back(Cell(i)->Label());
        // The first deal of a date is kept, and later ones are compared with it, across sessions
        // too, since the map belongs to the run's totals. The password and all labels together
        // stand for the board.
        const auto [it, first] = totals_.dailyBoards.try_emplace(refs_.daily->TodayDate(), board);
        REQUIRE(first || it->second == board, "the daily board of " + it->first + " differs from an earlier deal");
    }

    void CheckPages() {
        const PageManager& p = *refs_.pages;
        int shown = 0;
        // The pause overlay is checked separately below, because it is shown together with the
        // game page.
        for (const PageManager::Page& page : p.Pages()) shown += Shown(page.panel);
        REQUIRE(shown == 1, std::to_string(shown) + " pages are shown at once");
        REQUIRE(!Shown(p.pausePanel) || Shown(p.gamePanel), "the pause overlay is shown without the game page");
        if (Shown(p.mainmenuPanel)) CheckTitle();
    }

    // Every position of the title shows its letter or that letter's look-alike.
    void CheckTitle() {
        const TitleEffect& t = *refs_.title;
        const std::string& shown = t.titleText->Text();
        // Equal length first: the loop uses one index for both texts.
        REQUIRE(shown.size() == t.originalText.size(), "the title reads '" + shown + "'");
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const char base = t.originalText[i];
            const auto alike = t.leetDict.find(base);
            REQUIRE(shown[i] == base || (alike != t.leetDict.end() && shown[i] == alike->second),
                    "the title reads '" + shown + "'");
        }
    }

    // The registry holds one terminal at a time. It is the board's when group 0 begins with the
    // board's first cell; before any deal in this scene the answer is no, whatever the IDs say.
    bool BoardRegistered() const {
        if (!boardGenerated_) return false;
        const CellGroup* g = GroupManager::Find(0);
        return g && !g->buttons.empty() && g->buttons.front() == Cell(0);
    }

    bool MenuRegistered() const {
        const auto& headers = refs_.menu->allHexHeaders;
        if (headers.empty()) return false;
        // Found by the ID that the menu's first header carries. That ID may belong to a board
        // group as well, so the button itself is compared.
        const CellGroup* g = GroupManager::Find(headers.front()->groupID);
        return g && !g->buttons.empty() && g->buttons.front() == headers.front();
    }

    // What holds for every registry, the menu's too: IDs, cells and blocks.
    void CheckRegistry() {
        // Remembers which group claimed each cell. A second claim fails to insert and names both
        // groups.
        std::unordered_map<const UI_Button*, int> owner;
        for (const auto& [id, g] : GroupManager::cellGroups) {
            const auto gid = [id] { return "group " + std::to_string(id); };
            REQUIRE(id >= 0, gid() + " has a negative ID");
            REQUIRE(g.GroupID() == id, gid() + " is stored under another ID than its own");
            REQUIRE(!g.buttons.empty(), gid() + " has no cell");
            for (const UI_Button* b : g.buttons) {
                REQUIRE(b != nullptr, gid() + " holds a null cell");
                const auto [it, fresh] = owner.emplace(b, id);
                REQUIRE(fresh, gid() + " shares a cell with group " + std::to_string(it->second));
                REQUIRE(b->groupID == id, gid() + " holds a cell that carries ID " + std::to_string(b->groupID));
            }
            // A group takes as many IDs as it has cells, though only the first is registered. For
            // group 12 with 3 cells, 13 and 14 must be free; otherwise splitting a bonus pair
            // would overwrite a neighbour.
            for (std::size_t k = 1; k < g.buttons.size(); ++k)
                REQUIRE(!GroupManager::cellGroups.contains(id + static_cast<int>(k)),
                        gid() + " of " + std::to_string(g.buttons.size()) + " cells overlaps group " +
                            std::to_string(id + static_cast<int>(k)));
        }
        // The duds are the board checker's: exactly the words other than the password.
        const bool board = BoardRegistered();
        // With neither terminal registered the registry has to be empty, which is the state before
        // the first one is set up. During a game or its end the board is required.
        const bool menu = MenuRegistered();
        if (board)
            CheckBoard();
        else if (menu)
            CheckMenu();
        else
            REQUIRE(GroupManager::cellGroups.empty() && GroupManager::dudGroupIDs.empty(),
                    "the registry holds neither terminal");
        if (phase_ != Phase::Idle) REQUIRE(board, "the registry lost the board during a game");
    }

    void CheckMenu() {
        const MenuTerminal& m = *refs_.menu;
        std::size_t count = 0;
        for (const auto* list : {&m.allHexHeaders, &m.allSymbols, &m.allWords})
            for (const UI_Button* b : *list) {
                const CellGroup* g = GroupManager::Find(b->groupID);
                REQUIRE(g && g->buttons.size() == 1 && g->buttons.front() == b, "a menu button is not its own group");
                REQUIRE(!g->action, "a menu group carries a bonus");
                REQUIRE(g->contents == b->Label(), "a menu group's text is not its label");
                ++count;
            }
        // Each menu button was shown to own a group by itself, so equal numbers leave no room for
        // a group from elsewhere.
        REQUIRE(GroupManager::cellGroups.size() == count, "the menu registry holds groups of no menu button");
        REQUIRE(GroupManager::dudGroupIDs.empty(), "the menu registry has duds");
    }

    // The one board checker, told what this game has done to its board so far.
    void CheckBoard() {
        BoardChange change;
        change.removedDuds = modelRemoved_;
        // The scramble replaces the labels during the end, so they are compared with the groups'
        // texts only where none runs. In Idle nothing is claimed about them.
        change.labelsIntact = phase_ == Phase::Playing || (phase_ == Phase::Ending && !effectThisGame_);
        // A game's end disables every cell; a game left by the pause overlay leaves them be.
        if (phase_ == Phase::Playing)
            change.enabled = true;
        else if (phase_ == Phase::Ending)
            change.enabled = false;
        else
            change.enabled.reset();
        // The plan is compared until the first check in play has passed; after that bonuses may
        // have changed the board.
        change.asPlanned = freshBoard_;
        // The leading colons call the free function of the board checker; without them the name
        // would mean this method.
        const std::string fault = ::CheckBoard(change);
        REQUIRE(fault.empty(), "the board: " + fault);
    }

    // Runs right after the tap that dealt the board and before any frame, so it sees the board
    // untouched. The rows of the tables are the three difficulties, each with its lowest and
    // highest value: the middle one allows words of 5 or 6 letters, 7 to 9 of them.
    void CheckNewBoard(int difficulty) {
        static constexpr int LENGTH[3][2] = {{4, 5}, {5, 6}, {6, 7}};
        static constexpr int COUNT[3][2] = {{5, 6}, {7, 9}, {10, 13}};
        static const char* const LABEL[3] = {"EASY", "MEDIUM", "HARD"};
        const auto d = static_cast<std::size_t>(difficulty);
        const int length = PasswordGenerator::passwordLength;
        const int count = PasswordGenerator::numPasswords;
        REQUIRE(Shown(refs_.pages->gamePanel) && !Shown(refs_.pages->pausePanel),
                "a set-up did not show the game page");
        REQUIRE(length >= LENGTH[d][0] && length <= LENGTH[d][1], "the word length is out of the difficulty's range");
        REQUIRE(count >= COUNT[d][0] && count <= COUNT[d][1], "the number of words is out of the difficulty's range");
        REQUIRE(static_cast<int>(PasswordGenerator::possiblePasswords.size()) == count,
                "the candidates are not as many as drawn");
        for (const auto& w : PasswordGenerator::possiblePasswords)
            REQUIRE(static_cast<int>(w.size()) == length && UpperWord(w), "candidate '" + w + "' has the wrong form");
        REQUIRE(refs_.difficulty->difficultyValueText->Text() == LABEL[d],
                "the difficulty label does not name the game's difficulty");
        REQUIRE(GameScoring::selectedDifficulty == difficulty + 1,
                "the difficulty factor is not the difficulty plus 1");
        for (int i = 0; i < CELLS; ++i) {
            // The separator column is the one part of a board that cannot be pressed.
            REQUIRE(Cell(i)->isEnabled == !Separator(i),
                    "a new board's cell " + std::to_string(i) + " has the wrong enabled flag");
            REQUIRE(!Cell(i)->Highlighted(), "a new board starts with cell " + std::to_string(i) + " highlighted");
        }
    }

    void CheckScores() {
        const int overall = GameScoring::overallGameScore;
        REQUIRE(overall == modelOverall_, "the overall score is " + std::to_string(overall) +
                                              ", the finished games since the last reset make " +
                                              std::to_string(modelOverall_));
        // The default lies outside any real score, so a missing key fails the comparison instead
        // of passing for 0.
        const int stored = plat::PrefStore::Current().GetInt(SaveLoad::SCORE_KEY, INT_MIN);
        REQUIRE(stored == overall,
                "the stored score is " + std::to_string(stored) + ", the overall score " + std::to_string(overall));
        REQUIRE(LivesManager::GetLives() <= LivesManager::MAX_LIVES, "more than 4 lives");
        const auto label = ScoreOfLabel(refs_.pages->scoreValue->Text());
        REQUIRE(label.has_value(), "the score label reads '" + refs_.pages->scoreValue->Text() + "'");
        // At rest the label must show the overall score exactly. While the count runs from 40 to
        // 65, for instance, anything from 40 to 65 will do, and the overall score itself passes
        // whatever the start was.
        if (!refs_.controller->HasRunningSequences()) {
            REQUIRE(*label == overall, "the score label reads " + std::to_string(*label) +
                                           " at rest, the overall score is " + std::to_string(overall));
        } else {
            const int pre = GameScoring::preOverallGameScore;
            REQUIRE(*label == overall || (*label >= pre && *label <= overall),
                    "the score label reads " + std::to_string(*label) + " while counting from " + std::to_string(pre) +
                        " to " + std::to_string(overall));
        }
        if (everWon_)
            REQUIRE(plat::PrefStore::Current().GetInt(SaveLoad::FIRST_KEY, -1) == 0, "a win did not clear FIRST_KEY");
    }

    // Board cells only: the theme paints the menu's word labels in another colour at rest.
    void CheckLooks() {
        for (int i = 0; i < CELLS; ++i) {
            const UI_Button* b = Cell(i);
            // The highlight flag decides which pair of colours is right. The resting colours are
            // asked of the button, so a changed palette is followed.
            const bool on = b->Highlighted();
            const char* look = on ? "highlighted" : "resting";
            if (b->buttonText)
                REQUIRE(b->buttonText->GetColour() == (on ? b->hoverEnterTextColour : b->RestingTextColour()),
                        "cell " + std::to_string(i) + "'s text colour is not its " + look + " look");
            if (b->buttonImage)
                REQUIRE(b->buttonImage->GetColour() == (on ? b->hoverEnterImageColour : b->RestingImageColour()),
                        "cell " + std::to_string(i) + "'s image colour is not its " + look + " look");
        }
    }

    void CheckGameCounters() {
        REQUIRE(GameScoring::currentGameScore == modelGame_, "the game score is " +
                                                                 std::to_string(GameScoring::currentGameScore) +
                                                                 ", the guesses make " + std::to_string(modelGame_));
        REQUIRE(LivesManager::GetLives() == modelLives_,
                "lives are " + std::to_string(LivesManager::GetLives()) + ", expected " + std::to_string(modelLives_));
        // The container holds one child besides the guesses, hence the 1 taken off.
        REQUIRE(static_cast<int>(refs_.guesses->guessContainer->ChildCount()) - 1 == modelWrong_,
                "the guess list does not hold one entry per wrong guess");
        // With 3 lives the icons 0 to 2 must be on and the others off. The clamp keeps a model at
        // 0 or above the number of icons within the list.
        const int lives = std::clamp(modelLives_, 0, static_cast<int>(refs_.lives->lifeIcon.size()));
        for (std::size_t i = 0; i < refs_.lives->lifeIcon.size(); ++i)
            REQUIRE(refs_.lives->lifeIcon[i]->ActiveSelf() == (static_cast<int>(i) < lives),
                    "the life icons do not show the lives");
    }

    // The assist's marks follow the guesses made, from the model's own list; none with it off.
    void CheckMarks() {
        // The model's wrong guesses are given their likeness again by the rules, and the expected
        // mark of each word follows from the whole list. The guesses form a set, so a word guessed
        // twice counts once here.
        std::vector<rules::Guess> guesses;
        for (const std::string& w : guessedWords_)
            guesses.push_back({w, rules::Likeness(w, PasswordGenerator::passwordWord)});
        const bool on = AssistManager::Get().Enabled();
        const std::vector<std::string>& words = PasswordGenerator::possiblePasswords;
        for (int i = 0; i < CELLS; ++i) {
            const UI_Button* b = Cell(i);
            const std::string text = GroupManager::GetContents(b->groupID);
            // Marks belong to the candidate words; symbols and headers must carry none even with
            // the assist on.
            const bool word = std::find(words.begin(), words.end(), text) != words.end();
            REQUIRE(b->Mark() == (on && word ? rules::MarkOf(text, guesses) : rules::WordMark::None),
                    "cell " + std::to_string(i) + " does not carry the assist's mark for what was guessed");
        }
    }

    void CheckPlaying() {
        CheckGameCounters();
        CheckMarks();
        REQUIRE(Shown(refs_.pages->gamePanel), "the game page is not shown during a game");
        REQUIRE(!Shown(refs_.banner->winConditionObj), "the result banner is shown during a game");
        REQUIRE(refs_.pause->pauseButton->interactable, "the pause button is disabled during a game");
        // EndGame() moves the phase on as the last life goes, so a model in Playing with no life
        // would mean that the two have come apart.
        REQUIRE(modelLives_ >= 1, "a game goes on with no life left");
        for (int i = 0; i < CELLS; ++i)
            REQUIRE(Cell(i)->isEnabled == !Separator(i), "cell " + std::to_string(i) + " is disabled during a game");
        // Only one group may be highlighted: the key cursor's while it shows, else the hovered cell's.
        const CellGroup* hovered = nullptr;
        const Element* h = refs_.scene->Hovered();
        const TerminalCursor* cursor = refs_.scene->Find<TerminalCursor>();
        if (cursor && cursor->Cell() >= 0) {
            REQUIRE(!h || !refs_.cellOf.contains(h), "the pointer still lights a cell while the key cursor shows");
            hovered = GroupManager::Find(Cell(cursor->Cell())->groupID);
        } else if (h) {
            if (auto it = refs_.cellOf.find(h); it != refs_.cellOf.end())
                hovered = GroupManager::Find(Cell(it->second)->groupID);
        }
        // A board without any highlight passes. What fails is a highlighted cell outside the one
        // group allowed, such as one left lit after the pointer moved on.
        for (int i = 0; i < CELLS; ++i) {
            if (!Cell(i)->Highlighted()) continue;
            const bool allowed = hovered && std::find(hovered->buttons.begin(), hovered->buttons.end(), Cell(i)) !=
                                                hovered->buttons.end();
            REQUIRE(allowed, "cell " + std::to_string(i) + " is highlighted but not under the pointer");
        }
        // From now on taps may fire bonuses, so the board is no longer held to its plan.
        freshBoard_ = false;
    }

    // Called after each frame of the end and after each step in it. The banner tells the two cases
    // apart: while it is up all stays locked, and once it is gone the sequence must have handed
    // over completely.
    void CheckEnding() {
        const bool bannerUp = Shown(refs_.banner->winConditionObj);
        if (!bannerUp) {
            // The end sequence has handed over to the free-play page, or to the record after a daily game.
            REQUIRE(Shown(dailyGame_ || practiceGame_ ? refs_.recordPanel : refs_.pages->freeplayPanel),
                    "the end sequence ended elsewhere than on the free-play page or the record");
            // Cleared only now, since the check above needs them to know which page had to follow.
            dailyGame_ = false;
            practiceGame_ = false;
            REQUIRE(refs_.pause->pauseButton->interactable, "the pause button stayed disabled after the end sequence");
            CheckScrambled();
            phase_ = Phase::Idle;
            // What the board holds at this moment becomes the measure for all steps until the next
            // set-up.
            RememberLeft();
            return;
        }
        // Points and lives were settled at the deciding guess, so no input during the end may move
        // them.
        CheckGameCounters();
        REQUIRE(Shown(refs_.pages->gamePanel) && !Shown(refs_.pages->pausePanel),
                "the game page with no overlay is not shown through the end sequence");
        REQUIRE(refs_.banner->winCondition->Text() == (won_ ? "TERMINAL ACCESSED" : "TERMINAL LOCKED"),
                "the banner reads '" + refs_.banner->winCondition->Text() + "'");
        REQUIRE(!refs_.pause->pauseButton->interactable, "the pause button is enabled during the end sequence");
        REQUIRE(refs_.controller->HasRunningSequences(), "the banner is up but no end sequence runs");
        for (int i = 0; i < CELLS; ++i)
            REQUIRE(!Cell(i)->isEnabled, "cell " + std::to_string(i) + " is enabled during the end sequence");
        for (int i = 0; i < CELLS; ++i) {
            if (!Cell(i)->Highlighted()) continue;
            // After a win nothing may stay lit; after a loss the password's cells may, and no
            // others.
            REQUIRE(!won_, "cell " + std::to_string(i) + " is highlighted after a win");
            REQUIRE(GroupManager::GetContents(Cell(i)->groupID) == PasswordGenerator::passwordWord,
                    "cell " + std::to_string(i) + " is highlighted after a loss but is not the password");
        }
    }

    // What the board shows once the end sequence is over.
    void CheckScrambled() {
        const std::string& password = PasswordGenerator::passwordWord;
        // Walks the content stream of 10 rows with 18 cells each; headers and separators are not
        // part of the scramble.
        for (int j = 0; j < 180; ++j) {
            const int i = ContentIndex(j);
            const UI_Button* cell = Cell(i);
            const auto at = [i] { return "cell " + std::to_string(i); };
            // Without the scramble the board keeps its letters, which CheckBoard() has verified
            // during the end, so nothing more is asked here.
            if (!effectThisGame_) continue;
            // A lost game shows its password to the end: those cells keep their letters and stay
            // lit. After a win the password is scrambled like everything else.
            const bool keeps = !won_ && GroupManager::GetContents(cell->groupID) == password;
            if (keeps) {
                REQUIRE(cell->Highlighted(), at() + " of the password is not highlighted after the loss");
                REQUIRE(UpperWord(cell->Label()), at() + " of the password lost its letter");
            } else {
                REQUIRE(IsSymbol(cell->Label()) && !HasLetter(cell->Label()),
                        at() + " still shows '" + cell->Label() + "' after the scramble");
            }
        }
    }

    std::uint64_t seed_;
    Rng rng_;
    const Options& options_;
    Totals& totals_;
    long long gamesWanted_;
    long long finished_ = 0;
    long long step_ = 0;
    std::optional<TempDir> dir_;
    std::unique_ptr<Session> session_;
    // Belongs to session_ and stays the same object across relaunches; the scene inside it does
    // not, which is why Refs is renewed.
    App* app_ = nullptr;
    Refs refs_;
    std::deque<std::string> recent_;
};

bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves on to the following argument, so an option's value is not read as an option
        // itself. At the end of the line it gives null, which leads to the usage text.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--games") {
            const char* v = next();
            if (!v) return false;
            o.games = std::atoll(v);
        } else if (a == "--seed") {
            const char* v = next();
            if (!v) return false;
            o.seed = std::strtoull(v, nullptr, 10);
        } else if (a == "--effect-share") {
            const char* v = next();
            if (!v) return false;
            o.effectShare = std::atof(v);
        } else if (a == "--tmp") {
            const char* v = next();
            if (!v) return false;
            o.tmp = v;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else {
            return false;
        }
    }
    // atoll gives 0 for text that is no number, so "--games x" is refused here as well.
    return o.games > 0;
}

}  // namespace

// Exits with 0 when all games passed or help was asked for, 1 at the first broken invariant and 2
// for wrong arguments.
int main(int argc, char** argv) {
    Options options;
    const bool help = argc > 1 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h");
    if (help || !ParseArgs(argc, argv, options)) {
        std::fprintf(help ? stdout : stderr,
                     "Usage: zb_soak [--games N] [--seed S] [--effect-share P] [--tmp DIR] [--verbose]\n"
                     "  Plays N games in sessions seeded S, S+1, ...; a failure names the session's seed,\n"
                     "  and --seed with that value replays it first.\n");
        return help ? 0 : 2;
    }
    if (options.tmp.empty()) {
        // Every game end saves twice with a flush to disk; a memory file system keeps that cheap.
        std::error_code ec;
        // The overload with an error code reports a missing folder as false instead of throwing.
        options.tmp = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    }
    plat::Log::SetEcho(false);
    plat::Resources::SetRoot(ZB_ASSETS_DIR);

    Totals totals;
    const auto start = std::chrono::steady_clock::now();
    std::uint64_t seed = options.seed;
    while (totals.games < options.games) {
        // Sessions vary from a single game to a long evening on one data folder.
        Rng pick(seed ^ 0x5eed5eed5eedULL);
        // The length follows from the seed alone and is cut to the games still wanted. A replay
        // with the printed numbers gets the same session: if 30 was drawn and 12 were left,
        // --games 12 gives min(30, 12) = 12 again.
        const long long wanted = std::min<long long>(pick.Between(1, 40), options.games - totals.games);
        // Built outside the try block, so the handler can still ask it for its step and its last
        // actions.
        SoakSession session(seed, options, totals, wanted);
        try {
            session.Run();
        } catch (const Failure& f) {
            std::fprintf(stderr,
                         "FAIL: session seed %llu, step %lld, after %lld finished games of the session:\n  %s\n"
                         "  last steps:\n%s  replay: zb_soak --seed %llu --games %lld --verbose\n",
                         static_cast<unsigned long long>(seed), session.Step(), session.Finished(), f.message.c_str(),
                         session.Recent().c_str(), static_cast<unsigned long long>(seed), wanted);
            // The run stops at the first failure, and the seed just printed is the one to replay.
            return 1;
        }
        // A finished session hands on to the next seed, so a run covers consecutive seeds from the
        // one given.
        ++seed;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "zb_soak: %lld games (%lld won, %lld lost, %lld with the scramble) in %lld sessions from seed %llu; "
        "%lld steps, %lld frames, %lld relaunches, %lld bonuses, %lld resets, %lld pause exits, %lld daily deals, "
        "%lld daily games taken up; %.1f s\n",
        totals.games, totals.wins, totals.losses, totals.effectGames, totals.sessions,
        static_cast<unsigned long long>(options.seed), totals.steps, totals.frames, totals.relaunches, totals.bonuses,
        totals.resets, totals.pauseExits, totals.dailyDeals, totals.dailyResumes, seconds);
    return 0;
}
