// What a sound costs at its event: with the device held, and after the idle release, where the
// audio subsystem and the device are opened again and the sound converted again from memory (the
// first sound after a silence, on a desktop and the stand-in for a phone's). SDL's disk driver writing to /dev/null is
// the device, so the figures hold on a machine without sound hardware.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "backend/sdl/audio_player.h"

namespace {

using plat::sdl::AudioPlayer;

struct DiskDevice {
    DiskDevice() {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    }
    ~DiskDevice() {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
};

void Sound(benchmark::State& state, AudioPlayer::Hold hold, bool releaseEachTime) {
    DiskDevice device;
    AudioPlayer player(AudioPlayer::Options{.hold = hold});
    player.Play("press");  // the mixer library is loaded once per process, before any of this
    player.Update();
    for (auto _ : state) {
        if (releaseEachTime) {
            state.PauseTiming();
            player.StopAll();  // as the idle release does
            state.ResumeTiming();
        }
        player.Play("press");
        player.Update();  // the frame's end, where the sound starts
    }
    if (player.DeviceState() != "open") state.SkipWithError("the disk audio device did not open");
}

void BM_SoundWhileHeld(benchmark::State& state) { Sound(state, AudioPlayer::Hold::Always, false); }
BENCHMARK(BM_SoundWhileHeld)->Unit(benchmark::kMicrosecond);
void BM_SoundAfterIdle(benchmark::State& state) { Sound(state, AudioPlayer::Hold::WhileSounding, true); }
BENCHMARK(BM_SoundAfterIdle)->Unit(benchmark::kMicrosecond)->Iterations(100);

// A try where no device opens (SDL's default drivers on a machine without sound hardware):
// what a retry after a failure costs.
void BM_SoundOpenFails(benchmark::State& state) {
    AudioPlayer player(AudioPlayer::Options{.hold = AudioPlayer::Hold::WhileSounding, .retryMs = 0});
    for (auto _ : state) {
        player.Play("press");
        player.Update();
        state.PauseTiming();
        player.StopAll();
        state.ResumeTiming();
    }
    state.SetLabel(player.DeviceState());
}
BENCHMARK(BM_SoundOpenFails)->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace
