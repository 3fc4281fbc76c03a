/*
 * Holds the one window snapshot, which Set replaces as a whole.
 */
#include "sys/window_state.h"

namespace plat {
namespace {
WindowState current;
}

const WindowState& WindowState::Current() { return current; }
void WindowState::Set(WindowState state) { current = std::move(state); }

}  // namespace plat
