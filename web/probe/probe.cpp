// Smallest program that proves the web toolchain: SDL2 window + renderer on
// a canvas, SDL2_ttf text from a packaged font, SDL2_image PNG loading, touch
// input, all driven by the browser's frame callback.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <emscripten.h>

#include <cstdio>
#include <string>

namespace {

constexpr const char* kFontPath = "/assets/DejaVuSansMono.ttf";
constexpr const char* kImagePath = "/assets/probe.png";

struct App {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  TTF_Font* font = nullptr;
  int fontPx = 0;
  SDL_Texture* image = nullptr;
  int imageW = 0;
  int imageH = 0;
  int frames = 0;
  int fingerDowns = 0;
  int mouseDowns = 0;
  int lastTextW = 0;
  bool failed = false;
};

App app;

// The test harness reads this object instead of guessing from pixels.
void publishState(const char* status) {
  int outW = 0;
  int outH = 0;
  SDL_GetRendererOutputSize(app.renderer, &outW, &outH);
  // clang-format off
  EM_ASM({
    window.probe = {
      status: UTF8ToString($0), frames: $1, outW: $2, outH: $3,
      imageW: $4, imageH: $5, textW: $6, fingerDowns: $7, mouseDowns: $8
    };
  }, status, app.frames, outW, outH, app.imageW, app.imageH, app.lastTextW,
     app.fingerDowns, app.mouseDowns);
  // clang-format on
}

void fail(const char* what, const char* detail) {
  std::fprintf(stderr, "probe: %s: %s\n", what, detail);
  EM_ASM({ window.probe = { status: 'error', error: UTF8ToString($0) + ': ' + UTF8ToString($1) }; }, what, detail);
  app.failed = true;
  emscripten_cancel_main_loop();
}

// Font size follows the drawable height so text stays readable at any DPR.
void ensureFont(int outH) {
  int want = outH / 14;
  if (want < 12) want = 12;
  if (app.font != nullptr && want == app.fontPx) return;
  if (app.font != nullptr) TTF_CloseFont(app.font);
  app.font = TTF_OpenFont(kFontPath, want);
  app.fontPx = want;
  if (app.font == nullptr) fail("TTF_OpenFont", TTF_GetError());
}

int drawText(const std::string& text, int x, int y, SDL_Color color) {
  SDL_Surface* surf = TTF_RenderUTF8_Blended(app.font, text.c_str(), color);
  if (surf == nullptr) {
    fail("TTF_RenderUTF8_Blended", TTF_GetError());
    return 0;
  }
  SDL_Texture* tex = SDL_CreateTextureFromSurface(app.renderer, surf);
  SDL_Rect dst{x, y, surf->w, surf->h};
  SDL_RenderCopy(app.renderer, tex, nullptr, &dst);
  int h = surf->h;
  app.lastTextW = surf->w;
  SDL_DestroyTexture(tex);
  SDL_FreeSurface(surf);
  return h;
}

void frame() {
  if (app.failed) return;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    if (ev.type == SDL_FINGERDOWN) ++app.fingerDowns;
    if (ev.type == SDL_MOUSEBUTTONDOWN) ++app.mouseDowns;
  }

  int outW = 0;
  int outH = 0;
  SDL_GetRendererOutputSize(app.renderer, &outW, &outH);
  ensureFont(outH);
  if (app.font == nullptr) return;

  SDL_SetRenderDrawColor(app.renderer, 8, 20, 12, 255);
  SDL_RenderClear(app.renderer);

  const SDL_Color green{51, 255, 102, 255};
  const SDL_Color amber{255, 176, 0, 255};
  int margin = outH / 20;
  int y = margin;
  y += drawText("ZORBATIN web probe", margin, y, green);
  y += drawText("SDL2 + SDL2_ttf + SDL2_image", margin, y, green);
  y += drawText("drawable " + std::to_string(outW) + "x" + std::to_string(outH), margin, y, amber);
  y += drawText("taps " + std::to_string(app.fingerDowns) + "  clicks " +
                    std::to_string(app.mouseDowns),
                margin, y, amber);

  // The PNG goes in the bottom-right corner, scaled to a quarter of the height.
  int side = outH / 4;
  SDL_Rect dst{outW - side - margin, outH - side - margin, side, side};
  SDL_RenderCopy(app.renderer, app.image, nullptr, &dst);

  if (app.failed) return;
  SDL_RenderPresent(app.renderer);
  ++app.frames;
  publishState("ok");
}

}  // namespace

int main() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    fail("SDL_Init", SDL_GetError());
    return 1;
  }
  if (TTF_Init() != 0) {
    fail("TTF_Init", TTF_GetError());
    return 1;
  }
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
    fail("IMG_Init", IMG_GetError());
    return 1;
  }
  // RESIZABLE + ALLOW_HIGHDPI: SDL then sizes the canvas from its CSS box
  // times devicePixelRatio, so text is sharp on phones.
  app.window = SDL_CreateWindow("probe", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640,
                                360, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (app.window == nullptr) {
    fail("SDL_CreateWindow", SDL_GetError());
    return 1;
  }
  app.renderer = SDL_CreateRenderer(app.window, -1, SDL_RENDERER_ACCELERATED);
  if (app.renderer == nullptr) {
    fail("SDL_CreateRenderer", SDL_GetError());
    return 1;
  }
  SDL_Surface* png = IMG_Load(kImagePath);
  if (png == nullptr) {
    fail("IMG_Load", IMG_GetError());
    return 1;
  }
  app.imageW = png->w;
  app.imageH = png->h;
  app.image = SDL_CreateTextureFromSurface(app.renderer, png);
  SDL_FreeSurface(png);

  SDL_RendererInfo info{};
  SDL_GetRendererInfo(app.renderer, &info);
  std::printf("probe: renderer %s, image %dx%d\n", info.name, app.imageW, app.imageH);

  // 0 fps = use requestAnimationFrame; simulate_infinite_loop=1 keeps main's
  // stack from unwinding into a return.
  emscripten_set_main_loop(frame, 0, 1);
  return 0;
}
