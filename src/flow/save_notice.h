#pragma once

#include <string>

#include "engine/component.h"
#include "engine/instance_cache.h"
#include "engine/types.h"

// The line over every page that says this session's progress is not kept, and why (another
// window holds the data folder, or there is none); empty while saves reach the file.
class SaveNotice : public plat::Component {
public:
    static inline plat::InstanceCache<SaveNotice> Instance;

    static inline const std::string PREFIX = "Progress is not saved: ";

    // Over the top of every page, and below the board on the game page, whose header fills
    // the top.
    plat::Rect topRect, gameRect;

    void Awake() override;
    void Update() override;
    // The notice for what the store says now, empty when nothing is lost.
    static std::string Text();
};
