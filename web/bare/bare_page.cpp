// The smallest SDL2 page that draws as the game's does: a window on the canvas, SDL's software
// renderer into a surface of the canvas's pixels, put on the canvas's 2D context with
// putImageData, the game's font and one line of text on the first frame. No WebGL context is
// made, as the game makes none. web/tests/first-frame.js compares the game's first frame
// against this page's.
#include <SDL.h>
#include <SDL_ttf.h>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

SDL_Surface* surface = nullptr;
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
    // The surface's bytes are R, G, B, A with rows end to end: an ImageData over the wasm memory.
    EM_ASM(
        {
            var canvas = Module['canvas'];
            var image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, $0, $1 * $2 * 4), $1, $2);
            canvas.getContext('2d', {alpha : false}).putImageData(image, 0, 0);
            if (!Module['zbFirstFrame']) Module['zbFirstFrame'] = performance.now();
        },
        surface->pixels, surface->w, surface->h);
    emscripten_cancel_main_loop();
}

}  // namespace

// clang 16 names main(int, char**) __main_argc_argv on WebAssembly; emscripten 3.1.6 calls "main".
extern "C" int ZbBareMain() __asm__("main");
extern "C" int ZbBareMain() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1600, 900,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    int w = 0;
    int h = 0;
    emscripten_get_canvas_element_size("#canvas", &w, &h);
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    font = TTF_OpenFont("/assets/fonts/DejaVuSansMono.ttf", 32);
    if (!window || !renderer || !font || surface->pitch != w * 4) return 1;
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}
