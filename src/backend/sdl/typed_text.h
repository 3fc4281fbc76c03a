#pragma once

#include <string_view>

namespace plat::sdl {

// Typing that reaches the program outside SDL's own keyboard listeners (a web page's own text
// field, which a phone types into with its on-screen keyboard), queued as SDL's text and key
// events: the game meets it on the path typed keys take, in order with them. `typed` is UTF-8;
// '\b' stands for Backspace, '\r' for Return and '\x1b' for Escape, and other control
// characters are dropped.
void QueueTyped(std::string_view typed);

}  // namespace plat::sdl
