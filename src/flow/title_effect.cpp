/*
 * Swaps one randomly picked letter of the title at a time for its look-alike, and puts the
 * original back after sixteen swaps. Update does the work and WakeTime names the moment it is next
 * due; both rely on lastTime.
 */
#include "flow/title_effect.h"

#include <cmath>
#include <limits>

#include "engine/element.h"
#include "sys/clock.h"
#include "sys/random.h"

TitleEffect::TitleEffect() : moddedText(originalText) {
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const std::string alike = "4BCD3F6H1JK1MN0PQR57UVWXY2";
    for (std::size_t i = 0; i < letters.size(); ++i) leetDict[letters[i]] = alike[i];
}

void TitleEffect::Restart() {
    if (titleText) titleText->SetText(originalText);
    moddedText = originalText;
}

void TitleEffect::Awake() { Restart(); }

void TitleEffect::Update() {
    if (!isRunning) return;
    const double now = plat::Clock::Time();
    // The wait must be exceeded, not just met, which is why WakeTime asks for the next larger
    // double.
    if (!(now - static_cast<double>(lastTime) > static_cast<double>(UPDATE_TIME))) return;
    const int p = plat::Random::Range(0, titleLength);
    const auto pos = static_cast<std::size_t>(p);
    // A line break uses up no turn: lastTime stays, so the next update picks again.
    if (moddedText[pos] == '\n') return;
    // Looks up the original letter, because a swapped one such as 4 is no key of the map.
    moddedText[pos] = leetDict[originalText[pos]];
    if (titleText) titleText->SetText(moddedText);
    lastTime = static_cast<float>(now);
    ++cycleCounter;
    if (cycleCounter == 16) {
        cycleCounter = 0;
        if (titleText) titleText->SetText(originalText);
        moddedText = originalText;
    }
}

double TitleEffect::WakeTime() const {
    if (!isRunning) return std::numeric_limits<double>::infinity();
    // lastTime is a 32-bit float; the next double above lastTime + 2 is the first due frame.
    return std::nextafter(static_cast<double>(lastTime) + static_cast<double>(UPDATE_TIME),
                          std::numeric_limits<double>::infinity());
}
