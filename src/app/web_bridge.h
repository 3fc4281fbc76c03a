#pragma once

#include <string>

namespace plat {
class Scene;
}

// What a web page needs of the running game beyond its pixels: the words a screen reader
// speaks in place of the canvas, and whether leaving the page now would lose a daily game.
// As JSON: page, paused, panel, focus, prompt, guessCount, lastGuess, lastLikeness, lives
// (-1 away from a game), banner (empty while hidden) and dailyInPlay.
std::string PageReport(plat::Scene& scene);

// The browser's back button while a daily game is in play: the game pauses instead of the
// page being left (the pause overlay's exit is where the day can be given up).
void PauseForBrowserBack(plat::Scene& scene);
