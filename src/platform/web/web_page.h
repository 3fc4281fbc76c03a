#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace plat {
class Scene;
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

// The day a test page takes from its address (?date=YYYY-MM-DD); empty on the shipped page.
std::string DateFromAddress();

// Copies the data folder to the browser's store after every save of the current preference
// store, and once now for whatever the launch already saved.
void StoreAfterEverySave();

// One Step of the backend per animation frame from here on. Does not return: the page keeps
// main()'s locals alive while the browser calls the frames.
[[noreturn]] void Run(sdl::Backend& backend, Scene& scene);

// The running game, for a test page's hooks; null members before Run.
struct Running {
    sdl::Backend* backend = nullptr;
    Scene* scene = nullptr;
};
const Running& Current();

}  // namespace plat::web
