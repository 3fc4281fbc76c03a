/*
 * Decides whether a guess can be judged, how near it is to the password and which dud a removal
 * takes. The letter check decodes UTF-8, so accented, Greek and Cyrillic letters pass. Likeness
 * and the length test work on bytes instead, so the two agree on positions only for one-byte
 * characters.
 */
#include "rules.h"

namespace rules {

namespace {

// Decodes one UTF-8 code point; malformed input yields U+FFFD and moves on one byte.
char32_t NextCodePoint(const std::string& s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int extra = b0 < 0x80 ? 0 : (b0 >> 5) == 0x6 ? 1 : (b0 >> 4) == 0xE ? 2 : (b0 >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload bits, and each further byte adds six. For C3 A9, 0xC3
    // & 0x1F is 3, and 3 << 6 | 0x29 gives U+00E9.
    char32_t cp = extra == 0 ? b0 : (b0 & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// Letters of the Latin, Greek and Cyrillic blocks; symbols, digits and punctuation are not.
bool IsLetter(char32_t c) {
    if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z')) return true;
    if (c == 0xAA || c == 0xB5 || c == 0xBA) return true;
    // U+00D7 and U+00F7 are the multiplication and division signs, which sit among the letters.
    if (c >= 0xC0 && c <= 0x24F) return c != 0xD7 && c != 0xF7;
    if (c >= 0x386 && c <= 0x3FF) return c != 0x387;
    if (c >= 0x400 && c <= 0x52F) return !(c >= 0x482 && c <= 0x489);
    return false;
}

}  // namespace

bool AllLetters(const std::string& text) {
    for (std::size_t i = 0; i < text.size();)
        if (!IsLetter(NextCodePoint(text, i))) return false;
    return true;
}

int Likeness(const std::string& guess, const std::string& password) {
    int likeness = 0;
    for (std::size_t i = 0; i < guess.size() && i < password.size(); ++i)
        if (guess[i] == password[i]) ++likeness;
    return likeness;
}

bool Judgeable(const std::string& guess, const std::string& password) {
    return AllLetters(guess) && !guess.empty() && !password.empty() && guess.size() <= password.size();
}

int PickDud(const std::vector<bool>& guessed, bool assist, plat::RandomSource& random) {
    if (guessed.empty()) return -1;
    const auto fresh = static_cast<int>(std::count(guessed.begin(), guessed.end(), false));
    if (!assist || fresh == 0 || fresh == static_cast<int>(guessed.size()))
        return PickDud(static_cast<int>(guessed.size()), random);
    // Draws a rank among the unguessed duds, then counts down to its index. With flags true,
    // false, true, false there are 2 fresh ones, and k = 1 gives index 3.
    int k = PickDud(fresh, random);
    for (std::size_t i = 0; i < guessed.size(); ++i)
        if (!guessed[i] && k-- == 0) return static_cast<int>(i);
    return -1;  // not reached: k < fresh
}

}  // namespace rules
