#pragma once

#include <array>
#include <string_view>

// What each tutorial slide shows, in words: the slides are pictures, and a screen reader
// reads these instead (the web page's live region, the state dump).
inline constexpr std::array<std::string_view, 6> TUTORIAL_WORDS{
    "HACK THE TERMINAL. The password is one of the words hidden on the board. Find it before you run out "
    "of attempts. Right word: TERMINAL ACCESSED. No attempts left: TERMINAL LOCKED.",
    "THE BOARD. Each row starts with its address, then symbols with words among them, such as STONE. "
    "Words hide among the symbols. Tap a word to guess that it is the password.",
    "LIKENESS. A wrong guess shows its LIKENESS: how many letters match the password in the same place. "
    "With the password STONE, the guess STORE has likeness 4 and CRANE likeness 2. The password shares "
    "exactly that many places with each guess: rule out words that don't.",
    "ATTEMPTS. You start with 3 attempts. Each wrong guess costs one. You can hold at most 4. Bonus pairs "
    "can give attempts back. When none are left: TERMINAL LOCKED.",
    "BONUS PAIRS. Any two symbols side by side may hide a bonus: move over them, a pair lights up; tap the "
    "pair. It does one of two things: plus 1 restores an attempt, or it removes a dud word.",
    "DIFFICULTY. EASY: words of 4 to 5 letters, 5 to 6 words, password plus 80. MEDIUM: 5 to 6 letters, 7 "
    "to 9 words, plus 160. HARD: 6 to 7 letters, 10 to 13 words, plus 240. Every guess scores 2 times "
    "likeness plus 2, and harder games score more. Every game adds to your overall score.",
};
