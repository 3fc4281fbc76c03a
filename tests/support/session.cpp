/*
 * Runs the game inside the test program and plays it through its scene. Launch turns the options
 * into an App, and the tap and frame helpers act on that App's scene, throwing when there is none.
 * The board helpers read the game's static state instead, so they describe whichever game is in
 * play and need one set up first. The data folder belongs to the session, not to the App, so what
 * one launch stores is there for the next.
 */
#include "support/session.h"

#include <chrono>
#include <thread>

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "core/cell_group.h"
#include "core/group_manager.h"
#include "core/lives_manager.h"
#include "core/password_generator.h"
#include "core/terminal_creator.h"
#include "core/ui_button.h"
#include "engine/element.h"
#include "engine/scene.h"
#include "engine/staged_start.h"
#include "sys/clock.h"
#include "sys/resources.h"

namespace fs = std::filesystem;

namespace {
// Runs during static initialisation, for FIRST_LAUNCH below; the list of taps is defined in the
// header included above, so it is built by then.
std::string TapLine(std::size_t i) { return "tap " + FIRST_LAUNCH_TAPS[i] + "\n"; }
}  // namespace

// Two frames for the launch, then two after the consent answers and after the tutorial's exit.
const std::string FIRST_LAUNCH = "frames 2\n" + TapLine(0) + TapLine(1) + "frames 2\n" + TapLine(2) + "frames 2\n";

// Only builds script text; the Session method of the same name does the tapping.
std::string StartGame(const std::string& difficulty) {
    return "tap freePlay\nframes 2\ntap " + difficulty + "\nframes 2\n";
}

TempDir::TempDir(const std::string& prefix, fs::path parent) {
    if (parent.empty()) parent = fs::temp_directory_path();
    std::random_device rd;
    path_ = parent / (prefix + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error code, a failed removal leaves files behind instead of throwing out of a
    // destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

// dir_ stays null here, so Dir() is empty and StorePrefs throws.
Session::Session(Options options) { Launch(std::move(options)); }

Session::Session() : dir_(std::make_unique<TempDir>("zb-session-")) {}

// app_ is declared after dir_ and so destroyed first: the game ends before its folder is removed.
Session::~Session() = default;

plat::Scene& Session::Launch(std::uint64_t seed) { return Launch(Options{seed, {}, false}); }

plat::Scene& Session::Launch(Options options) {
    // The old game goes first: two at once would share the folder's lock and the statics.
    app_.reset();
    plat::Resources::SetRoot(ZB_ASSETS_DIR);
    App::Options o;
    o.seed = options.seed;
    // noDataFolder wins over a given folder, and a given folder over the session's own. With none
    // of them the path is empty.
    o.dataDir = options.noDataFolder ? fs::path() : options.dataDir.empty() ? Dir() : options.dataDir;
    o.noDataFolder = options.noDataFolder;
    o.signInSucceeds = options.signInSucceeds;
    if (!options.gamesServer.empty()) o.gamesServer = options.gamesServer;
    o.config.date = options.date;
    o.config.runEffect = options.runEffect;
    o.config.startMuted = options.startMuted;
    app_ = std::make_unique<App>(o);
    if (options.launchInSteps) {
        plat::StagedStart start;
        app_->AddLaunchSteps(start);
        // The condition does the work: each call runs one step, until it returns false.
        while (start.RunNext()) {
        }
    } else {
        app_->Launch();
    }
    if (options.firstLaunchTaps) FirstLaunchTaps();
    return app_->Scene();
}

// The folder stays, so the store can be read afterwards or launched on again.
void Session::Close() { app_.reset(); }

const fs::path& Session::Dir() const {
    // Static because the function returns a reference.
    static const fs::path none;
    return dir_ ? dir_->Path() : none;
}

void Session::StorePrefs(const std::string& lines) const {
    // With an empty folder the path would be just prefs.txt, in the working directory.
    if (!dir_) throw std::runtime_error("a session launched on its options' folder has no folder of its own");
    // Replaces the whole store, and the temporary stream is closed by the end of the statement.
    std::ofstream(Dir() / "prefs.txt", std::ios::binary) << lines;
}

std::string Session::StoredPrefs() const {
    // A missing file reads as an empty string.
    std::ifstream in(Dir() / "prefs.txt", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

plat::Scene& Session::Scene() {
    if (!app_) throw std::runtime_error("the session has not launched the game");
    return app_->Scene();
}

plat::Element& Session::Named(const std::string& name) {
    plat::Element* e = Scene().FindByName(name);
    if (!e) throw std::runtime_error("the scene has no element " + name);
    return *e;
}

void Session::Tap(const std::string& name) { Scene().Tap(Named(name).WorldRect().Centre()); }

void Session::TapCell(const UI_Button* cell) {
    const plat::Element& e = cell->buttonImage ? *cell->buttonImage : cell->GetElement();
    Scene().Tap(e.WorldRect().Centre());
}

void Session::Frames(int n, double seconds) {
    for (int i = 0; i < n; ++i) Scene().Tick(seconds);
}

void Session::FirstLaunchTaps() {
    for (const std::string& name : FIRST_LAUNCH_TAPS) Tap(name);
    Frames(1);
}

void Session::StartGame(Difficulty difficulty, bool scramble) {
    Tap("freePlay");
    Frames(1);
    // Set before the difficulty's tap starts the game. The flag outlives the game, so each call
    // sets it again.
    TerminalCreator::Get().runEffect = scramble;
    Tap(DIFFICULTY_BUTTONS[static_cast<std::size_t>(difficulty)]);
}

void Session::LoseGame() {
    const UI_Button* dud = BoardWord(false);
    if (!dud) throw std::runtime_error("the board has no wrong word");
    // The same wrong word is tapped each time. Only the clock moves between taps; no frame runs.
    while (LivesManager::GetLives() > 0) {
        plat::Clock::Advance(UI_Button::REPEAT_PRESS_SECONDS);  // else a repeat is ignored
        TapCell(dud);
    }
}

void Session::WinGame() {
    const UI_Button* password = BoardWord(true);
    if (!password) throw std::runtime_error("the board has no password");
    TapCell(password);
}

bool Session::FramesUntil(const std::function<bool()>& done, double seconds) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Tested before the first frame, so a condition that already holds costs nothing. Each round
    // sleeps 2 ms but moves the game by 1/60 s, so game time can run up to about eight times
    // faster than the real-time limit.
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Frames(1);
    }
    return true;
}

bool IsBoardWord(const CellGroup* group) {
    // The length is counted in cells, and the letter test below rules out groups of the same
    // length that hold symbols.
    if (!group || static_cast<int>(group->buttons.size()) != PasswordGenerator::passwordLength) return false;
    const std::string& text = group->contents;
    return !text.empty() && text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos;
}

std::vector<UI_Button*> BoardWords() {
    std::vector<UI_Button*> out;
    for (UI_Button* b : TerminalCreator::Get().allCellButtons) {
        const CellGroup* group = GroupManager::Find(b->groupID);
        // Every cell of a word leads to the same group; keeping only its front cell lists a
        // five-letter word once, not five times.
        if (IsBoardWord(group) && group->buttons.front() == b) out.push_back(b);
    }
    return out;
}

UI_Button* BoardWord(bool password) {
    // Comparing the match with the argument serves both cases: false picks the first word that
    // differs from the password.
    for (UI_Button* b : BoardWords())
        if ((GroupManager::GetContents(b->groupID) == PasswordGenerator::passwordWord) == password) return b;
    return nullptr;
}
