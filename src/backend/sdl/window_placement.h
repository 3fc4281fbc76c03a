#pragma once

#include <optional>
#include <vector>

namespace plat {
class PrefStore;
}

namespace plat::sdl {

// A rectangle on the desktop, in screen points.
struct Box {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const Box&) const = default;
    bool Contains(const Box& inner) const;
};

struct WindowSize {
    int w = 0;
    int h = 0;
    bool operator==(const WindowSize&) const = default;
};

// Below this the smallest text of the 1600 x 900 layout (28 units) falls under 11 pixels.
inline constexpr WindowSize MIN_WINDOW{640, 360};
// The first window leaves this share of the usable area free on each side: room for a title
// bar above it and for the desktop around it.
inline constexpr int MARGIN_PERCENT = 5;

// The first window on a display: the largest size of the display's shape inside its usable
// area less the margin (never larger than the display itself), centred on that area: 16:9 on
// a display 3:2 across or wider, 9:16 on one as tall, and the area's own shape between.
Box FirstWindow(const Box& usable, const Box& display);
// The smallest size a player may drag the window to; an exact --size below it lowers it, and
// so does a display too small for it.
WindowSize MinimumWindow(std::optional<WindowSize> requested, const Box& usable);
// Where a kept window goes back: where it was, when it lies inside one of the displays'
// usable areas; centred on the first of them when only its size still fits there; nothing
// (a first window instead) when it fits no more or is below the minimum.
std::optional<Box> PutBack(const Box& kept, const std::vector<Box>& usableAreas, WindowSize minimum);

// The window as it is kept between launches: its size and place while neither maximised nor
// fullscreen, and those two states.
struct KeptWindow {
    Box box;
    bool maximised = false;
    bool fullscreen = false;
    bool operator==(const KeptWindow&) const = default;
};
inline constexpr const char* WINDOW_X_KEY = "WINDOW_X_KEY";
inline constexpr const char* WINDOW_Y_KEY = "WINDOW_Y_KEY";
inline constexpr const char* WINDOW_WIDTH_KEY = "WINDOW_WIDTH_KEY";
inline constexpr const char* WINDOW_HEIGHT_KEY = "WINDOW_HEIGHT_KEY";
inline constexpr const char* WINDOW_MAXIMISED_KEY = "WINDOW_MAXIMISED_KEY";
inline constexpr const char* WINDOW_FULLSCREEN_KEY = "WINDOW_FULLSCREEN_KEY";
// Nothing when the store holds no window, or a size that cannot be one.
std::optional<KeptWindow> ReadKeptWindow(const PrefStore& store);
// Writes only what changed, and does not save: the game saves the store as it closes.
void WriteKeptWindow(PrefStore& store, const KeptWindow& window);

}  // namespace plat::sdl
