// The audio device in a window: held only while something sounds, and let go in the background.
#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/element.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/sdl/backend.h"
#include "platform/sound.h"
#include "support/session.h"

namespace {

class AudioDevice : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
        SDL_setenv("SDL_DISKAUDIOFILE", (game.Dir() / "mix.raw").c_str(), 1);
        game.StorePrefs(SETTLED);
        backend = std::make_unique<plat::sdl::Backend>(plat::sdl::BackendOptions{});
        ASSERT_TRUE(backend->Init()) << backend->Error();
        game.Launch(5);
        Frames(3);
    }
    void TearDown() override {
        game.Close();
        backend.reset();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) backend->Frame(game.Scene(), 1.0 / 60.0);
    }
    void Press(const char* name) { game.Scene().Tap(game.Scene().FindByName(name)->WorldRect().Centre()); }
    static void Push(Uint32 type, Uint8 windowEvent = 0) {
        SDL_Event e{};
        e.type = type;
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    }

    std::unique_ptr<plat::sdl::Backend> backend;
    Session game;
};

}  // namespace

TEST_F(AudioDevice, OpensOnTheFirstSoundAndClosesAfterASecondOfSilence) {
    // The launch and an idle menu make no sound, so nothing holds the device.
    EXPECT_EQ(plat::Sound::DeviceState(), "closed");
    Press("settings");
    Frames(1);
    EXPECT_EQ(plat::Sound::DeviceState(), "open");
    SDL_Delay(300);
    Frames(1);
    EXPECT_EQ(plat::Sound::DeviceState(), "open");
    SDL_Delay(900);
    Frames(1);
    EXPECT_EQ(plat::Sound::DeviceState(), "closed");
    Press("settingsSound");  // off: silent, and the device stays closed
    Press("settingsSound");  // on again, heard
    EXPECT_EQ(plat::Sound::DeviceState(), "open");
}

TEST_F(AudioDevice, BackgroundAndMinimisedAreSilentUntilTheAppComesBack) {
    struct Case {
        Uint32 leave;
        Uint8 leaveWindow;
        Uint32 back;
        Uint8 backWindow;
    };
    for (const Case& c : {Case{SDL_APP_WILLENTERBACKGROUND, 0, SDL_APP_DIDENTERFOREGROUND, 0},
                          Case{SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED}}) {
        SCOPED_TRACE(c.leave);
        Press("settings");
        EXPECT_EQ(plat::Sound::DeviceState(), "open");
        Push(c.leave, c.leaveWindow);
        Frames(1);
        EXPECT_EQ(plat::Sound::DeviceState(), "closed");
        const std::size_t heard = plat::Sound::Recorded().size();
        Press("settingsReturn");
        EXPECT_EQ(plat::Sound::Recorded().size(), heard);
        EXPECT_EQ(plat::Sound::DeviceState(), "closed");
        Push(c.back, c.backWindow);
        Frames(1);
        Press("settings");
        EXPECT_EQ(plat::Sound::DeviceState(), "open");
        EXPECT_EQ(plat::Sound::Recorded().back().name, plat::Sound::BUTTON_PRESS);
        Press("settingsReturn");
    }
}

// A phone's pause and resume, in the order SDL's Android event pump sends them within one frame.
TEST_F(AudioDevice, APhonesPauseAndResumeLetTheDeviceGoAndBringSoundBack) {
    Press("settings");
    ASSERT_EQ(plat::Sound::DeviceState(), "open");
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
    Push(SDL_APP_WILLENTERBACKGROUND);
    Push(SDL_APP_DIDENTERBACKGROUND);
    Frames(1);
    EXPECT_EQ(plat::Sound::DeviceState(), "closed");
    Press("settingsReturn");
    EXPECT_EQ(plat::Sound::DeviceState(), "closed");
    Push(SDL_APP_WILLENTERFOREGROUND);
    Push(SDL_APP_DIDENTERFOREGROUND);
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
    Frames(1);
    Press("settings");
    EXPECT_EQ(plat::Sound::DeviceState(), "open");
}
