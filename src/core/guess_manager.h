#pragma once

#include <string>

// Judges a guess: likeness against the password, a win or a life lost.
class GuessManager {
public:
    static void SubmitGuess(int _groupID);
    static int CalculateLikeness(const std::string& _guess);
    // Whether every character of the text is a letter (an empty text has none that is not).
    static bool AllLetters(const std::string& _text);

private:
    static void CorrectGuess(const std::string& _guess);
    static void IncorrectGuess(const std::string& _guess, int _likeness);
};
