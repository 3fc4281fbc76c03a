#pragma once

#include <string>

#include "core/game_events.h"
#include "core/password_generator.h"
#include "engine/component.h"
#include "engine/instance_cache.h"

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
    // A game dealt from other inputs than the game's own (the daily terminal's), as its kind.
    void GameSetup(int _diff, const PasswordGenerator::Deal& _deal, GameKind _kind);
    void GameWin();
    void GameLoss();
    plat::Sequence EndScreen(bool _hasWon);
    void OpenWebsite();
    // True from a game's win or loss until its end sequence has finished.
    bool EndSequenceRunning() const { return IsRunning(endSequence); }
    // The kind of the game in play; free play once it has ended or was left.
    GameKind KindInPlay() const { return kindInPlay; }
    // The pause overlay's exit: the game in play is left unfinished. Returns its kind.
    GameKind LeaveGame();

private:
    void Launch();
    // The last game's end: its scramble, then the score's count-up.
    plat::SequenceHandle endSequence;
    GameKind kindInPlay = GameKind::Free;
};
