#pragma once

#include <string>

namespace plat {

// What the desktop window is now, as the backend last saw it; the state dump shows it so a
// test can tell a resize or a fullscreen change took place. Headless, `present` is false and
// the sizes are the offscreen output's.
struct WindowState {
    bool present = false;
    int x = 0;
    int y = 0;
    int width = 0;  // in points
    int height = 0;
    int pixelWidth = 0;  // what is drawn: pixels differ from points on high-density screens
    int pixelHeight = 0;
    int minWidth = 0;
    int minHeight = 0;
    bool fullscreen = false;
    bool maximised = false;
    int display = 0;
    std::string renderer;

    static const WindowState& Current();
    static void Set(WindowState state);
};

}  // namespace plat
