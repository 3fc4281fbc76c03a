#pragma once

#include <string>

namespace plat {
class Scene;
}

// What a web page needs of the running game beyond its pixels: the words a screen reader
// speaks in place of the canvas, and where the browser's back and leaving the page may go.
// As JSON: page, paused, panel (the top panel's title), panelText (all it says), slide and
// slideText (the tutorial slide in words; -1 and empty elsewhere), focus, focusFirst (the focus
// on the screen's first stop), prompt, guessCount, lastGuess, lastLikeness, lives (-1 away
// from a game), banner (empty while hidden), backLeaves (back leaves the game from here) and
// dailyInPlay.
std::string PageReport(plat::Scene& scene);

// The browser's back button away from the root page: the game's own back (a game pauses, a
// page goes where its back icon goes) instead of the page being left.
void BrowserBack(plat::Scene& scene);
