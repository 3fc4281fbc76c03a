#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/scene.h"

// Shows the wrong guesses with their likeness (the game's own list is `Guesses`); entries are
// copies of a hidden template.
class GuessUI : public plat::Component {
public:
    static inline plat::InstanceCache<GuessUI> Instance;
    static GuessUI& Get() { return Instance.Get(); }

    static inline const std::string LIKENESS = "LIKENESS: ";
    plat::Element* guessContainer = nullptr;
    plat::Element* guessTemplate = nullptr;
    // Reference units between the tops of two entries, so the list reads top to bottom.
    float entryHeight = 40.0f;
    // The layout may set the list in columns, read across, and cap its rows: then only the
    // newest entries that fit are shown.
    int columns = 1;
    float columnWidth = 0.0f;
    int rows = 0;  // 0: as many as come
    // The line after the list once a game ends: the best possible game on that board.
    plat::Element* bestGameText = nullptr;
    static inline const std::string BEST_GAME = "BEST GAME: ";

    void SetupGuessList();
    void AddToGuessList(const std::string& _guess, int _likeness);
    // Places every entry for the current columns and rows (after the layout changed them).
    void ArrangeEntries();
    // Shows the best possible game under the last entry; 0 hides it.
    void ShowBestGame(int _guesses);

private:
    void PlaceBestGame();
};
