#pragma once

#include <string>

#include "engine/component.h"
#include "engine/instance_cache.h"
#include "engine/types.h"

// The line over every page that says this session's progress is not kept, and why (another
// window holds the data folder, there is none, or the last save failed); empty while saves
// reach the file. While a failed save leaves the file behind, it saves again every few
// seconds, and the score's mark says the score shown is not stored yet.
class SaveNotice : public plat::Component {
public:
    static inline plat::InstanceCache<SaveNotice> Instance;

    static inline const std::string PREFIX = "Progress is not saved: ";
    static inline const std::string RETRYING = "; trying again.";
    static inline const std::string SCORE_MARK = "NOT SAVED";
    // How long a failed save waits before the next try, when no change tries sooner.
    static constexpr double RETRY_SECONDS = 5.0;

    // Over the top of every page, and below the board on the game page, whose header fills
    // the top.
    plat::Rect topRect, gameRect;
    // "NOT SAVED" beside the overall score, shown while the file is behind.
    plat::Element* scoreMark = nullptr;

    void Awake() override;
    void Update() override;
    double WakeTime() const override;
    // The notice for what the store says now, empty when nothing is lost.
    static std::string Text();
    // The score's mark as it stands: SCORE_MARK while the file is behind, empty otherwise.
    static std::string ScoreMarkText();

private:
    void Show();
    double nextRetry_ = -1;  // -1: no failed save waiting
};
