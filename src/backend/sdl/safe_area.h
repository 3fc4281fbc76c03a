#pragma once

namespace plat::sdl {

// Output pixels along each edge that the display keeps for itself (a camera cut-out), where
// no button may sit. All zero where the platform reports nothing.
struct SafeInsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const SafeInsets&) const = default;
};

// The window's insets as the system reports them now. Android and the web page report them: SDL 2
// has no call for them, so they are read from the activity's window through JNI, and on the
// web from the page's safe-area insets.
SafeInsets ReadSafeInsets();

}  // namespace plat::sdl
