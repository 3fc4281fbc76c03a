// Typing from outside SDL's keyboard listeners (a web page's own text field) comes out of SDL's
// queue as the text and key events typed keys make.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "backend/sdl/typed_text.h"

namespace {

// What the queue holds, in order: a text event as its text, a key as "<name down>"/"<name up>".
std::vector<std::string> Drain() {
    std::vector<std::string> out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_TEXTINPUT) out.emplace_back(e.text.text);
        if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP)
            out.push_back("<" + std::string(SDL_GetKeyName(e.key.keysym.sym)) +
                          (e.type == SDL_KEYDOWN ? " down>" : " up>"));
    }
    return out;
}

class Typed : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        Drain();
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
};

}  // namespace

TEST_F(Typed, TextAndTheEditingKeysComeInTheOrderTyped) {
    const struct {
        std::string typed;
        std::vector<std::string> events;
    } cases[] = {
        {"AB", {"AB"}},
        {"AB\bC", {"AB", "<Backspace down>", "<Backspace up>", "C"}},
        {"\b\bX\r",
         {"<Backspace down>", "<Backspace up>", "<Backspace down>", "<Backspace up>", "X", "<Return down>",
          "<Return up>"}},
        {"\x1b", {"<Escape down>", "<Escape up>"}},
        // Other control characters are nobody's key: dropped, the text around them kept.
        {"A\tB\nC\x7f", {"A", "B", "C"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        plat::sdl::QueueTyped(c.typed);
        EXPECT_EQ(Drain(), c.events) << "typed: " << c.typed;
    }
}

// A paste longer than one text event holds arrives whole, each event cut between characters.
TEST_F(Typed, LongTextIsSplitBetweenCharacters) {
    std::string typed;
    for (int i = 0; i < 20; ++i) typed += "\xC3\xA9z";  // "éz": two-byte characters at odd places
    plat::sdl::QueueTyped(typed);
    const std::vector<std::string> events = Drain();
    ASSERT_GT(events.size(), 1u);
    std::string joined;
    for (const std::string& text : events) {
        EXPECT_LT(text.size(), sizeof(SDL_TextInputEvent::text));
        EXPECT_NE(static_cast<unsigned char>(text.back()), 0xC3u) << "a character cut in two";
        joined += text;
    }
    EXPECT_EQ(joined, typed);
}
