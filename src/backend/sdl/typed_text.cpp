/*
 * Cuts a typed string at its control characters and pushes the pieces onto SDL's event queue in
 * their original order. QueueTyped scans once, giving each printable run to PushText and each
 * control it knows to PushKey, so a run is queued before the key that ended it.
 */
#include "backend/sdl/typed_text.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace plat::sdl {
namespace {

void PushKey(SDL_Keycode key, SDL_Scancode code) {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = code;
        SDL_PushEvent(&e);
    }
}

// One text event holds less than 32 bytes: longer text goes in several, each cut between
// characters, never inside one.
void PushText(std::string_view text) {
    constexpr std::size_t ROOM = sizeof(SDL_TextInputEvent::text) - 1;
    while (!text.empty()) {
        std::size_t n = std::min(text.size(), ROOM);
        while (n < text.size() && n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
        if (n == 0) n = std::min(text.size(), ROOM);  // no character starts in reach: not UTF-8
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event was zeroed and n is at most ROOM, so a zero byte still ends the text.
        std::memcpy(e.text.text, text.data(), n);
        SDL_PushEvent(&e);
        text.remove_prefix(n);
    }
}

}  // namespace

void QueueTyped(std::string_view typed) {
    std::size_t start = 0;
    // One pass beyond the end, with c as 0, flushes the last run: "ab\bc" gives "ab", Backspace,
    // "c".
    for (std::size_t i = 0; i <= typed.size(); ++i) {
        const auto c = i < typed.size() ? static_cast<unsigned char>(typed[i]) : 0;
        if (i < typed.size() && c >= 0x20 && c != 0x7F) continue;
        PushText(typed.substr(start, i - start));
        start = i + 1;
        if (c == '\b') PushKey(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
        if (c == '\r') PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
        if (c == 0x1B) PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    }
}

}  // namespace plat::sdl
