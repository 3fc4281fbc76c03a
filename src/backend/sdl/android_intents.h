#pragma once

// What the game asks of Android itself, beyond SDL: the share sheet and the task's place.
#ifdef __ANDROID__
#include <string>

namespace plat::sdl {

// Opens the system share sheet with the text; false, with why, where it could not.
bool OpenShareSheet(const std::string& text, std::string& why);
// Sends the game's task behind the launcher, running, as the back key does on a root page
// from Android 12 on; false, with why, where it could not.
bool MoveTaskToBack(std::string& why);

}  // namespace plat::sdl
#endif
