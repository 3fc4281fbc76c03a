#pragma once

// One way for every test program to run the game headless in this process: launch it,
// answer the consent panels and the tutorial, start games and find words on the board.
// The end-to-end tests take the same steps through the game binary's script lines below.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "rules/difficulty.h"

class CellGroup;
class UI_Button;
namespace plat {
class Element;
class Scene;
}  // namespace plat

// The taps that take a first launch past the consent panels and the tutorial, in order.
inline const std::vector<std::string> FIRST_LAUNCH_TAPS = {"relevantAgree", "age16Back", "tutorialReturn"};
// The free-play buttons of the three difficulties.
inline const std::vector<std::string> DIFFICULTY_BUTTONS = {"freePlayEasy", "freePlayMedium", "freePlayHard"};

// Script lines for the game binary: the first launch to the main menu, and from there a game.
extern const std::string FIRST_LAUNCH;
std::string StartGame(const std::string& difficulty);  // "freePlayEasy", ...

// A folder of its own under the temporary folder, removed with everything in it at the end.
class TempDir {
public:
    explicit TempDir(const std::string& prefix, std::filesystem::path parent = {});
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

class Session {
public:
    static constexpr double FRAME = 1.0 / 60.0;

    struct Options {
        std::uint64_t seed = 7;
        std::filesystem::path dataDir;  // empty: the store in memory, or the session's own folder
        bool firstLaunchTaps = true;    // answer the consent panels and leave the tutorial
        // The daily terminal's day, so its countdown runs on game time; empty: the clock's day.
        std::string date = "2026-12-23";
        bool signInSucceeds = true;
        std::string gamesServer = {};  // the game service's address; empty: the local client
        bool runEffect = true;
        bool startMuted = false;
        bool noDataFolder = false;  // as when no data folder can be found: nothing is kept
        // The launch one step at a time, as a browser runs it, instead of in one call.
        bool launchInSteps = false;
    };

    // Launched at once, the store in the options' folder (or in memory).
    explicit Session(Options options);
    explicit Session(std::uint64_t seed) : Session(Options{seed, {}, true}) {}
    // Not launched yet, with a data folder of its own (removed at the end): a test stores what
    // a launch reads, then launches as often as it likes, each launch a new process on it.
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Ends the running game, if any, and launches afresh; by seed, without the first-launch
    // taps (a test stores a settled player or taps itself).
    plat::Scene& Launch(std::uint64_t seed = 7);
    plat::Scene& Launch(Options options);
    // The game ends, as its process would.
    void Close();

    // The session's own folder; empty for a session launched on its options' folder.
    const std::filesystem::path& Dir() const;
    // Writes the store of the own folder in its file format, for the next launch to read.
    void StorePrefs(const std::string& lines) const;
    std::string StoredPrefs() const;

    App& GetApp() { return *app_; }
    plat::Scene& Scene();
    // The element of that name; a missing one is an error of the test.
    plat::Element& Named(const std::string& name);
    void Tap(const std::string& name);
    void TapCell(const UI_Button* cell);
    void Frames(int n, double seconds = FRAME);

    // Taps through the consent panels and out of the tutorial, to the main menu.
    void FirstLaunchTaps();
    // From the main menu: free play, then the difficulty's button; without the scramble the
    // end sequence goes straight to its count-up.
    void StartGame(Difficulty difficulty = Difficulty::Easy, bool scramble = true);
    // Wrong guesses until no life is left.
    void LoseGame();
    // Wins the game in play with its password.
    void WinGame();
    // Frames until `done` holds, sleeping a little between them for answers that come in real
    // time; false after `seconds` of real time.
    bool FramesUntil(const std::function<bool()>& done, double seconds = 20.0);

private:
    std::unique_ptr<TempDir> dir_;
    std::unique_ptr<App> app_;
};

// A store of a player past the first launch and the consent panels.
inline const std::string SETTLED = "int FIRST_KEY 0\nint SHOW_RELEVANT_KEY 1\nint AGE_GROUP_KEY 16\n";

// Words on the game terminal as it stands.
// Whether a group is a whole word of the current game: its letters fill its cells.
bool IsBoardWord(const CellGroup* group);
// The first cell of each word, in board order.
std::vector<UI_Button*> BoardWords();
// The first cell of the first word that is (or is not) the password; nullptr when none is.
UI_Button* BoardWord(bool password);
