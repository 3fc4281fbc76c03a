#pragma once

#include "app/game_config.h"

namespace plat {
class Scene;
}

// The scene description: every page, panel, label and cell, and the bindings of
// buttons to operations. Pages start hidden; the launch shows the first one.
constexpr float REFERENCE_WIDTH = 1600.0f;
constexpr float REFERENCE_HEIGHT = 900.0f;

void BuildScene(plat::Scene& scene, const GameConfig& config);
