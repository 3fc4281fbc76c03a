// The reference for the game's launch time and memory: a bare SDL2 + SDL_ttf program that
// opens a window, loads the game's font, draws 250 one-glyph labels once, presents and exits.
// By default it draws as the game does without a GPU: SDL's software renderer on the window's
// own surface, no GL loaded. --accelerated asks for SDL's accelerated renderer instead, which
// without a GPU loads a software GL rasteriser: the slower floor older figures were taken on.
// --size WxH opens the window at that size (the game's own window on the same screen) instead
// of 1600x900. --frames N then runs N frames that draw nothing, each polling the events and sleeping out
// 16 ms as the game's windowed replay does: the floor of a frame that changes nothing; it
// prints the CPU those frames took. --resize WxH asks for that window size after the second
// of those frames and, once the window has it, draws the whole frame again on the new window
// surface, the labels at the size's new scale: the floor of a resize (the same new shared
// window image, its first full paint and present). --steps N gets there in N even steps, one a
// frame, as a drag does, drawn again at each.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Clears the output and draws the terminal's grid, 25 columns by 10 rows of one-character
// labels, each rendered and uploaded afresh as a bare program would; `scale` multiplies
// the labels' size and places.
void DrawGrid(SDL_Renderer* renderer, TTF_Font* face, double scale) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const char* glyphs = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ!$%^&*()-_=+[]{};:@#~,<.>/?|";
    const int count = static_cast<int>(SDL_strlen(glyphs));
    const auto at = [scale](int v) { return static_cast<int>(v * scale); };
    for (int i = 0; i < 250; ++i) {
        const char text[2] = {glyphs[i % count], '\0'};
        SDL_Surface* surface = TTF_RenderUTF8_Blended(face, text, SDL_Color{0, 255, 0, 255});
        if (!surface) continue;
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
        const SDL_Rect dst{at(24 + (i % 25) * 44), at(112 + (i / 25) * 66), surface->w, surface->h};
        SDL_RenderCopy(renderer, texture, nullptr, &dst);
        SDL_DestroyTexture(texture);
        SDL_FreeSurface(surface);
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool accelerated = false;
    long frames = 0;
    int width = 1600;
    int height = 900;
    int resizeW = 0;
    int resizeH = 0;
    int steps = 1;
    std::string font = ZB_ASSETS_DIR "/fonts/DejaVuSansMono.ttf";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::printf(
                "usage: %s [--accelerated] [--size WxH] [--frames N] [--resize WxH [--steps N]] [FONT.ttf]\n"
                "  Opens a window, draws 250 glyphs once and exits: the launch reference.\n"
                "  --accelerated  SDL's accelerated renderer (GL) instead of its software one\n"
                "  --size WxH     the window's size (1600x900)\n"
                "  --frames N     then N frames that only poll events and sleep 16 ms\n"
                "  --resize WxH   after the second of them the window takes that size and is drawn again\n"
                "  --steps N      in N steps, one a frame (a drag)\n",
                argv[0]);
            return 0;
        }
        if (arg == "--accelerated")
            accelerated = true;
        else if (arg == "--size" && i + 1 < argc && std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2 &&
                 width > 0 && height > 0)
            ++i;
        else if (arg == "--resize" && i + 1 < argc && std::sscanf(argv[i + 1], "%dx%d", &resizeW, &resizeH) == 2 &&
                 resizeW > 0 && resizeH > 0)
            ++i;
        else if (arg == "--steps" && i + 1 < argc)
            steps = std::max(1, static_cast<int>(std::strtol(argv[++i], nullptr, 10)));
        else if (arg == "--frames" && i + 1 < argc)
            frames = std::strtol(argv[++i], nullptr, 10);
        else
            font = arg;
    }
    // Without this SDL would present a software renderer's frames through a GL texture.
    if (!accelerated) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare_sdl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    const Uint32 flags = accelerated ? SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC : SDL_RENDERER_SOFTWARE;
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, flags) : nullptr;
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    TTF_Font* face = TTF_OpenFont(font.c_str(), 42);
    if (!renderer || !face) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    DrawGrid(renderer, face, 1.0);
    SDL_RenderPresent(renderer);
    const std::clock_t before = std::clock();
    for (long f = 0; f < frames; ++f) {
        if (resizeW > 0 && f >= 2 && f < 2 + steps) {
            const long step = f - 1;
            SDL_SetWindowSize(window, static_cast<int>(width + (resizeW - width) * step / steps),
                              static_cast<int>(height + (resizeH - height) * step / steps));
        }
        SDL_Event event;
        bool resized = false;
        while (SDL_PollEvent(&event))
            resized = resized || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED);
        if (resized) {
            // The software renderer follows its window onto the new surface at the next draw.
            int w = 0;
            int h = 0;
            SDL_GetRendererOutputSize(renderer, &w, &h);
            const double scale = static_cast<double>(h) / height;
            TTF_SetFontSize(face, static_cast<int>(42 * scale));
            DrawGrid(renderer, face, scale);
            SDL_RenderPresent(renderer);
        }
        SDL_Delay(16);
    }
    // The frames' own CPU, without the launch, for tools/speed.sh.
    if (frames > 0)
        std::printf("frames %ld cpu_ms %.3f\n", frames,
                    1000.0 * static_cast<double>(std::clock() - before) / CLOCKS_PER_SEC);
    TTF_CloseFont(face);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
