// Linked into the test page only: what the browser tests read of a running game.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/state_dump.h"
#include "backend/sdl/backend.h"
#include "backend/sdl/viewport.h"
#include "backend/web/web_page.h"
#include "engine/element.h"
#include "engine/scene.h"
#include "sys/atomic_file.h"

namespace {
std::string answer;  // returned pointers stay valid until the next call
}

extern "C" {

// The state as JSON (DumpState), or "null" before the game runs.
EMSCRIPTEN_KEEPALIVE const char* zb_test_state() {
    const plat::web::Running& run = plat::web::Current();
    answer = run.scene ? DumpState(*run.scene).dump() : "null";
    return answer.c_str();
}

// The rectangle of a shown element in CSS pixels from the canvas's top-left corner, as
// {"x","y","w","h"}; "null" when there is no such element or it is hidden.
EMSCRIPTEN_KEEPALIVE const char* zb_test_element(const char* name) {
    const plat::web::Running& run = plat::web::Current();
    const plat::Element* e = run.scene ? run.scene->FindByName(name) : nullptr;
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    const int pixelWidth = run.backend ? run.backend->OutputWidth() : 0;
    const int pixelHeight = run.backend ? run.backend->OutputHeight() : 0;
    if (!e || !e->IsShown() || pixelWidth <= 0 || pixelHeight <= 0) return "null";
    const plat::sdl::Viewport view = plat::sdl::Viewport::Fit(pixelWidth, pixelHeight, run.scene->ReferenceWidth(),
                                                              run.scene->ReferenceHeight(), run.backend->Insets());
    const plat::Rect r = e->WorldRect();
    const plat::Vec2 a = view.ToPixels({r.x, r.y});
    const plat::Vec2 b = view.ToPixels({r.x + r.w, r.y + r.h});
    const double sx = cssWidth / pixelWidth;
    const double sy = cssHeight / pixelHeight;
    answer = nlohmann::json{{"x", a.x * sx}, {"y", a.y * sy}, {"w", (b.x - a.x) * sx}, {"h", (b.y - a.y) * sy}}.dump();
    return answer.c_str();
}

// What a finger at (x, y), in CSS pixels from the canvas's top-left corner, would press: the
// element's name, "" where nothing takes it. Asked of the scene's own hit test, pressing nothing.
EMSCRIPTEN_KEEPALIVE const char* zb_test_touch_at(double x, double y) {
    const plat::web::Running& run = plat::web::Current();
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    const int pixelWidth = run.backend ? run.backend->OutputWidth() : 0;
    const int pixelHeight = run.backend ? run.backend->OutputHeight() : 0;
    answer.clear();
    if (!run.scene || pixelWidth <= 0 || pixelHeight <= 0 || cssWidth <= 0.0 || cssHeight <= 0.0) return "";
    const plat::sdl::Viewport view = plat::sdl::Viewport::Fit(pixelWidth, pixelHeight, run.scene->ReferenceWidth(),
                                                              run.scene->ReferenceHeight(), run.backend->Insets());
    const plat::Vec2 p = view.ToReference(
        {static_cast<float>(x * pixelWidth / cssWidth), static_cast<float>(y * pixelHeight / cssHeight)});
    if (const plat::Element* e = run.scene->TouchTargetAt(p)) answer = e->Name();
    return answer.c_str();
}

// The names of the screen's targets as they stand (the keyboard's stops), as a JSON array.
EMSCRIPTEN_KEEPALIVE const char* zb_test_targets() {
    const plat::web::Running& run = plat::web::Current();
    nlohmann::json names = nlohmann::json::array();
    if (run.scene)
        for (const plat::Element* e : run.scene->Focus().Stops()) names.push_back(e->Name());
    answer = names.dump();
    return answer.c_str();
}

// Makes every save of the data folder fail (1) as a full disk would, or work again (0).
EMSCRIPTEN_KEEPALIVE void zb_test_fail_saves(int fail) {
    if (fail)
        plat::SetSaveStepHook([](std::string_view step, const std::filesystem::path&) { return step != "write"; });
    else
        plat::SetSaveStepHook(nullptr);
}
}
