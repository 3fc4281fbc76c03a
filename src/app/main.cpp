// The game binary: a window over SDL2, or a headless run driven by a script.
#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "app/script.h"
#include "app/state_dump.h"
#include "app/web_bridge.h"
#include "backend/sdl/android_http.h"
#include "backend/sdl/backend.h"
#include "engine/scene.h"
#include "engine/staged_start.h"
#include "rules/daily.h"
#include "sys/asset_root.h"
#include "sys/atomic_file.h"
#include "sys/http.h"
#include "sys/log.h"
#include "sys/prefs.h"
#include "sys/random.h"
#include "sys/resources.h"
#ifdef __EMSCRIPTEN__
#include "backend/web/web_http.h"
#include "backend/web/web_page.h"
#include "theme/palette.h"
#include "theme/theme_manager.h"
#endif

namespace {

constexpr const char* USAGE = R"(Usage: zorbatin [options]
  --headless          no window and no display; a virtual clock advances 1/60 s per frame
  --seed N            seed the random source (replays a run exactly; default: a
                      fresh seed from the system, written to the log as "Seed N")
  --data-dir DIR      where the preferences and local data live
                      (default: the user's data folder; headless: kept in memory)
  --script FILE       run the commands in FILE (move, click, tap, key, pad, frames,
                      wait, size, fullscreen, screenshot, dump, quit)
  --screenshot FILE   write a PNG of the last frame at exit
  --dump-state FILE   write the game state as JSON at exit
  --size WxH          window size, or the headless output size (default: headless
                      1600x900, a window the largest of the display's shape that fits it, or
                      the size it was closed at; 16 to 8192 a side)
  --fullscreen        start in fullscreen (F11 or Alt+Enter toggles)
  --fps               show the frame time and what draws the window
  --renderer KIND     auto (default), gpu or software: how the window is drawn; auto
                      uses SDL's software renderer when OpenGL is a software rasteriser
  --show-dirty        outline the rectangles each frame repaints
  --sign-in-fails     the local game-services sign-in is refused
  --games-server URL  use the game service at URL (http:// or https://) from now on;
                      "none" goes back to the local leaderboard (the choice is stored)
  --mute              no sound for this session (the stored setting is kept)
  --date YYYY-MM-DD   play the daily terminal of that day (UTC) instead of today's
                      (with a window, only with --data-dir: never in your own record)
  --verbose           print every log line, not only warnings and errors
  --help              this text
)";

struct Args {
    bool headless = false;
    bool fullscreen = false;
    bool fps = false;
    bool showDirty = false;
    plat::sdl::RendererChoice renderer = plat::sdl::RendererChoice::Auto;
    bool signInFails = false;
    std::optional<std::string> gamesServer;
    bool mute = false;
    bool verbose = false;
    std::optional<std::uint64_t> seed;
    std::string dataDir;
    std::string script;
    std::string screenshot;
    std::string dumpState;
    std::string date;
    int width = 1600;
    int height = 900;
    bool sizeGiven = false;
};

bool ParseSize(const std::string& s, int& w, int& h) { return ParseWindowSize(s, w, h); }
constexpr int MAX_SIDE = MAX_WINDOW_SIDE;

// How the window is drawn, by the name the command line and a page's address give it.
std::optional<plat::sdl::RendererChoice> RendererNamed(std::string_view name) {
    if (name == "auto") return plat::sdl::RendererChoice::Auto;
    if (name == "gpu") return plat::sdl::RendererChoice::Gpu;
    if (name == "software") return plat::sdl::RendererChoice::Software;
    return std::nullopt;
}

// Returns an error message, or an empty string.
std::string ParseArgs(int argc, char** argv, Args& args, bool& help) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h")
            help = true;
        else if (a == "--headless")
            args.headless = true;
        else if (a == "--fullscreen")
            args.fullscreen = true;
        else if (a == "--fps")
            args.fps = true;
        else if (a == "--sign-in-fails")
            args.signInFails = true;
        else if (a == "--mute")
            args.mute = true;
        else if (a == "--verbose")
            args.verbose = true;
        else if (a == "--show-dirty")
            args.showDirty = true;
        else if (a == "--renderer") {
            if (!value(v)) return "--renderer needs auto, gpu or software";
            const std::optional<plat::sdl::RendererChoice> choice = RendererNamed(v);
            if (!choice) return "--renderer needs auto, gpu or software, not '" + v + "'";
            args.renderer = *choice;
        } else if (a == "--seed") {
            std::uint64_t seed = 0;
            if (!value(v)) return "--seed needs a number";
            const auto r = std::from_chars(v.data(), v.data() + v.size(), seed);
            if (r.ec != std::errc() || r.ptr != v.data() + v.size())
                return "--seed needs a whole number, not '" + v + "'";
            args.seed = seed;
        } else if (a == "--games-server") {
            if (!value(v) || v.empty()) return "--games-server needs an address or none";
            if (v != "none" && !v.starts_with("http://") && !v.starts_with("https://"))
                return "--games-server needs an http:// or https:// address, or none, not '" + v + "'";
            args.gamesServer = v;
        } else if (a == "--data-dir") {
            if (!value(args.dataDir) || args.dataDir.empty()) return "--data-dir needs a folder";
        } else if (a == "--script") {
            if (!value(args.script)) return "--script needs a file";
        } else if (a == "--screenshot") {
            if (!value(args.screenshot)) return "--screenshot needs a file";
        } else if (a == "--dump-state") {
            if (!value(args.dumpState)) return "--dump-state needs a file";
        } else if (a == "--date") {
            if (!value(args.date) || !rules::daily::ParseDay(args.date))
                return "--date needs a day as YYYY-MM-DD, for example 2026-12-23";
        } else if (a == "--size") {
            args.sizeGiven = true;
            if (!value(v) || !ParseSize(v, args.width, args.height))
                return "--size needs WIDTHxHEIGHT from 16x16 to " + std::to_string(MAX_SIDE) + "x" +
                       std::to_string(MAX_SIDE) + ", for example 1600x900";
        } else {
            return "unknown option '" + a + "'";
        }
    }
    return {};
}

void ChooseAssets() {
#ifdef __ANDROID__
    // The package's assets are read straight out of the APK.
    plat::Resources::SetRoot("");
#elif defined(__EMSCRIPTEN__)
    // Packaged into the page's data file at this path.
    plat::Resources::SetRoot(plat::web::ASSETS_DIR);
#else
    std::string binaryDir;
    if (char* base = SDL_GetBasePath()) {
        binaryDir = base;
        SDL_free(base);
    }
    plat::Resources::SetRoot(plat::FindAssetRoot(binaryDir, ZB_ASSETS_DIR));
#endif
}

std::filesystem::path DefaultDataDir() {
    char* path = SDL_GetPrefPath("zorbatin", "zorbatin");
    if (!path) return {};
    std::filesystem::path dir(path);
    SDL_free(path);
    return dir;
}

class Host : public ScriptHost {
public:
    Host(plat::sdl::Backend& backend, plat::Scene& scene) : backend_(backend), scene_(scene) {}
    bool Frames(int n) override {
        for (int i = 0; i < n; ++i) {
            if (!backend_.PacedInRealTime() && !backend_.Headless() && lastStart_ != 0) {
                // A replay in a window runs at the display's pace, so it can be watched: a frame
                // starts 16 ms after the last one began. Waited before the frame, not after, so
                // the last frame of a run is not followed by a wait for nothing.
                const Uint64 spent = SDL_GetTicks64() - lastStart_;
                if (spent < 16) SDL_Delay(static_cast<Uint32>(16 - spent));
            }
            lastStart_ = SDL_GetTicks64();
            if (!backend_.Frame(scene_, 1.0 / 60.0)) return false;
            if (backend_.PacedInRealTime()) KeepToRealTime();
        }
        return true;
    }
    bool Screenshot(const std::string& file) override { return backend_.SaveScreenshot(scene_, file); }
    bool Dump(const std::string& file) override { return WriteState(scene_, file); }
    void Resize(int w, int h) override { backend_.SetWindowSize(w, h); }
    void Fullscreen(bool on) override { backend_.SetFullscreen(on); }
    void ToggleFullscreen() override { backend_.SetFullscreen(!backend_.Fullscreen()); }
    void AppEvent(const std::string& event) override {
        // As SDL's Android glue sends them; a quit is the activity destroyed.
        static const std::map<std::string, std::vector<Uint32>> SENT = {
            {"background", {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND}},
            {"foreground", {SDL_APP_WILLENTERFOREGROUND, SDL_APP_DIDENTERFOREGROUND}},
            {"quit", {SDL_QUIT, SDL_APP_TERMINATING}},
        };
        const auto sent = SENT.find(event);
        if (sent == SENT.end()) return;
        for (const Uint32 type : sent->second) {
            SDL_Event e{};
            e.type = type;
            SDL_PushEvent(&e);
        }
    }

private:
    // Frame k ends k/60 s after the first paced one (the one that first opened the device)
    // ended, so a sound lands at its frame's moment of the recording however long the frames take.
    void KeepToRealTime() {
        const Uint64 frequency = SDL_GetPerformanceFrequency();
        if (paced_ == 0) origin_ = SDL_GetPerformanceCounter();
        ++paced_;
        const Uint64 due = origin_ + paced_ * frequency / 60;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now < due) SDL_Delay(static_cast<Uint32>((due - now) * 1000 / frequency));
    }

    plat::sdl::Backend& backend_;
    plat::Scene& scene_;
    Uint64 origin_ = 0;
    Uint64 paced_ = 0;
    Uint64 lastStart_ = 0;  // SDL ticks when the last windowed frame began
};

// A run that cannot go on says why through the log: standard error on a desktop, the
// system's log on Android, which discards standard error.
void Fail(const std::string& why) { plat::Log::Warn("zorbatin: " + why); }

}  // namespace

int main(int argc, char** argv) {
    Args args;
    bool help = false;
    if (const std::string error = ParseArgs(argc, argv, args, help); !error.empty()) {
        Fail(error);
        std::fputs(USAGE, stderr);
        return 2;
    }
    if (help) {
        std::fputs(USAGE, stdout);
        return 0;
    }
#ifdef __EMSCRIPTEN__
    // A page has no command line: its data live in the browser, a test page picks the seed.
    args.dataDir = plat::web::DATA_DIR;
    args.seed = plat::web::SeedFromAddress();
    args.date = plat::web::DateFromAddress();
    if (const auto choice = RendererNamed(plat::web::RendererFromAddress())) args.renderer = *choice;
    if (!args.seed) args.seed = plat::web::EntropySeed();
#else
    // Without a seed every launch deals its own boards; the seed in use is logged and dumped.
    if (!args.seed) args.seed = plat::Random::EntropySeed();
    // A day the clock does not show would begin, and close every day before it, in the
    // player's own record.
    if (!args.date.empty() && args.dataDir.empty() && !args.headless) {
        Fail(
            "--date plays a day the clock does not show: give it a --data-dir of its own, so the days of your "
            "own record stay as they are");
        return 2;
    }
#endif

    ParsedScript script;
    if (!args.script.empty()) {
        std::string text, error;
        if (!plat::ReadRegularFile(args.script, text, &error)) {
            Fail("cannot read the script " + args.script + " (" + error + ")");
            return 2;
        }
        script = ParseScript(text);
        if (!script.error.empty()) {
            Fail(args.script + ", " + script.error);
            return 2;
        }
    }

    // The log keeps every line for the dump; the terminal gets warnings, or all with --verbose
    // (from the start, so the backend's choice of renderer is among them).
    plat::Log::SetVerbose(args.verbose);
    plat::sdl::BackendOptions backendOptions;
    backendOptions.headless = args.headless;
    backendOptions.width = args.width;
    backendOptions.height = args.height;
    backendOptions.sizeGiven = args.sizeGiven;
    backendOptions.fullscreen = args.fullscreen;
    backendOptions.keepWindow = !args.headless;
    backendOptions.renderer = args.renderer;
    backendOptions.showDirty = args.showDirty;
    plat::sdl::Backend backend(backendOptions);
    if (!backend.Init()) {
        if (backend.NoDisplay())
            Fail("no display found (" + backend.Error() + "); run with --headless to play without a window");
        else
            Fail(backend.Error());
        return 1;
    }
    ChooseAssets();
    App::Options options;
    options.seed = args.seed;
    options.config.showFrameTime = args.fps;
    options.config.date = args.date;
    options.config.startMuted = args.mute;
    options.signInSucceeds = !args.signInFails;
    options.gamesServer = args.gamesServer;
#ifdef __EMSCRIPTEN__
    // The page's own server, when it serves the game service too and none was stored.
    plat::web::UseFetch();
    options.defaultGamesServer = plat::web::PageGamesServer();
#endif
#ifdef __ANDROID__
    plat::sdl::UseAndroidHttp();
#endif
    plat::SetNetworkWake([] {
        // Any queued event wakes a loop waiting for input; the event itself means nothing.
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);
    });
    if (!args.dataDir.empty())
        options.dataDir = args.dataDir;
    else if (!args.headless) {
        options.dataDir = DefaultDataDir();
        options.noDataFolder = options.dataDir.empty();
    }
    App app(options);
    // The launch and the hooks that need its scene, in steps: back to back here, one browser
    // task each on the web, so the page answers and paints between them.
    plat::StagedStart start;
    app.AddLaunchSteps(start);
    plat::Scene* launched = nullptr;
    start.Add([&app, &backend, &launched] {
        launched = &app.Scene();
        backend.SetOnBackground([] { plat::PrefStore::Current().Save(); });
#ifdef __EMSCRIPTEN__
        plat::web::SetPageColours([] {
            const Palette& p =
                Palette::palettes[static_cast<std::size_t>(std::clamp(ThemeManager::currentPaletteID, 0, 5))];
            return plat::web::PageColours{p.back, p.textContrast, p.fore};
        });
        auto report = [&launched] {
            plat::web::ReportToPage([scene = launched] { return PageReport(*scene); },
                                    [scene = launched] { BrowserBack(*scene); });
        };
        report();
        // A second tab whose first tab closed: the game starts again on the store as that tab
        // left it, as a reload would, and saves from now on.
        plat::web::OnStoreTakenOver([&app, &launched, report]() -> plat::Scene& {
            app.Relaunch();
            launched = &app.Scene();
            report();
            plat::web::StoreAfterEverySave();
            return *launched;
        });
#endif
    });
#ifdef __EMSCRIPTEN__
    // The browser runs the rest of the start, then calls the frames.
    plat::web::Run(backend, start, [&launched]() -> plat::Scene& { return *launched; });
#endif
    start.RunAll();
    plat::Scene& scene = *launched;

    Host host(backend, scene);
    int status = 0;
    bool quitted = false;
    if (!script.commands.empty()) {
        if (const std::string error = RunScript(script.commands, scene, host, quitted); !error.empty()) {
            Fail(args.script + ", " + error);
            status = 2;
        }
    }
    if (status == 0 && !quitted && !backend.QuitRequested()) {
        if (args.headless) {
            // Without a script a headless run shows the launch settling, then ends.
            if (args.script.empty()) host.Frames(60);
        } else {
            backend.Run(scene);
        }
    }

    if (backend.FontUnusable()) {
        Fail(
            "no text can be drawn: the game's font is missing or damaged and no font of the system can stand in; "
            "reinstall the game");
        status = status ? status : 1;
    }
    if (!args.screenshot.empty() && !backend.SaveScreenshot(scene, args.screenshot)) {
        Fail("could not write the screenshot " + args.screenshot);
        status = status ? status : 1;
    }
    if (!args.dumpState.empty() && !WriteState(scene, args.dumpState)) {
        Fail("could not write the state to " + args.dumpState);
        status = status ? status : 1;
    }
    // Every change was saved when it was made; an exit writes only what is still new.
    plat::PrefStore::Current().SaveIfChanged();
    return status;
}
