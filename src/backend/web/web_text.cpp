#include "backend/web/web_text.h"

#include <emscripten.h>

#include <cstdint>
#include <string>

#include "backend/sdl/typed_text.h"
#include "backend/web/web_page.h"
#include "engine/scene.h"

namespace {

// clang-format off
// on: 0 the edit ended, 1 it began, 2 it asks again (the phone's keyboard may have been put away).
EM_JS(void, ZbShowTextField, (int on), { if (Module['zbTextField']) Module['zbTextField'](on); });
// What the page's field has gathered since it last called ZbPageTyped: its length in bytes,
// then the copy into the given buffer, which empties the page's.
EM_JS(int, ZbTypedLength, (), { return lengthBytesUTF8(Module["zbTyped"] || ""); });
EM_JS(void, ZbTypedTake, (char* out, int size), {
    stringToUTF8(Module["zbTyped"] || "", out, size);
    Module["zbTyped"] = "";
});
// clang-format on

bool fieldShown = false;
std::uint64_t fieldAsks = 0;

}  // namespace

namespace plat::web {

void FollowTextField(const Scene& scene) {
    const bool again = fieldShown && scene.WantsText() && scene.TextAsks() != fieldAsks;
    fieldAsks = scene.TextAsks();
    if (scene.WantsText() == fieldShown && !again) return;
    fieldShown = scene.WantsText();
    ZbShowTextField(again ? 2 : fieldShown ? 1 : 0);
}

}  // namespace plat::web

// web/pre.js: the page's field took text or a key.
extern "C" EMSCRIPTEN_KEEPALIVE void ZbPageTyped() {
    std::string typed(static_cast<std::size_t>(ZbTypedLength()) + 1, '\0');
    ZbTypedTake(typed.data(), static_cast<int>(typed.size()));
    typed.pop_back();
    plat::sdl::QueueTyped(typed);
    plat::web::WakeForFrame();
}
