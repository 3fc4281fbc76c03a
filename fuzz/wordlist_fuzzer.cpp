// The word list as the resource `newdict`: any text loads, and every game drawn from it is
// either playable (equal-length letter words, repeated where the list is short, the right
// count, the password among them) or has no words and says why. A walk that never ends
// shows up as a libFuzzer timeout.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "check.h"
#include "core/password_generator.h"
#include "engine/element.h"
#include "engine/scene.h"
#include "flow/difficulty_ui.h"
#include "sys/log.h"
#include "sys/random.h"
#include "sys/resources.h"

namespace {

std::string current;

struct Bounds {
    Difficulty difficulty;
    int minLength, maxLength, minCount, maxCount;
};
constexpr Bounds GAMES[] = {
    {Difficulty::Easy, 4, 5, 5, 6}, {Difficulty::Medium, 5, 6, 7, 9}, {Difficulty::Hard, 6, 7, 10, 13}};

void CheckGame(const Bounds& b) {
    PasswordGenerator::CreatePasswords(b.difficulty);
    const int length = PasswordGenerator::passwordLength;
    const auto& words = PasswordGenerator::possiblePasswords;
    Check(length >= b.minLength && length <= b.maxLength, "word length out of range");
    if (PasswordGenerator::numPasswords == 0) {
        Check(words.empty() && PasswordGenerator::passwordWord.empty(), "an empty game kept words");
        Check(PasswordGenerator::LastError().find("has no word of") != std::string::npos,
              "an empty game gave no reason");
        return;
    }
    Check(PasswordGenerator::numPasswords >= b.minCount && PasswordGenerator::numPasswords <= b.maxCount,
          "candidate count out of range");
    Check(static_cast<int>(words.size()) == PasswordGenerator::numPasswords, "candidate count differs from the list");
    bool found = false;
    for (const auto& w : words) {
        Check(static_cast<int>(w.size()) == length, "a candidate of another length");
        for (char c : w) Check(c >= 'A' && c <= 'Z', "a candidate with a non-letter");
        found = found || w == PasswordGenerator::passwordWord;
    }
    Check(found, "the password is not a candidate");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    AnswerHelp(argc, argv);
    plat::Log::SetEcho(false);
    // CreatePasswords shows the difficulty name: a scene with just that label.
    static plat::Scene scene(1600.0f, 900.0f);
    scene.MakeCurrent();
    auto& ui = scene.Root().AddComponent<DifficultyUI>();
    ui.difficultyHeader = &scene.Root().AddChild(plat::ElementKind::Text, "difficultyHeader");
    ui.difficultyValue = &scene.Root().AddChild(plat::ElementKind::Panel, "difficultyValue");
    ui.difficultyValueText = &ui.difficultyValue->AddChild(plat::ElementKind::Text, "difficultyValueText");
    plat::Resources::SetReader([](const std::string&) -> std::optional<std::string> { return current; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first 8 bytes seed the random source, the rest is the list.
    std::uint64_t seed = 0;
    const std::size_t head = size < sizeof seed ? size : sizeof seed;
    std::memcpy(&seed, data, head);
    current.assign(reinterpret_cast<const char*>(data) + head, size - head);
    plat::Random::Seed(seed);
    PasswordGenerator::ResetState();
    PasswordGenerator::Setup();
    Check(PasswordGenerator::AllWordsLength() == static_cast<int>(PasswordGenerator::AllWords().size()), "word count");
    for (int round = 0; round < 2; ++round)
        for (const Bounds& b : GAMES) CheckGame(b);
    // Lines kept past the run look like a leak to libFuzzer, which then scans for one every run.
    plat::Log::Clear();
    return 0;
}
