/*
 * Scales a fixed touch width by the screen's density, with the branch chosen at compile time.
 */
#include "backend/sdl/fingertip.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace plat::sdl {

float FingertipPixels([[maybe_unused]] SDL_Window* window) {
#if defined(__EMSCRIPTEN__)
    // The canvas holds CSS pixels times the device's ratio.
    return 44.0f * static_cast<float>(emscripten_get_device_pixel_ratio());
#elif defined(__ANDROID__)
    float dpi = 0.0f;
    const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    // A failed query or a DPI of 0 counts as 160, which gives 48 pixels; 320 DPI gives 96.
    if (SDL_GetDisplayDPI(display < 0 ? 0 : display, &dpi, nullptr, nullptr) != 0 || dpi <= 0.0f) dpi = 160.0f;
    return 48.0f * dpi / 160.0f;
#else
    return 0.0f;
#endif
}

}  // namespace plat::sdl
