#pragma once

#include <optional>
#include <string>

#include "backend/sdl/audio_player.h"

namespace plat::sdl {

// How a window is drawn: SDL's accelerated renderer, SDL's software renderer straight onto the
// window's surface, or (auto) the accelerated one unless its OpenGL is a software rasteriser.
enum class RendererChoice { Auto, Gpu, Software };

struct BackendOptions {
    bool headless = false;  // no window and no display: frames are drawn only for screenshots
    int width = 1600;       // window size in points, or the headless output in pixels
    int height = 900;
    // The size above is the player's exact choice; otherwise a desktop window takes a size
    // from the display it opens on.
    bool sizeGiven = false;
    bool fullscreen = false;
    // The window's size, place and state are read from the store at the first frame and
    // written back as they change (desktop only).
    bool keepWindow = false;
    // Game controllers are read in a window; a headless replay must not hear a real one.
    std::optional<bool> controllers;
    std::string title = "Zorbatin";
    std::string fontResource = "fonts/DejaVuSansMono.ttf";
    RendererChoice renderer = RendererChoice::Auto;
    bool showDirty = false;  // outline the rectangles each paint repaints
    // How the sound device is held; by default as the platform wants it in a window, and for
    // the whole run headless (a recording).
    std::optional<AudioPlayer::Options> audio;
};

}  // namespace plat::sdl
