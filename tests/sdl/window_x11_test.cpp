// Real windows on a private X server: what the server shows after each change of the window's
// size or state equals a fresh launch at that size, pixel for pixel, on both renderer paths.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "sdl/game_run.h"
#include "sdl/x_display.h"
#include "sys/prefs.h"

namespace fs = std::filesystem;

namespace {

// Opens on the settings page, where nothing moves by itself.
constexpr const char* TO_SETTINGS = "frames 5\ntap settings\nframes 5\n";

class WindowFixture : public ::testing::Test {
public:
    void Open(int w, int h, bool windowManager = false) {
        display = std::make_unique<XDisplay>(w, h);
        ASSERT_EQ(display->Error(), "");
        if (windowManager) {
            ASSERT_TRUE(display->StartWindowManager()) << display->Error();
        }
    }
    // A data folder that opens on the main menu; each run has its own unless it shares one.
    fs::path Data(const std::string& name) {
        const fs::path dir = driver.Dir() / name;
        fs::create_directories(dir);
        if (!fs::exists(dir / "prefs.txt"))
            std::ofstream(dir / "prefs.txt") << "int FIRST_KEY 0\nint SHOW_RELEVANT_KEY 1\nint AGE_GROUP_KEY 16\n";
        return dir;
    }
    std::vector<std::string> Args(const std::string& data, std::vector<std::string> more = {}) {
        more.insert(more.end(), {"--renderer", renderer, "--data-dir", Data(data).string()});
        return more;
    }
    // Runs the game to the script's end and reads what the server shows of its window.
    Picture Shown(const std::vector<std::string>& args, const std::string& script, nlohmann::json* state = nullptr,
                  const XDisplay* on = nullptr) {
        const XDisplay& where = on ? *on : *display;
        WindowedGame game(where, driver.Dir(), args, script);
        Picture picture;
        if (!game.WaitReady()) {
            ADD_FAILURE() << "the game did not reach the script's end";
            return picture;
        }
        std::string error;
        EXPECT_TRUE(CaptureWindow(where, picture, error)) << error;
        if (state) *state = GameDriver::ReadJson(game.ReadyDump());
        EXPECT_EQ(game.Close(), 0);
        return picture;
    }
    void ExpectSame(const Picture& changed, const Picture& fresh, const std::string& name) {
        const std::string where = FirstDifference(changed, fresh);
        if (!where.empty() || std::getenv("ZB_WINDOW_SHOTS")) {
            SavePng(changed, fs::path(ZB_TEST_OUTPUT) / (name + "-changed.png"));
            SavePng(fresh, fs::path(ZB_TEST_OUTPUT) / (name + "-fresh.png"));
        }
        EXPECT_EQ(where, "") << name << ": the changed window differs from a fresh launch (pictures in "
                             << ZB_TEST_OUTPUT << ")";
    }

    GameDriver driver;
    std::unique_ptr<XDisplay> display;
    std::string renderer = "software";
};

class RealWindow : public WindowFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override { renderer = GetParam(); }
};

using RealScreen = WindowFixture;

std::string Size(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

struct Change {
    std::string name;
    std::string from;                // --size of the changed run
    std::string change;              // script lines
    std::vector<std::string> fresh;  // the fresh launch's flags
    int w, h;                        // the size both must show
};

// Each change on `display`, against a fresh launch on `bare` (a server with no manager, where a
// size is taken as it is).
void RealWindowCompare(WindowFixture& f, const std::vector<Change>& changes, const XDisplay* bare,
                       const std::string& prefix) {
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        nlohmann::json state;
        const Picture changed = f.Shown(f.Args(prefix + "changed-" + c.name, {"--size", c.from}),
                                        std::string(TO_SETTINGS) + c.change + "frames 5\nwait 0.5", &state);
        const Picture fresh =
            f.Shown(f.Args(prefix + "fresh-" + c.name, c.fresh), std::string(TO_SETTINGS) + "wait 0.5", nullptr, bare);
        EXPECT_EQ(changed.width, c.w);
        EXPECT_EQ(changed.height, c.h);
        EXPECT_EQ(state["window"]["pixelWidth"], c.w);
        f.ExpectSame(changed, fresh, prefix + f.renderer + "-" + c.name);
    }
}

}  // namespace

TEST_P(RealWindow, EverySizeAndFullscreenChangeShowsWhatAFreshLaunchShows) {
    Open(3840, 2160);
    const std::vector<Change> cases = {
        {"grow", "1600x900", "size 2000x1200\n", {"--size", "2000x1200"}, 2000, 1200},
        {"shrink", "1600x900", "size 1000x700\n", {"--size", "1000x700"}, 1000, 700},
        {"fullscreen-in", "1280x720", "fullscreen on\n", {"--fullscreen"}, 3840, 2160},
        {"f11", "1280x720", "key f11\n", {"--fullscreen"}, 3840, 2160},
        {"fullscreen-out", "1280x720", "fullscreen on\nframes 5\nfullscreen off\n", {"--size", "1280x720"}, 1280, 720},
        {"drag",
         "1280x720",
         "size 1400x800\nframes 1\nsize 1700x1000\nframes 1\nsize 2100x1150\n",
         {"--size", "2100x1150"},
         2100,
         1150},
    };
    RealWindowCompare(*this, cases, nullptr, "window-");
}

TEST_P(RealWindow, FullscreenInAndOutUnderAWindowManager) {
    Open(1600, 900, true);
    const XDisplay bare(1600, 900);
    ASSERT_EQ(bare.Error(), "");
    RealWindowCompare(*this,
                      {{"fullscreen-in", "1024x576", "fullscreen on\nwait 0.5\n", {"--fullscreen"}, 1600, 900},
                       {"fullscreen-out",
                        "1024x576",
                        "fullscreen on\nwait 0.5\nfullscreen off\nwait 0.5\n",
                        {"--size", "1024x576"},
                        1024,
                        576}},
                      &bare, "managed-");
}

TEST_P(RealWindow, MaximisedAndRestoredFromOutsideUnderAWindowManager) {
    Open(1600, 900, true);
    WindowedGame game(*display, driver.Dir(), Args("managed", {"--size", "1024x576"}), TO_SETTINGS);
    ASSERT_TRUE(game.WaitReady());
    const auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(800)); };
    Picture maximised, restored;
    std::string error;
    ASSERT_EQ(display->Run("wmctrl -r Zorbatin -b add,maximized_vert,maximized_horz"), 0);
    settle();
    ASSERT_TRUE(CaptureWindow(*display, maximised, error)) << error;
    ASSERT_EQ(display->Run("wmctrl -r Zorbatin -b remove,maximized_vert,maximized_horz"), 0);
    settle();
    ASSERT_TRUE(CaptureWindow(*display, restored, error)) << error;
    // Closed maximised: the next launch opens maximised, over the size it goes back to.
    ASSERT_EQ(display->Run("wmctrl -r Zorbatin -b add,maximized_vert,maximized_horz"), 0);
    settle();
    EXPECT_EQ(game.Close(), 0);

    EXPECT_GT(maximised.width, 1500);  // the manager's frame and panel take a little
    EXPECT_EQ(restored.width, 1024);
    EXPECT_EQ(restored.height, 576);
    // The manager would fit a fresh window of that size inside its frame: the fresh launch
    // runs on a server of its own with no manager, where a size is taken as it is.
    const XDisplay bare(1600, 900);
    ASSERT_EQ(bare.Error(), "");
    ExpectSame(maximised,
               Shown(Args("fresh-max", {"--size", Size(maximised.width, maximised.height)}),
                     std::string(TO_SETTINGS) + "wait 0.5", nullptr, &bare),
               "managed-" + std::string(GetParam()) + "-maximised");
    ExpectSame(restored, Shown(Args("fresh-restored", {"--size", "1024x576"}), std::string(TO_SETTINGS) + "wait 0.5"),
               "managed-" + std::string(GetParam()) + "-restored");

    const plat::PrefStore kept(driver.Dir() / "managed" / "prefs.txt");
    EXPECT_EQ(kept.GetInt("WINDOW_MAXIMISED_KEY", -1), 1);
    EXPECT_EQ(kept.GetInt("WINDOW_WIDTH_KEY", -1), 1024);
    nlohmann::json state;
    Shown(Args("managed"), "frames 5\nwait 0.5", &state);
    EXPECT_TRUE(state["window"]["maximised"]);
}

INSTANTIATE_TEST_SUITE_P(Renderers, RealWindow, ::testing::Values("software", "gpu"));

TEST_F(RealScreen, FirstWindowFitsTheScreenAndAKeptOneComesBackWhereItFits) {
    Open(1280, 720);
    const auto window = [&](std::vector<std::string> args, const std::string& script) {
        nlohmann::json state;
        Shown(Args("placed", std::move(args)), script, &state);
        return state["window"];
    };
    const auto box = [](const nlohmann::json& w) { return std::vector<int>{w["x"], w["y"], w["width"], w["height"]}; };
    // Nothing kept: the largest 16:9 inside the screen's margin, centred.
    nlohmann::json w = window({}, "frames 5");
    EXPECT_EQ(box(w), (std::vector<int>{64, 36, 1152, 648}));
    EXPECT_EQ(w["minWidth"], 640);
    EXPECT_EQ(w["minHeight"], 360);
    // Below the minimum a drag stops at it; the size the window closed at is kept.
    w = window({}, "size 300x200\nframes 5");
    EXPECT_EQ(w["width"], 640);
    EXPECT_EQ(w["height"], 360);
    w = window({}, "size 900x500\nframes 5");
    EXPECT_EQ(w["width"], 900);
    EXPECT_EQ(w["height"], 500);
    w = window({}, "frames 5");
    EXPECT_EQ(box(w), (std::vector<int>{64, 36, 900, 500}));
    // Kept on a larger screen: it no longer fits, and a first window opens instead.
    {
        plat::PrefStore store(driver.Dir() / "placed" / "prefs.txt");
        store.SetInt("WINDOW_WIDTH_KEY", 3456);
        store.SetInt("WINDOW_HEIGHT_KEY", 1944);
        ASSERT_TRUE(store.Save());
    }
    EXPECT_EQ(box(window({}, "frames 5")), (std::vector<int>{64, 36, 1152, 648}));
    // An exact size is taken as it is, below the minimum too.
    w = window({"--size", "200x150"}, "frames 5");
    EXPECT_EQ(w["width"], 200);
    EXPECT_EQ(w["minWidth"], 200);
}

TEST_F(RealScreen, FirstWindowOnA4KScreen) {
    Open(3840, 2160);
    nlohmann::json state;
    Shown(Args("4k"), "frames 5", &state);
    EXPECT_EQ(state["window"]["width"], 3456);
    EXPECT_EQ(state["window"]["height"], 1944);
    EXPECT_EQ(state["window"]["x"], 192);
}

TEST_F(RealScreen, AKeptWindowComesBackExactlyWhereItWasUnderAWindowManager) {
    Open(1280, 720, true);
    const auto place = [&](const std::string& script) {
        nlohmann::json state;
        Shown(Args("creep"), script, &state);
        return std::vector<int>{state["window"]["x"], state["window"]["y"]};
    };
    // The first window, then the same place launch after launch.
    const std::vector<int> first = place("frames 5\nwait 0.5");
    for (int launch = 0; launch < 3; ++launch) EXPECT_EQ(place("frames 5\nwait 0.5"), first) << launch;
    // Moved and resized by the player (the manager moves its frame), then back there at every
    // launch.
    WindowedGame game(*display, driver.Dir(), Args("creep"), "frames 5\nwait 0.5");
    ASSERT_TRUE(game.WaitReady());
    ASSERT_EQ(display->Run("wmctrl -r Zorbatin -e 0,300,200,900,500"), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_EQ(game.Close(), 0);
    const std::vector<int> moved = place("frames 5\nwait 0.5");
    EXPECT_NE(moved, first);
    for (int launch = 0; launch < 3; ++launch) EXPECT_EQ(place("frames 5\nwait 0.5"), moved) << launch;
}

TEST_F(RealScreen, WithoutAWindowManagerTheMinimumSizeHolds) {
    Open(1280, 720);
    WindowedGame game(*display, driver.Dir(), Args("small"), "frames 5\nwait 0.5");
    ASSERT_TRUE(game.WaitReady());
    ASSERT_EQ(display->Run("xdotool search --name Zorbatin windowsize 400 300"), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    ASSERT_EQ(display->Run("xwininfo -name Zorbatin | grep -q 'Width: 640'"), 0) << "the window stayed below 640";
    EXPECT_EQ(display->Run("xwininfo -name Zorbatin | grep -q 'Height: 360'"), 0);
    EXPECT_EQ(game.Close(), 0);
}

TEST_F(RealScreen, VerboseNamesTheRendererThatDraws) {
    Open(1280, 720);
    const fs::path script = driver.File("quit.txt");
    const fs::path said = driver.File("verbose.txt");
    std::ofstream(script) << "frames 3\nquit\n";
    // The system's D-Bus keeps a block to the end, as for every real window (x11-leaks.supp).
    std::string command =
        std::string("LSAN_OPTIONS=suppressions='") + ZB_X11_LEAKS + "' '" + ZB_GAME_BINARY + "' --verbose";
    for (const std::string& a : Args("verbose")) command += " '" + a + "'";
    ASSERT_EQ(display->Run(command + " --script '" + script.string() + "' 2> '" + said.string() + "'"), 0);
    std::ifstream in(said);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Drawing with software (window surface; asked for)"), std::string::npos) << text;
}
