// The audio device in a window: held only while something sounds (on a phone through a longer
// silence), let go in the background and when SDL reports it gone.
#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <set>

#include "backend/sdl/backend.h"
#include "engine/element.h"
#include "engine/scene.h"
#include "support/session.h"
#include "sys/clock.h"
#include "sys/log.h"
#include "sys/resources.h"
#include "sys/sound.h"

namespace {

class AudioDevice : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
        SDL_setenv("SDL_DISKAUDIOFILE", (game.Dir() / "mix.raw").c_str(), 1);
        game.StorePrefs(SETTLED);
        plat::sdl::BackendOptions backendOptions;
        backendOptions.audio = Audio();
        backend = std::make_unique<plat::sdl::Backend>(backendOptions);
        ASSERT_TRUE(backend->Init()) << backend->Error();
        ASSERT_NE(backend->Audio(), nullptr);
        game.Launch(5);
        Frames(3);
    }
    void TearDown() override {
        game.Close();
        backend.reset();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
    virtual std::optional<plat::sdl::AudioPlayer::Options> Audio() const { return std::nullopt; }
    const plat::sdl::AudioPlayer::Counts& Counts() const { return backend->Audio()->Stats(); }
    static bool AudioSubsystemUp() { return SDL_WasInit(SDL_INIT_AUDIO) != 0; }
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

// A phone's longer silence before the device goes, shortened so a test can wait for it.
class PhoneAudioDevice : public AudioDevice {
protected:
    static constexpr std::uint64_t IDLE_MS = 300;
    std::optional<plat::sdl::AudioPlayer::Options> Audio() const override {
        return plat::sdl::AudioPlayer::Options{.idleMs = IDLE_MS};
    }
};

// A quick retry, so a test can wait for it.
class RetryingAudioDevice : public AudioDevice {
protected:
    static constexpr std::uint64_t RETRY_MS = 150;
    std::optional<plat::sdl::AudioPlayer::Options> Audio() const override {
        return plat::sdl::AudioPlayer::Options{.retryMs = RETRY_MS};
    }
};

}  // namespace

TEST_F(AudioDevice, OpensOnTheFirstSoundAndClosesAfterASecondOfSilence) {
    // The launch and an idle menu make no sound, so nothing holds the device.
    EXPECT_EQ(plat::Sound::DeviceState(), "closed");
    EXPECT_FALSE(AudioSubsystemUp());
    EXPECT_EQ(backend->Audio()->WakeInMs(), -1);
    Press("settings");
    Frames(1);
    EXPECT_EQ(plat::Sound::DeviceState(), "open");
    // The settings page schedules nothing, yet an idle loop wakes in time to let the device go.
    ASSERT_EQ(game.Scene().NextWakeTime(), std::numeric_limits<double>::infinity());
    const std::int64_t wake = backend->Audio()->WakeInMs();
    EXPECT_GT(wake, 500);
    EXPECT_LE(wake, 1000);
    EXPECT_LE(backend->NextWakeTime(game.Scene()), plat::Clock::Time() + 1.0);
    SDL_Delay(300);
    Frames(1);
    EXPECT_EQ(plat::Sound::DeviceState(), "open");
    SDL_Delay(900);
    Frames(1);
    EXPECT_EQ(plat::Sound::DeviceState(), "closed");
    // SDL's audio subsystem goes too: its device watcher would wake an idle game.
    EXPECT_FALSE(AudioSubsystemUp());
    EXPECT_EQ(backend->Audio()->WakeInMs(), -1);
    EXPECT_EQ(backend->NextWakeTime(game.Scene()), std::numeric_limits<double>::infinity());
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
    for (const Case& c :
         {Case{SDL_APP_WILLENTERBACKGROUND, 0, SDL_APP_DIDENTERFOREGROUND, 0},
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

TEST_F(PhoneAudioDevice, LetsTheDeviceGoAfterASilenceAndReadsEachSoundOnce) {
    Press("settings");
    Frames(1);
    ASSERT_EQ(plat::Sound::DeviceState(), "open");
    // A stream left open in front would stay on a route that may be gone: a silence ends it.
    SDL_Delay(IDLE_MS + 100);
    Frames(1);
    EXPECT_EQ(plat::Sound::DeviceState(), "closed");
    EXPECT_FALSE(AudioSubsystemUp());
    for (const char* name : {"settingsReturn", "settings", "settingsReturn"}) {
        Press(name);
        Frames(1);
    }
    EXPECT_EQ(plat::Sound::DeviceState(), "open");
    EXPECT_EQ(Counts().opens, 2);
    // Each sound was read from the package once, however often it played or the device opened.
    std::set<std::string> names;
    for (const auto& started : plat::Sound::Recorded()) names.insert(started.name);
    EXPECT_GT(plat::Sound::Recorded().size(), names.size());
    EXPECT_EQ(Counts().loads, static_cast<int>(names.size()));
    // Sound switched off lets it go at once; switched on, the next sound opens it again.
    Press("settings");
    Press("settingsSound");
    Frames(1);
    EXPECT_EQ(plat::Sound::DeviceState(), "closed");
    Press("settingsSound");
    Frames(1);
    EXPECT_EQ(plat::Sound::DeviceState(), "open");
    EXPECT_EQ(Counts().opens, 3);
    // The background lets it go too.
    Push(SDL_APP_WILLENTERBACKGROUND);
    Frames(1);
    EXPECT_EQ(plat::Sound::DeviceState(), "closed");
    EXPECT_FALSE(AudioSubsystemUp());
    Push(SDL_APP_DIDENTERFOREGROUND);
    Frames(1);
    Press("settingsReturn");
    Frames(1);
    EXPECT_EQ(plat::Sound::DeviceState(), "open");
    EXPECT_EQ(Counts().opens, 4);
    EXPECT_EQ(Counts().loads, static_cast<int>(names.size()));
}

TEST_F(AudioDevice, AnOutputThatGoesAwayIsReplacedAtTheNextSound) {
    Press("settings");
    Frames(1);
    ASSERT_EQ(plat::Sound::DeviceState(), "open");
    const auto removed = [](bool capture) {
        SDL_Event e{};
        e.type = SDL_AUDIODEVICEREMOVED;
        e.adevice.which = 2;
        e.adevice.iscapture = capture ? 1 : 0;
        SDL_PushEvent(&e);
    };
    removed(true);  // a microphone is none of the game's business
    Frames(1);
    EXPECT_EQ(plat::Sound::DeviceState(), "open");
    removed(false);
    Frames(1);
    EXPECT_EQ(plat::Sound::DeviceState(), "closed");
    EXPECT_FALSE(AudioSubsystemUp());
    Press("settingsReturn");
    Frames(1);
    EXPECT_EQ(plat::Sound::DeviceState(), "open");
    EXPECT_EQ(Counts().opens, 2);
    EXPECT_EQ(plat::Sound::Recorded().back().name, plat::Sound::BUTTON_PRESS);
}

TEST_F(RetryingAudioDevice, AFailedOpenIsTriedAgainAtALaterSound) {
    SDL_setenv("SDL_AUDIODRIVER", "nosuchdriver", 1);
    Press("settings");
    Frames(1);
    EXPECT_EQ(plat::Sound::DeviceState(), "unavailable");
    EXPECT_FALSE(AudioSubsystemUp());
    EXPECT_EQ(Counts().failures, 1);
    // A sound after the wait tries again; failing again, the next wait is twice as long.
    SDL_Delay(RETRY_MS + 50);
    Press("settingsReturn");
    Frames(1);
    EXPECT_EQ(Counts().failures, 2);
    SDL_Delay(RETRY_MS + 50);
    Press("settings");
    Frames(1);
    EXPECT_EQ(Counts().failures, 2);
    // The device is back, but a sound straight after the failure does not try yet.
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    Press("settingsReturn");
    Frames(1);
    EXPECT_EQ(plat::Sound::DeviceState(), "unavailable");
    EXPECT_EQ(Counts().failures, 2);
    SDL_Delay(RETRY_MS + 50);
    Press("settings");
    Frames(1);
    EXPECT_EQ(plat::Sound::DeviceState(), "open");
    EXPECT_EQ(Counts().opens, 1);
    EXPECT_EQ(plat::Sound::Recorded().back().name, plat::Sound::BUTTON_PRESS);
    // One warning for the failure, and a plain line for the recovery.
    const auto& log = plat::Log::Lines();
    EXPECT_EQ(
        std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.starts_with("No audio device"); }),
        1);
    EXPECT_NE(std::find(log.begin(), log.end(), "Audio device open after all"), log.end());
}
