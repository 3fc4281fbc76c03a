#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/types.h"

namespace plat {
class Scene;
class StagedStart;
namespace sdl {
class Backend;
}
}  // namespace plat

// The game as a web page: the same backend, with the browser driving the frames.
namespace plat::web {

// The packaged assets, and the data folder that web/pre.js mounts on the browser's IndexedDB
// and reads back before main() runs.
inline constexpr const char* ASSETS_DIR = "/assets";
inline constexpr const char* DATA_DIR = "/data";

// The seed a test page takes from its address (?seed=N); the shipped page never has one.
std::optional<std::uint64_t> SeedFromAddress();
// A seed from the browser's crypto.getRandomValues, for every visit without a test seed.
std::uint64_t EntropySeed();

// The day a test page takes from its address (?date=YYYY-MM-DD); empty on the shipped page.
std::string DateFromAddress();
// The drawing the address asks for (renderer=gpu or renderer=software), empty for the page's
// own choice.
std::string RendererFromAddress();

// Copies the data folder to the browser's store after every save of the current preference
// store, and once now for whatever the launch already saved.
void StoreAfterEverySave();

// The colours the page's own notices take, so they look like the game: background, text and
// accent of the palette in use.
struct PageColours {
    Colour back;
    Colour text;
    Colour accent;
};
// Asked after every frame; the page's style changes only when the answer does.
void SetPageColours(std::function<PageColours()> source);

// What the page hears of the game and asks of it. `report` is asked after every frame that
// painted, and its text (JSON, read by web/pre.js: the words for a screen reader and whether a
// daily game is in play) goes to the page only when it changed. `back` is called when the
// browser's back button is used while the page guards a daily game.
void ReportToPage(std::function<std::string()> report, std::function<void()> back);

// The rest of `start`, one step per browser task (each after the page has had its turn, without
// waiting for an animation frame), then one Step of the backend per animation frame on the
// scene that `scene` names once the start is done. Does not return: the page keeps main()'s
// locals alive while the browser calls the steps and the frames.
[[noreturn]] void Run(sdl::Backend& backend, StagedStart& start, std::function<Scene&()> scene);

// Asks for a frame soon for what arrives outside the page's own events (an answer from the
// network): a page with nothing due runs none until something wakes it.
void WakeForFrame();

// Called when this tab comes to hold the browser's store that another tab held (web/pre.js
// has read it again): `takeOver` starts the game afresh on it and gives its new scene.
void OnStoreTakenOver(std::function<Scene&()> takeOver);

// The running game, for a test page's hooks; a null scene until the start is done.
struct Running {
    sdl::Backend* backend = nullptr;
    Scene* scene = nullptr;
};
const Running& Current();

}  // namespace plat::web
