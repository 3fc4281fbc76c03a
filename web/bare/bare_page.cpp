// The smallest SDL2 page built like the game's: a window on the canvas, SDL's renderer, the
// game's font and one line of text drawn on the first frame. web/tests/first-frame.js compares
// the game's first frame against this page's.
#include <SDL.h>
#include <SDL_ttf.h>
#include <emscripten.h>

namespace {

SDL_Renderer* renderer = nullptr;
TTF_Font* font = nullptr;

void Frame() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    SDL_SetRenderDrawColor(renderer, 40, 40, 40, 255);
    SDL_RenderClear(renderer);
    if (SDL_Surface* text = TTF_RenderUTF8_Blended(font, "0x1D8A 09:{2:#$/2}", {255, 80, 80, 255})) {
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, text);
        const SDL_Rect dst{20, 20, text->w, text->h};
        SDL_RenderCopy(renderer, texture, nullptr, &dst);
        SDL_DestroyTexture(texture);
        SDL_FreeSurface(text);
    }
    SDL_RenderPresent(renderer);
    EM_ASM({
        if (!Module['zbFirstFrame']) Module['zbFirstFrame'] = performance.now();
    });
    emscripten_cancel_main_loop();
}

}  // namespace

// clang 16 names main(int, char**) __main_argc_argv on WebAssembly; emscripten 3.1.6 calls "main".
extern "C" int ZbBareMain() __asm__("main");
extern "C" int ZbBareMain() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1600, 900,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    font = TTF_OpenFont("/assets/fonts/DejaVuSansMono.ttf", 32);
    if (!window || !renderer || !font) return 1;
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}
