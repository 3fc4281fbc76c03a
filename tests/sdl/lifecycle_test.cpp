// The phone's life cycle, the back key, touch, keys and game controllers, through SDL's real
// event queue and a window on the dummy video driver (or, where the loop's sleep matters, on a
// private X server).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <thread>

#include "backend/sdl/backend.h"
#include "core/group_manager.h"
#include "core/password_generator.h"
#include "core/terminal_creator.h"
#include "core/ui_button.h"
#include "engine/app_control.h"
#include "engine/element.h"
#include "engine/scene.h"
#include "flow/page_manager.h"
#include "flow/terminal_cursor.h"
#include "sdl/x_display.h"
#include "support/session.h"
#include "sys/clock.h"
#include "sys/prefs.h"
#include "sys/resources.h"
#include "sys/window_state.h"
#include "theme/theme_manager.h"

namespace {

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        game.StorePrefs(SETTLED);
    }
    void TearDown() override {
        referencePainter.Close();
        referenceRenderer.reset();
        game.Close();
        backend.reset();
    }
    void Start(int w = 1600, int h = 900, bool controllers = false) {
        plat::sdl::BackendOptions options;
        options.width = w;
        options.height = h;
        options.controllers = controllers;
        backend = std::make_unique<plat::sdl::Backend>(options);
        ASSERT_TRUE(backend->Init()) << backend->Error();
        game.Launch(5);
        backend->SetOnBackground([] { plat::PrefStore::Current().Save(); });
        Frames(3);
    }
    bool Frames(int n) {
        for (int i = 0; i < n; ++i)
            if (!backend->Frame(game.Scene(), 1.0 / 60.0)) return false;
        return true;
    }
    static void Push(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }
    static void PushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat ? 1 : 0;
        SDL_PushEvent(&e);
        if (repeat) return;  // a held key sends its repeats before it is let go
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
    }
    std::string Focused() {
        const plat::Element* f = game.Scene().Focus().Visible() ? game.Scene().Focus().Focused() : nullptr;
        return f ? f->Name() : "";
    }
    // A touch at a point of the output, as SDL reports fingers: 0..1 over the window.
    void PushTouch(float px, float py, bool withEmulatedMouse) {
        const float w = static_cast<float>(backend->OutputWidth());
        const float h = static_cast<float>(backend->OutputHeight());
        SDL_Event e{};
        for (const Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
            e = {};
            e.type = type;
            e.tfinger.fingerId = 1;
            e.tfinger.x = px / w;
            e.tfinger.y = py / h;
            SDL_PushEvent(&e);
            if (withEmulatedMouse) {
                e = {};
                e.type = type == SDL_FINGERDOWN ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                e.button.which = SDL_TOUCH_MOUSEID;
                e.button.button = SDL_BUTTON_LEFT;
                e.button.x = static_cast<Sint32>(px);
                e.button.y = static_cast<Sint32>(py);
                SDL_PushEvent(&e);
            }
        }
    }
    plat::Element& Named(const std::string& name) { return *game.Scene().FindByName(name); }
    // Where a point of the layout lands in output pixels: the layout is scaled uniformly and centred.
    std::pair<float, float> OnScreen(plat::Vec2 c) {
        const float w = static_cast<float>(backend->OutputWidth());
        const float h = static_cast<float>(backend->OutputHeight());
        const float rw = game.Scene().ReferenceWidth();
        const float rh = game.Scene().ReferenceHeight();
        const float scale = std::min(w / rw, h / rh);
        return {(w - rw * scale) / 2 + c.x * scale, (h - rh * scale) / 2 + c.y * scale};
    }
    std::pair<float, float> OnScreen(const std::string& name) { return OnScreen(Named(name).WorldRect().Centre()); }
    void PushFinger(Uint32 type, std::pair<float, float> at) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 1;
        e.tfinger.x = at.first / static_cast<float>(backend->OutputWidth());
        e.tfinger.y = at.second / static_cast<float>(backend->OutputHeight());
        SDL_PushEvent(&e);
    }
    // A game controller plugged in while the game runs, as SDL's virtual joystick; the caller
    // holds it open to press its buttons.
    static SDL_Joystick* PlugInPad(int& index) {
        // SDL drops controller input while no window has the keyboard focus, which a test's window never has.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test controller";
        index = SDL_JoystickAttachVirtualEx(&desc);
        return index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    }
    // A new window size, waited for as a drag's last size is: a surface comes at most every
    // SURFACE_EVERY_MS.
    void ResizeTo(int w, int h) {
        SDL_SetWindowSize(backend->Window(), w, h);
        Frames(1);
        if (backend->OutputWidth() != w || backend->OutputHeight() != h) {
            SDL_Delay(plat::sdl::Backend::SURFACE_EVERY_MS + 10);
            Frames(1);
        }
    }
    // The first pixel ("x,y") where the window's frame differs from a full repaint of the scene
    // by a painter of the test's own (kept from call to call, as a fresh one draws the same), or
    // "" where none does; a difference leaves both pictures in the test output.
    std::string DifferenceFromAFullRepaint() {
        std::vector<std::uint32_t> shown;
        if (!backend->ReadFrame(shown)) return "none: the frame could not be read";
        const int w = backend->OutputWidth();
        const int h = backend->OutputHeight();
        if (!reference || reference->w != w || reference->h != h) {
            referencePainter.DropTextures();  // they belong to the renderer that goes
            referenceRenderer.reset();
            reference.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
            referenceRenderer.reset(SDL_CreateSoftwareRenderer(reference.get()));
        }
        SDL_Surface* surface = reference.get();
        referencePainter.Invalidate();
        referencePainter.Paint(referenceRenderer.get(), game.Scene(), w, h);
        SDL_RenderFlush(referenceRenderer.get());
        for (int y = 0; y < h; ++y) {
            const auto* row =
                reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < w; ++x)
                // A window has no alpha channel: colours only.
                if (((row[x] ^ shown[static_cast<std::size_t>(y * w + x)]) & 0xFFFFFFu) != 0) {
                    IMG_SavePNG(surface, ZB_TEST_OUTPUT "/partial_repaint_expected.png");
                    plat::sdl::SurfacePtr got(
                        SDL_CreateRGBSurfaceWithFormatFrom(shown.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888));
                    IMG_SavePNG(got.get(), ZB_TEST_OUTPUT "/partial_repaint_shown.png");
                    return std::to_string(x) + "," + std::to_string(y);
                }
        }
        return "";
    }
    std::string Page() {
        const PageManager& p = PageManager::Get();
        const std::string page = p.ShownPage();
        return page == "game" && p.pausePanel->IsShown() ? "pause" : page;
    }

    std::unique_ptr<plat::sdl::Backend> backend;
    Session game;
    // DifferenceFromAFullRepaint's: a painter of its own, each paint a full one.
    plat::sdl::SurfacePtr reference;
    plat::sdl::RendererPtr referenceRenderer;
    plat::sdl::ScenePainter referencePainter{"fonts/DejaVuSansMono.ttf"};
};

}  // namespace

TEST_F(Lifecycle, BackgroundStopsDrawingAndStoresEverything) {
    Start();
    // A value only in memory: the background hook must put it on disk.
    plat::PrefStore::Current().SetInt("PROBE_KEY", 42);
    Push(SDL_APP_WILLENTERBACKGROUND);
    Push(SDL_APP_DIDENTERBACKGROUND);
    Frames(1);
    EXPECT_TRUE(backend->InBackground());
    plat::PrefStore onDisk(game.Dir() / "prefs.txt");
    EXPECT_EQ(onDisk.GetInt("PROBE_KEY", 0), 42);

    const auto paints = backend->Paints();
    PageManager::Get().ShowFreePlay();  // something changes, but nothing may be drawn
    Frames(30);
    EXPECT_EQ(backend->Paints(), paints);

    Push(SDL_APP_DIDENTERFOREGROUND);
    Frames(1);
    EXPECT_FALSE(backend->InBackground());
    EXPECT_EQ(backend->Paints(), paints + 1);  // redrawn at once
}

TEST_F(Lifecycle, RenderDeviceResetRebuildsTexturesToTheSameFrame) {
    Start();
    PageManager::Get().ShowFreePlay();
    Frames(2);
    std::vector<std::uint32_t> before;
    ASSERT_TRUE(backend->ReadFrame(before));
    Push(SDL_RENDER_DEVICE_RESET);
    Frames(1);
    EXPECT_EQ(backend->TextureResets(), 1u);
    std::vector<std::uint32_t> after;
    ASSERT_TRUE(backend->ReadFrame(after));
    EXPECT_TRUE(before == after);
    // Something was really drawn: more than the background colour.
    EXPECT_NE(std::count(before.begin(), before.end(), before.front()), static_cast<long>(before.size()));
}

TEST_F(Lifecycle, BackKeyOnEveryPage) {
    Start();
    struct Case {
        std::function<void()> open;
        std::string before, after;
    };
    const Case cases[] = {
        {[] { PageManager::Get().ShowFreePlay(); }, "freeplay", "mainmenu"},
        {[] { PageManager::Get().ShowSettings(); }, "settings", "mainmenu"},
        {[] { PageManager::Get().ShowTutorial(); }, "tutorial", "mainmenu"},
        {[] { PageManager::Get().ShowAbout(); }, "about", "mainmenu"},
        {[this] { game.Scene().Tap(Named("freePlayEasy").WorldRect().Centre()); }, "game", "pause"},
        {[] {}, "pause", "game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        if (c.before == "game") PageManager::Get().ShowFreePlay(), Frames(1);
        c.open();
        Frames(1);
        ASSERT_EQ(Page(), c.before);
        PushKey(SDLK_AC_BACK);
        ASSERT_TRUE(Frames(1));
        EXPECT_EQ(Page(), c.after);
    }
    // On the main menu the back key sends the app behind the others, as Android 12 and later
    // do with a root page: the game goes on, as it was.
    PageManager::Get().ShowMainMenu();
    Frames(1);
    PushKey(SDLK_AC_BACK);
    EXPECT_TRUE(Frames(1));
    EXPECT_FALSE(backend->QuitRequested());
    EXPECT_EQ(plat::AppControl::MovesToBackground(), 1);
    EXPECT_EQ(Page(), "mainmenu");
}

TEST_F(Lifecycle, TouchCountsOnceAndLandsUnderPillarboxScaling) {
    Start(2400, 1080);  // a phone in landscape: wider than the layout
    PageManager::Get().ShowSettings();
    Frames(1);
    const int palette = ThemeManager::currentPaletteID;
    const auto [x, y] = OnScreen("settingsCycle");
    PushTouch(x, y, true);  // the finger and the mouse event SDL derives from it
    Frames(1);
    EXPECT_EQ(ThemeManager::currentPaletteID, (palette + 1) % 6);

    // A touch in the side margin belongs to no element.
    PushTouch(5.0f, y, true);
    Frames(1);
    EXPECT_EQ(ThemeManager::currentPaletteID, (palette + 1) % 6);
    EXPECT_EQ(Page(), "settings");

    // The return button sits in a corner: a touch at its centre still lands.
    const auto [rx, ry] = OnScreen("settingsReturn");
    PushTouch(rx, ry, false);
    Frames(1);
    EXPECT_EQ(Page(), "mainmenu");
}

TEST_F(Lifecycle, AWindowTurnedUprightIsLaidOutLiveAndAFingerSlidesToTheWordItMeant) {
    Start();
    PageManager::Get().ShowFreePlay();
    Frames(1);
    game.Scene().Tap(Named("freePlayMedium").WorldRect().Centre());
    Frames(2);
    SDL_SetWindowSize(backend->Window(), 900, 1950);
    Frames(2);
    ASSERT_EQ(game.Scene().ReferenceWidth(), 900.0f);
    ASSERT_EQ(game.Scene().ReferenceHeight(), 1950.0f);
    // Two wrong words: the finger lands on the first, slides to the second and lifts there.
    std::vector<const UI_Button*> words;
    for (const UI_Button* cell : TerminalCreator::Get().allCellButtons) {
        const std::string& text = GroupManager::GetContents(cell->groupID);
        if (text.size() > 3 && text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos &&
            text != PasswordGenerator::passwordWord && (words.empty() || words.back()->groupID != cell->groupID))
            words.push_back(cell);
    }
    ASSERT_GE(words.size(), 2u);
    PushFinger(SDL_FINGERDOWN, OnScreen(words[0]->GetElement().WorldRect().Centre()));
    PushFinger(SDL_FINGERMOTION, OnScreen(words[1]->GetElement().WorldRect().Centre()));
    Frames(1);
    EXPECT_TRUE(words[1]->Highlighted());
    PushFinger(SDL_FINGERUP, OnScreen(words[1]->GetElement().WorldRect().Centre()));
    Frames(1);
    const plat::Element& list = Named("guessContainer");
    ASSERT_EQ(list.ChildCount(), 2u);  // the template and one guess
    EXPECT_EQ(list.Child(1).FindChild("Guess")->Text(), GroupManager::GetContents(words[1]->groupID));
    // And back: the landscape layout at once, the guess kept.
    SDL_SetWindowSize(backend->Window(), 1600, 900);
    Frames(2);
    EXPECT_EQ(game.Scene().ReferenceWidth(), 1600.0f);
    EXPECT_EQ(Named("cell0").WorldRect().x, 24.0f);
    EXPECT_EQ(list.ChildCount(), 2u);
}

TEST(IdleWait, SleepsExactlyUntilTheNextStepOrBlocks) {
    struct Case {
        double wake, now;
        bool canWait;
        int ms;
    };
    const double never = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {never, 0.0, true, -1},                             // nothing due: wake only for input
        {never, 0.0, false, 25},                            // a loop that can only poll still sleeps in steps
        {2.0, 1.5, true, 500},                              // the title's next swap
        {2.0, 1.5, false, 25},        {1.0, 1.5, true, 0},  // overdue: no sleep at all
        {1.5004, 1.5, true, 1},                             // rounds up, so the deadline has passed on waking
        {3601.0, 1.0, true, 3600000},                       // a far step is slept to exactly, not in slices
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::sdl::IdleWaitMs(c.wake, c.now, c.canWait), c.ms) << c.wake << " " << c.now << " " << c.canWait;
}

TEST(IdleWait, ASequenceWaitingOutAPauseIsSleptThrough) {
    struct Case {
        bool redraw, animating;
        double wake, now;
        bool due;
    };
    const double never = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {true, false, never, 0.0, true},  // a repaint is owed
        {false, false, 0.5, 0.0, false},  // a scheduled step alone: the idle wait sleeps to it
        {false, true, 0.001, 0.0, true},  // the scramble: a step every frame
        {false, true, 1.0 / 60.0, 0.0, true}, {false, true, 1.0, 0.0, false},  // the end screen's pause
        {false, true, never, 0.0, true},  // a sequence that names no time is stepped each frame
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::sdl::FrameDueNow(c.redraw, c.animating, c.wake, c.now), c.due)
            << c.redraw << " " << c.animating << " " << c.wake << " " << c.now;

    // The game's end sequence: every scramble frame is due, its pause after the last is not.
    Session session(7);
    session.StartGame();
    plat::Scene& scene = session.Scene();
    session.TapCell(BoardWord(true));
    int due = 0;
    while (due < 400 && scene.Animating() &&
           plat::sdl::FrameDueNow(false, true, scene.NextWakeTime(), plat::Clock::Time())) {
        session.Frames(1);
        ++due;
    }
    EXPECT_GE(due, 170);  // the scramble's 180 cells, a frame each
    ASSERT_TRUE(scene.Animating());
    // The pause is slept through, woken only by the prompt's blink.
    EXPECT_GT(scene.NextWakeTime() - plat::Clock::Time(), 0.25);
}

TEST_F(Lifecycle, ResizeMinimiseAndFocusLossMidEffectLoseNothing) {
    Start();
    PageManager::Get().ShowFreePlay();
    Frames(1);
    game.Scene().Tap(Named("freePlayEasy").WorldRect().Centre());
    Frames(1);
    // A tap on the password starts the end sequence: scramble, then the count-up.
    for (UI_Button* cell : TerminalCreator::Get().allCellButtons) {
        if (GroupManager::GetContents(cell->groupID) != PasswordGenerator::passwordWord) continue;
        game.Scene().Tap(cell->buttonImage->WorldRect().Centre());
        break;
    }
    ASSERT_TRUE(Named("winConditionObj").IsShown());
    Frames(20);
    SDL_SetWindowSize(backend->Window(), 1, 1);
    Frames(20);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(backend->Window());
    for (const auto event : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
        e.window.event = static_cast<Uint8>(event);
        SDL_PushEvent(&e);
    }
    const auto paints = backend->Paints();
    Frames(120);
    EXPECT_EQ(backend->Paints(), paints);  // nothing is drawn while minimised
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    SDL_PushEvent(&e);
    SDL_SetWindowSize(backend->Window(), 1280, 720);
    // A surface for a new size comes at most every SURFACE_EVERY_MS, as in a drag.
    SDL_Delay(plat::sdl::Backend::SURFACE_EVERY_MS + 10);
    for (int i = 0; i < 1200 && game.Scene().Animating(); ++i) Frames(1);
    EXPECT_EQ(Page(), "freeplay");
    EXPECT_GT(backend->Paints(), paints);
    const int score = plat::PrefStore(game.Dir() / "prefs.txt").GetInt("SCORE_KEY", -1);
    EXPECT_GT(score, 0);
    EXPECT_EQ(Named("freePlayScore").Text(), "Score: " + std::to_string(score));
}

// On the window surface only what changed is repainted; after every frame of a whole session
// the window must hold exactly what a full repaint of the same scene draws.
TEST_F(Lifecycle, EveryPartialRepaintEqualsAFullOne) {
    Start();
    ASSERT_TRUE(backend->OnWindowSurface());  // no GPU here: SDL's software renderer on the window
    int checked = 0;
    std::string firstMismatch;
    const auto frames = [&](int n, const std::string& step) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(Frames(1));
            // Until a new size's surface comes the window keeps the last frame drawn, while the
            // scene moves on.
            if (backend->SurfacePending()) continue;
            ++checked;
            if (!firstMismatch.empty()) continue;
            const std::string where = DifferenceFromAFullRepaint();
            if (!where.empty()) firstMismatch = step + ", frame " + std::to_string(i) + ", pixel " + where;
        }
    };
    plat::Scene& scene = game.Scene();
    const auto tap = [&](const std::string& name, const std::string& step) {
        scene.Tap(Named(name).WorldRect().Centre());
        frames(3, step);
    };
    const auto tapWord = [&](bool password) {
        for (UI_Button* cell : TerminalCreator::Get().allCellButtons) {
            const std::string word = GroupManager::GetContents(cell->groupID);
            const bool candidate =
                std::find(PasswordGenerator::possiblePasswords.begin(), PasswordGenerator::possiblePasswords.end(),
                          word) != PasswordGenerator::possiblePasswords.end();
            if (candidate && (word == PasswordGenerator::passwordWord) == password && cell->buttonImage->IsShown() &&
                cell->buttonImage->GetColour().a > 0.0f) {
                scene.PointerMove(cell->buttonImage->WorldRect().Centre());
                frames(2, "hover");
                scene.Tap(cell->buttonImage->WorldRect().Centre());
                return true;
            }
        }
        return false;
    };
    const auto settle = [&](const std::string& step) {
        for (int i = 0; i < 900 && scene.Animating(); i += 10) frames(10, step);
    };

    frames(150, "title on the main menu");
    tap("settings", "settings");
    for (int i = 0; i < 6; ++i) tap("settingsCycle", "palette change");
    tap("settingsReturn", "back to the menu");
    PageManager::Get().ShowFreePlay();
    frames(2, "free play");
    tap("freePlayEasy", "a new game");
    // A loss: wrong words until no attempt is left.
    for (int guess = 0; guess < 8 && Named("gamePanel").IsShown() && !scene.Animating(); ++guess) {
        if (!tapWord(false)) break;
        frames(5, "a wrong guess");
    }
    settle("the loss");
    if (!Named("gamePanel").IsShown()) {
        PageManager::Get().ShowFreePlay();
        frames(2, "free play again");
        tap("freePlayEasy", "another game");
    }
    tap("pauseButton", "pause");
    tap("pauseContinue", "resume");
    SDL_SetWindowSize(backend->Window(), 1280, 720);
    frames(3, "resize");
    ASSERT_TRUE(tapWord(true));
    frames(20, "the win's scramble");
    SDL_SetWindowSize(backend->Window(), 1600, 900);
    frames(3, "resize during the win");
    settle("the win's count-up");
    // The record's bars resize and the daily entry counts down.
    tap("freePlayRecord", "the record");
    tap("recordReturn", "back to free play");
    tap("freePlayDaily", "the daily game");
    ASSERT_TRUE(tapWord(true));
    settle("the daily win, ending on the record");
    EXPECT_TRUE(Named("recordPanel").IsShown());
    tap("recordShare", "share");
    tap("recordReturn", "free play with the day spent");
    frames(70, "the countdown");

    EXPECT_EQ(firstMismatch, "");
    EXPECT_GT(checked, 300);
    // The comparison means something only if most paints were partial.
    EXPECT_GT(backend->Painter().PartialPaints(), backend->Painter().FullPaints());
}

TEST_F(Lifecycle, HeldKeysRepeatMovesButNeverPressesTwice) {
    Start();
    PushKey(SDLK_DOWN);  // shows the focus on the first word
    for (int i = 0; i < 3; ++i) PushKey(SDLK_DOWN, KMOD_NONE, true);
    Frames(1);
    EXPECT_EQ(Focused(), "about");
    PushKey(SDLK_RETURN, KMOD_NONE, true);
    PushKey(SDLK_SPACE, KMOD_NONE, true);
    Frames(1);
    EXPECT_EQ(Page(), "mainmenu");
    PushKey(SDLK_TAB, KMOD_SHIFT);
    PushKey(SDLK_SPACE);
    Frames(1);
    EXPECT_EQ(Page(), "settings");
}

TEST_F(Lifecycle, CtrlQQuitsFromAnyPageAsTheWindowCloseDoes) {
    Start();
    PageManager::Get().ShowSettings();
    PushKey(SDLK_q);
    EXPECT_TRUE(Frames(1));
    PushKey(SDLK_q, KMOD_LCTRL);
    EXPECT_FALSE(Frames(1));
    EXPECT_TRUE(backend->QuitRequested());
}

TEST_F(Lifecycle, AKeyCostsOneRepaintAndPointerPlayersSeeTheSamePixels) {
    Start();
    PageManager::Get().ShowFreePlay();
    Frames(2);
    std::vector<std::uint32_t> before, focused, after;
    ASSERT_TRUE(backend->ReadFrame(before));
    const auto paints = backend->Paints();
    PushKey(SDLK_TAB);
    Frames(1);
    ASSERT_TRUE(backend->ReadFrame(focused));
    EXPECT_FALSE(before == focused);  // the ring is drawn
    // A key costs one repaint, and a shown focus none after it.
    Frames(30);
    EXPECT_EQ(backend->Paints(), paints + 1);
    EXPECT_FALSE(std::isfinite(game.Scene().NextWakeTime()));
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 5;
    move.motion.y = 5;
    SDL_PushEvent(&move);
    Frames(1);
    ASSERT_TRUE(backend->ReadFrame(after));
    EXPECT_TRUE(before == after);
}

TEST_F(Lifecycle, AVirtualControllerPlaysAndMayBePulledOutMidPress) {
    Start(1600, 900, true);
    int index = -1;
    SDL_Joystick* stick = PlugInPad(index);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    Frames(1);
    ASSERT_EQ(backend->OpenControllers(), 1u);
    // The frames read the pad themselves: every press below arrives in the frame after it.
    EXPECT_FALSE(SDL_GetHintBoolean(SDL_HINT_AUTO_UPDATE_JOYSTICKS, SDL_TRUE));
    auto button = [&](SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(stick, b, down ? 1 : 0);
        Frames(1);
    };
    auto press = [&](SDL_GameControllerButton b) { button(b, true), button(b, false); };

    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // shows the focus
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(Focused(), "freePlay");
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(Page(), "freeplay");
    press(SDL_CONTROLLER_BUTTON_A);  // a new page: the first press only shows the focus
    EXPECT_EQ(Page(), "freeplay");
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(Page(), "game");
    press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(Page(), "pause");
    press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(Page(), "game");
    // The stick past its dead zone moves the terminal cursor; held, it repeats.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 32767);
    Frames(1);
    const auto* cursor = game.Scene().Find<TerminalCursor>();
    ASSERT_EQ(cursor->Cell(), 7);
    Frames(30);
    EXPECT_EQ(cursor->Cell(), 7 + 25 * 2);
    // Pulled out with the stick held: nothing stays held, nothing repeats.
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    Frames(2);
    EXPECT_EQ(backend->OpenControllers(), 0u);
    EXPECT_FALSE(std::isfinite(game.Scene().Pad().NextRepeat()));
    const int at = cursor->Cell();
    Frames(60);
    EXPECT_EQ(cursor->Cell(), at);
}

// A real X window in this process makes SDL open its D-Bus connection, which the system's
// library keeps to the end (as in tests/sdl/x11-leaks.supp): not the game's to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

// In a real X window the idle loop sleeps in SDL's wait for events; a pad's press must still
// wake it, although the frames read the pads themselves.
class LifecycleOnX : public Lifecycle {
protected:
    void SetUp() override {
        Lifecycle::SetUp();
        x = std::make_unique<XDisplay>(1280, 720);
        ASSERT_EQ(x->Error(), "");
        SDL_setenv("DISPLAY", x->Name().c_str(), 1);
        SDL_setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    std::unique_ptr<XDisplay> x;  // outlives the window: it goes after TearDown
};

TEST_F(LifecycleOnX, APadPressWakesTheSleepingLoop) {
    Start(1280, 720, true);
    ASSERT_TRUE(plat::sdl::Backend::CanWaitForEvents());
    PageManager::Get().ShowSettings();
    int index = -1;
    SDL_Joystick* stick = PlugInPad(index);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    Frames(5);
    ASSERT_EQ(backend->OpenControllers(), 1u);
    ASSERT_FALSE(std::isfinite(backend->NextWakeTime(game.Scene())));  // nothing scheduled: a step waits for input
    ASSERT_EQ(Focused(), "");
    std::atomic<bool> seen = false;
    std::atomic<bool> gaveUp = false;
    std::thread player([&] {
        SDL_Delay(100);
        SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1);
        // Should the press never wake the loop, an event of the test's own ends its wait.
        for (int i = 0; i < 300 && !seen; ++i) SDL_Delay(10);
        if (seen) return;
        gaveUp = true;
        SDL_Event e{};
        e.type = SDL_USEREVENT;
        SDL_PushEvent(&e);
    });
    while (Focused().empty() && !gaveUp) backend->Step(game.Scene(), true);
    seen = true;
    player.join();
    EXPECT_FALSE(gaveUp) << "the press did not wake the sleeping loop";
    EXPECT_NE(Focused(), "");  // the first press shows the focus
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    Frames(1);
    EXPECT_EQ(backend->OpenControllers(), 0u);
}

// The dummy driver cannot wait for events, as Android's cannot: the idle loop sleeps on its own
// until an event comes, instead of waking every few milliseconds to look.
TEST_F(Lifecycle, WhereSDLCannotWaitTheIdleLoopSleepsUntilAnEventComes) {
    Start();
    ASSERT_FALSE(plat::sdl::Backend::CanWaitForEvents());
    PageManager::Get().ShowSettings();
    Frames(5);
    ASSERT_FALSE(std::isfinite(backend->NextWakeTime(game.Scene())));  // nothing scheduled
    ASSERT_EQ(Focused(), "");
    std::atomic<bool> pressed = false;
    std::atomic<bool> seen = false;
    std::thread player([&] {
        SDL_Delay(300);
        pressed = true;
        PushKey(SDLK_DOWN);
        // Should the key never wake the loop, an event of the test's own ends its wait.
        for (int i = 0; i < 300 && !seen; ++i) SDL_Delay(10);
        if (!seen) Push(SDL_USEREVENT);
    });
    int steps = 0;
    while (Focused().empty() && steps < 1000) {
        backend->Step(game.Scene(), true);
        ++steps;
    }
    seen = true;
    player.join();
    EXPECT_TRUE(pressed) << "the loop stepped before any event came";
    EXPECT_NE(Focused(), "") << "the key did not reach the sleeping loop";
    // The frame the key brings, and at most one more: a loop that polls would step a dozen times.
    EXPECT_LE(steps, 2);
}

// After a resize the pointer lands on what the new frame draws, at the new scale and margins.
TEST_F(Lifecycle, PointerMapsToTheFrameDrawnAtEachNewSize) {
    Start(1280, 720);
    PageManager::Get().ShowSettings();
    Frames(2);
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1920, 1200}, {900, 800}, {2000, 700}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        if (w == 2000) {
            // The last size comes long after anything moved, when frames no longer ask the window.
            SDL_Delay(plat::sdl::Backend::WINDOW_WATCH_MS + 50);
            Frames(2);
        }
        ResizeTo(w, h);
        ASSERT_EQ(backend->OutputWidth(), w);
        EXPECT_EQ(plat::WindowState::Current().width, w);  // as the dump shows it
        const int palette = ThemeManager::currentPaletteID;
        const auto [x, y] = OnScreen("settingsCycle");
        SDL_Event e{};
        for (const Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            e = {};
            e.type = type;
            if (type == SDL_MOUSEMOTION) {
                e.motion.x = static_cast<Sint32>(x);
                e.motion.y = static_cast<Sint32>(y);
            } else {
                e.button.button = SDL_BUTTON_LEFT;
                e.button.x = static_cast<Sint32>(x);
                e.button.y = static_cast<Sint32>(y);
            }
            SDL_PushEvent(&e);
        }
        Frames(1);
        EXPECT_EQ(ThemeManager::currentPaletteID, (palette + 1) % 6);
    }
}

// Glyph pages and pictures are made at their size on screen. A window back at the size it had
// (a maximise undone) draws with what that size made, and nothing is decoded again at a new
// size; a drag through many sizes keeps those of the last two only.
TEST_F(Lifecycle, ASizeComeBackToRendersNothingAgainAndADragKeepsTwoSizes) {
    Start();  // the main menu: texts, and pictures scaled and tinted
    Frames(2);
    const int w = backend->OutputWidth();
    const int h = backend->OutputHeight();
    const plat::sdl::ScenePainter& painter = backend->Painter();
    const std::size_t pictures = painter.Baked().Count();
    ASSERT_GT(pictures, 0u);
    const auto loads = painter.ImageLoads();
    ResizeTo(w + 320, h + 180);
    ASSERT_EQ(backend->OutputWidth(), w + 320);
    EXPECT_EQ(painter.Baked().Count(), 2 * pictures);
    EXPECT_EQ(painter.ImageLoads(), loads);  // the decoded pictures stay
    const auto renders = painter.TextRenders();
    const auto bytes = painter.AtlasBytes();
    ResizeTo(w, h);
    ASSERT_EQ(backend->OutputWidth(), w);
    EXPECT_EQ(painter.TextRenders(), renders);
    EXPECT_EQ(painter.Baked().Count(), 2 * pictures);
    EXPECT_EQ(painter.AtlasBytes(), bytes);
    EXPECT_EQ(DifferenceFromAFullRepaint(), "");

    for (int step = 1; step <= 5; ++step) ResizeTo(w + 64 * step, h + 36 * step);
    ASSERT_EQ(backend->OutputWidth(), w + 320);
    EXPECT_EQ(painter.Baked().Count(), 2 * pictures);
    EXPECT_LT(painter.AtlasBytes(), bytes + bytes / 2);
    EXPECT_EQ(painter.ImageLoads(), loads);
    EXPECT_EQ(DifferenceFromAFullRepaint(), "");
}

// A move to another display, or one plugged in or out, may change the pixel density with no
// size event: each is repainted in full.
TEST_F(Lifecycle, AnotherDisplayRepaintsInFull) {
    Start();
    PageManager::Get().ShowSettings();
    Frames(2);
    SDL_Event window{};
    window.type = SDL_WINDOWEVENT;
    window.window.windowID = SDL_GetWindowID(backend->Window());
    window.window.event = SDL_WINDOWEVENT_DISPLAY_CHANGED;
    SDL_Event display{};
    display.type = SDL_DISPLAYEVENT;
    display.display.event = SDL_DISPLAYEVENT_CONNECTED;
    for (const SDL_Event& e : {window, display}) {
        const auto full = backend->Painter().FullPaints();
        SDL_Event copy = e;
        SDL_PushEvent(&copy);
        Frames(1);
        EXPECT_EQ(backend->Painter().FullPaints(), full + 1);
        Frames(3);
        EXPECT_EQ(backend->Painter().FullPaints(), full + 1);  // once, not every frame after
    }
}
