/*
 * Computes window rectangles in whole numbers and moves the kept window to and from the preference
 * store, without calling the window system itself. PutBack relies on Box::Contains and on a
 * minimum its caller supplies.
 */
#include "backend/sdl/window_placement.h"

#include <algorithm>

#include "sys/prefs.h"

namespace plat::sdl {

// Touching edges count as inside. The sums are widened so that large stored coordinates cannot
// overflow an int.
bool Box::Contains(const Box& inner) const {
    return inner.x >= x && inner.y >= y && static_cast<long long>(inner.x) + inner.w <= static_cast<long long>(x) + w &&
           static_cast<long long>(inner.y) + inner.h <= static_cast<long long>(y) + h;
}

Box FirstWindow(const Box& usable, const Box& display) {
    const int areaW = std::min(usable.w, display.w > 0 ? display.w : usable.w);
    const int areaH = std::min(usable.h, display.h > 0 ? display.h : usable.h);
    const int freeW = areaW - 2 * (areaW * MARGIN_PERCENT / 100);
    const int freeH = areaH - 2 * (areaH * MARGIN_PERCENT / 100);
    // The window takes the shape the display's own layout has: 16:9 on a wide display, 9:16
    // on an upright one, the display's own shape on a near-square one. Whole steps keep a
    // 16:9 shape exact.
    Box box;
    // The 3:2 test in whole numbers. A 1920 x 1040 usable area on a 1920 x 1080 display leaves
    // 1728 x 936 free; the step is min(108, 104), so the window is 1664 x 936.
    if (areaW * 2 >= areaH * 3 || areaH * 2 >= areaW * 3) {
        const bool upright = areaH > areaW;
        const int across = upright ? 9 : 16;
        const int down = upright ? 16 : 9;
        const int step = std::max(1, std::min(freeW / across, freeH / down));
        box = {0, 0, across * step, down * step};
    } else {
        box = {0, 0, std::max(1, freeW), std::max(1, freeH)};
    }
    box.x = usable.x + (usable.w - box.w) / 2;
    box.y = usable.y + (usable.h - box.h) / 2;
    return box;
}

WindowSize MinimumWindow(std::optional<WindowSize> requested, const Box& usable) {
    WindowSize size = MIN_WINDOW;
    // Each side is lowered on its own; a request above MIN_WINDOW does not raise it.
    if (requested) size = {std::min(size.w, requested->w), std::min(size.h, requested->h)};
    if (usable.w > 0) size.w = std::min(size.w, usable.w);
    if (usable.h > 0) size.h = std::min(size.h, usable.h);
    return size;
}

std::optional<Box> PutBack(const Box& kept, const std::vector<Box>& usableAreas, WindowSize minimum) {
    if (kept.w < minimum.w || kept.h < minimum.h || usableAreas.empty()) return std::nullopt;
    // A window lying across two displays is inside neither area, so it goes on to be centred on
    // the first: 800 x 600 on 1920 x 1040 at the origin lands at 560, 220.
    for (const Box& area : usableAreas)
        if (area.Contains(kept)) return kept;
    const Box& first = usableAreas.front();
    if (kept.w > first.w || kept.h > first.h) return std::nullopt;
    return Box{first.x + (first.w - kept.w) / 2, first.y + (first.h - kept.h) / 2, kept.w, kept.h};
}

std::optional<KeptWindow> ReadKeptWindow(const PrefStore& store) {
    // Width and height decide whether a window is stored; a missing position or state reads as 0.
    if (!store.HasKey(WINDOW_WIDTH_KEY) || !store.HasKey(WINDOW_HEIGHT_KEY)) return std::nullopt;
    KeptWindow kept;
    kept.box = {store.GetInt(WINDOW_X_KEY, 0), store.GetInt(WINDOW_Y_KEY, 0), store.GetInt(WINDOW_WIDTH_KEY, 0),
                store.GetInt(WINDOW_HEIGHT_KEY, 0)};
    kept.maximised = store.GetInt(WINDOW_MAXIMISED_KEY, 0) != 0;
    kept.fullscreen = store.GetInt(WINDOW_FULLSCREEN_KEY, 0) != 0;
    if (kept.box.w <= 0 || kept.box.h <= 0) return std::nullopt;
    return kept;
}

void WriteKeptWindow(PrefStore& store, const KeptWindow& window) {
    const auto put = [&store](const char* key, int value) {
        // A missing key and a stored 0 both read as 0 here, so HasKey is what gets a first 0
        // written.
        if (!store.HasKey(key) || store.GetInt(key, 0) != value) store.SetInt(key, value);
    };
    put(WINDOW_X_KEY, window.box.x);
    put(WINDOW_Y_KEY, window.box.y);
    put(WINDOW_WIDTH_KEY, window.box.w);
    put(WINDOW_HEIGHT_KEY, window.box.h);
    put(WINDOW_MAXIMISED_KEY, window.maximised ? 1 : 0);
    put(WINDOW_FULLSCREEN_KEY, window.fullscreen ? 1 : 0);
}

}  // namespace plat::sdl
