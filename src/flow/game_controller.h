#pragma once

#include <string>

#include "core/password_generator.h"
#include "engine/component.h"
#include "engine/scene.h"

// The spine of the app: the launch, a game's set-up and its end.
class GameController : public plat::Component {
public:
    static inline plat::InstanceCache<GameController> Instance;
    static GameController& Get() { return Instance.Get(); }

    bool isFirstTime = true;
    // The maker's web page, from configuration.
    std::string websiteURL;

    void Awake() override;
    void GameSetup(int _diff);
    // A game dealt from other inputs than the game's own (the daily terminal's).
    void GameSetup(int _diff, const PasswordGenerator::Deal& _deal);
    void GameWin();
    void GameLoss();
    plat::Sequence EndScreen(bool _hasWon);
    void OpenWebsite();
    // True from a game's win or loss until its end sequence has finished.
    bool EndSequenceRunning() const { return IsRunning(endSequence); }

private:
    void Launch();
    // The last game's end: its scramble, then the score's count-up.
    plat::SequenceHandle endSequence;
};
