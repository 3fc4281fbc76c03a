#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/instance_cache.h"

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
    // Between the tops of two lines after a game, where an entry takes more than one line of
    // text; 0: an entry's step.
    float lineHeight = 0.0f;
    // The layout may set the list in columns, read across, and cap its rows: then only the
    // newest entries that fit are shown.
    int columns = 1;
    float columnWidth = 0.0f;
    int rows = 0;  // 0: as many as come
    // The lines after the list once a game ends: the fewest guesses sure to win on that board,
    // what a perfect player needed for its password, and what the marks beside the entries
    // mean (the guesses that could still have been the password when made).
    plat::Element* bestGameText = nullptr;
    plat::Element* perfectText = nullptr;
    plat::Element* possibleNote = nullptr;
    // Whether those lines follow the entries down, taking rows of a capped list; otherwise the
    // layout gave them places of their own.
    bool linesBelowEntries = true;
    // Their texts are the share text's (rules/daily.h), which says the same of a daily game.
    static inline const std::string POSSIBLE_MARK = "*";

    void SetupGuessList();
    void AddToGuessList(const std::string& _guess, int _likeness);
    // Places every entry for the current columns and rows (after the layout changed them).
    void ArrangeEntries();
    // Shows the fewest guesses sure to win under the last entry; 0 hides it.
    void ShowBestGame(int _guesses);
    // The game ended: the sure win and the perfect play (0: not known, no line) under the
    // entries, and the mark on each entry whose guess could still have been the password.
    void ShowGameEnd(int _sureWin, int _perfect, const std::vector<bool>& _possible);

private:
    std::vector<plat::Element*> Entries() const;
    // The lines after a game that have something to say, in order.
    std::vector<plat::Element*> EndLines() const;
};
