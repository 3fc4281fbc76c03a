#include "backend/sdl/safe_area.h"

#ifdef __ANDROID__
#include <SDL_system.h>

#include <optional>
#include <set>
#include <string>

#include "backend/sdl/java_call.h"
#include "sys/fresh_start.h"
#include "sys/log.h"
#elif defined(__EMSCRIPTEN__)
#include <emscripten.h>

// The page's safe-area insets (CSS env(safe-area-inset-*), the notch and the home bar) in
// canvas pixels, left, top, right and bottom into out[0..3]. web/pre.js measures them.
EM_JS(void, ZbSafeInsets, (int* out), {
    if (Module['zbSafeInsets']) Module['zbSafeInsets'](out);
});
#endif

namespace plat::sdl {

#ifdef __ANDROID__
namespace {

// Android 9 is the first to describe a display cut-out.
constexpr int FIRST_CUTOUT_API = 28;
constexpr java::Method GET_WINDOW{"android/app/Activity", "getWindow", "()Landroid/view/Window;", 1};
constexpr java::Method GET_DECOR_VIEW{"android/view/Window", "getDecorView", "()Landroid/view/View;", 1};
constexpr java::Method GET_ROOT_WINDOW_INSETS{"android/view/View", "getRootWindowInsets",
                                              "()Landroid/view/WindowInsets;", 23};
constexpr java::Method GET_DISPLAY_CUTOUT{"android/view/WindowInsets", "getDisplayCutout",
                                          "()Landroid/view/DisplayCutout;", 28};
constexpr java::Method SAFE_INSET_LEFT{"android/view/DisplayCutout", "getSafeInsetLeft", "()I", 28};
constexpr java::Method SAFE_INSET_TOP{"android/view/DisplayCutout", "getSafeInsetTop", "()I", 28};
constexpr java::Method SAFE_INSET_RIGHT{"android/view/DisplayCutout", "getSafeInsetRight", "()I", 28};
constexpr java::Method SAFE_INSET_BOTTOM{"android/view/DisplayCutout", "getSafeInsetBottom", "()I", 28};

// What was logged already: the insets are read every frame for a while, so each different
// line is logged once. A fresh start logs anew, as a new process does.
struct Logged {
    std::set<std::string> failures;
    std::optional<std::string> lastReading;
};
FreshState<Logged> logged;

void LogFailure(const std::string& error) {
    const std::string line = "Cut-out insets: " + error;
    std::set<std::string>& seen = logged.value.failures;
    if (seen.size() < 32 && seen.insert(line).second) Log::Warn(line);
}

// The first reading, and each that differs from the last logged, so a first run on a phone
// shows what the game saw at start and after a turn.
void LogReading(int api, const char* missing, const SafeInsets& safe) {
    std::string line = "Cut-out insets (Android API " + std::to_string(api) + "): ";
    if (missing)
        line += std::string("none, no ") + missing;
    else
        line += "left " + std::to_string(safe.left) + ", top " + std::to_string(safe.top) + ", right " +
                std::to_string(safe.right) + ", bottom " + std::to_string(safe.bottom);
    std::optional<std::string>& last = logged.value.lastReading;
    if (last == line) return;
    last = line;
    Log::Write(line);
}

}  // namespace

SafeInsets ReadSafeInsets() {
    const int api = SDL_GetAndroidSDKVersion();
    if (api < FIRST_CUTOUT_API) return {};
    java::Calls java;
    // activity.getWindow().getDecorView().getRootWindowInsets().getDisplayCutout(): null
    // before the window is laid out, and where the window does not reach a cut-out.
    jobject activity = java.Activity();
    jobject window = java.Object(activity, GET_WINDOW);
    jobject decor = java.Object(window, GET_DECOR_VIEW);
    jobject insets = java.Object(decor, GET_ROOT_WINDOW_INSETS);
    jobject cutout = insets ? java.Object(insets, GET_DISPLAY_CUTOUT) : nullptr;
    SafeInsets safe;
    if (cutout) {
        const auto positive = [](int v) { return v > 0 ? v : 0; };
        safe.left = positive(java.Int(cutout, SAFE_INSET_LEFT));
        safe.top = positive(java.Int(cutout, SAFE_INSET_TOP));
        safe.right = positive(java.Int(cutout, SAFE_INSET_RIGHT));
        safe.bottom = positive(java.Int(cutout, SAFE_INSET_BOTTOM));
    }
    if (!java.Ok()) {
        LogFailure(java.Error());
        return {};
    }
    const char* missing = !insets ? "window insets yet" : !cutout ? "cut-out in the window" : nullptr;
    LogReading(api, missing, safe);
    return safe;
}

#elif defined(__EMSCRIPTEN__)

SafeInsets ReadSafeInsets() {
    int edges[4] = {};
    ZbSafeInsets(edges);
    return {edges[0], edges[1], edges[2], edges[3]};
}

#else

SafeInsets ReadSafeInsets() { return {}; }

#endif

}  // namespace plat::sdl
