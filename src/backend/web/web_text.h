#pragma once

namespace plat {
class Scene;
}

namespace plat::web {

// The page's own text field (web/pre.js) follows the game's: it holds the browser's focus while
// a field of the game edits, so a phone shows its keyboard, and gives the focus back to the
// game's canvas when the edit ends. What is typed there comes back as typed text and keys
// (sdl::QueueTyped). Called after every frame.
void FollowTextField(const Scene& scene);

}  // namespace plat::web
