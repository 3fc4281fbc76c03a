/*
 * Finds the cell a near miss stands for: Aims tests the board's rectangle widened by REACH, then
 * AimAt compares distances to the usable cells, group against group.
 */
#include "flow/board_aim.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/ui_button.h"
#include "engine/element.h"
#include "rules/board.h"

namespace {
// Zero inside the rectangle; a point 3 right of and 4 below its corner gives 5.
float Distance(const plat::Rect& r, plat::Vec2 p) {
    const float dx = std::max({r.x - p.x, 0.0f, p.x - (r.x + r.w)});
    const float dy = std::max({r.y - p.y, 0.0f, p.y - (r.y + r.h)});
    return std::hypot(dx, dy);
}
}  // namespace

bool BoardAim::Aims(plat::Vec2 p) const {
    const plat::Element& board = GetElement();
    if (!board.IsShown()) return false;
    const plat::Rect r = board.WorldRect();
    return p.x >= r.x - REACH && p.y >= r.y - REACH && p.x < r.x + r.w + REACH && p.y < r.y + r.h + REACH;
}

plat::Element* BoardAim::AimAt(plat::Vec2 p) const {
    if (!Aims(p)) return nullptr;
    constexpr float FAR = std::numeric_limits<float>::infinity();
    const UI_Button* nearest = nullptr;
    float best = FAR;
    float second = FAR;  // the nearest cell of any other group
    for (const UI_Button* cell : cells) {
        if (!cell->isEnabled || cell->groupID == rules::NULL_GROUPID || !cell->GetElement().IsShown()) continue;
        const float d = Distance(cell->GetElement().WorldRect(), p);
        // Cells of the leading group never count as the runner-up, or a group would compete with
        // itself.
        if (nearest && cell->groupID == nearest->groupID) {
            if (d < best) {
                best = d;
                nearest = cell;
            }
        } else if (d < best) {
            second = best;
            best = d;
            nearest = cell;
        } else if (d < second) {
            second = d;
        }
    }
    // With a single group second stays infinite and passes; distances 4 and 18 differ by 14, under
    // CLEAR, so neither wins.
    if (!nearest || second - best < CLEAR) return nullptr;
    return &nearest->GetElement();
}
