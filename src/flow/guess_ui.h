#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/scene.h"

// The list of wrong guesses with their likeness; entries are copies of a hidden template.
class GuessUI : public plat::Component {
public:
    static inline plat::InstanceCache<GuessUI> Instance;
    static GuessUI& Get() { return Instance.Get(); }

    static inline const std::string LIKENESS = "LIKENESS: ";
    plat::Element* guessContainer = nullptr;
    plat::Element* guessTemplate = nullptr;
    // Reference units between the tops of two entries, so the list reads top to bottom.
    float entryHeight = 40.0f;
    // The likeness of each listed guess, in order, and its word.
    std::vector<int> listedLikeness;
    std::vector<std::string> listedWords;
    // The line after the list once a game ends: the best possible game on that board.
    plat::Element* bestGameText = nullptr;
    static inline const std::string BEST_GAME = "BEST GAME: ";

    void SetupGuessList();
    void AddToGuessList(const std::string& _guess, int _likeness);
    // Shows the best possible game under the last entry; 0 hides it.
    void ShowBestGame(int _guesses);
};
