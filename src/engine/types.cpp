/*
 * Turns a float colour component into a byte: 0.5 gives 127.5, rounded to 128.
 */
#include "engine/types.h"

#include <algorithm>
#include <cmath>

namespace plat {

std::uint8_t ToByte(float component) {
    const float clamped = std::clamp(component, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::lround(clamped * 255.0f));
}

}  // namespace plat
