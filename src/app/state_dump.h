#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace plat {
class Scene;
}

// What a test or a bug report needs to see of a running game, as JSON.
nlohmann::json DumpState(plat::Scene& scene);
bool WriteState(plat::Scene& scene, const std::string& file);
