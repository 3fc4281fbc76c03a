// Bad word lists fed to the generator through the resource reader: each must end in a
// clear error or in a playable draw, never in a hang or a crash.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include "app/state_dump.h"
#include "core/group_manager.h"
#include "core/password_generator.h"
#include "core/terminal_creator.h"
#include "core/ui_button.h"
#include "engine/element.h"
#include "engine/scene.h"
#include "flow/difficulty_ui.h"
#include "flow/game_controller.h"
#include "support/session.h"
#include "sys/log.h"
#include "sys/random.h"
#include "sys/resources.h"

namespace {

using plat::ElementKind;
using namespace std::string_literals;

constexpr Difficulty ALL[] = {Difficulty::Easy, Difficulty::Medium, Difficulty::Hard};

struct Bounds {
    int minLength, maxLength, minCount, maxCount;
};
Bounds BoundsOf(Difficulty d) {
    switch (d) {
        case Difficulty::Easy:
            return {4, 5, 5, 6};
        case Difficulty::Medium:
            return {5, 6, 7, 9};
        case Difficulty::Hard:
            break;
    }
    return {6, 7, 10, 13};
}

bool OnlyLettersAtoZ(const std::string& w) {
    return std::all_of(w.begin(), w.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

bool LogHas(const std::string& part) {
    const auto& lines = plat::Log::Lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// Letters-only words of the given length, all different: "AAAA", "AAAB", ...
std::string Word(int index, int length) {
    std::string w(static_cast<std::size_t>(length), 'a');
    for (int i = length - 1; i >= 0 && index > 0; --i, index /= 26)
        w[static_cast<std::size_t>(i)] = static_cast<char>('a' + index % 26);
    return w;
}

class WordListFaults : public ::testing::Test {
protected:
    void SetUp() override {
        // CreatePasswords shows the difficulty name, so the scene needs its label.
        scene_.MakeCurrent();
        auto& ui = scene_.Root().AddComponent<DifficultyUI>();
        ui.difficultyHeader = &scene_.Root().AddChild(ElementKind::Text, "difficultyHeader");
        ui.difficultyValue = &scene_.Root().AddChild(ElementKind::Panel, "difficultyValue");
        ui.difficultyValueText = &ui.difficultyValue->AddChild(ElementKind::Text, "difficultyValueText");
        PasswordGenerator::ResetState();
        plat::Log::Clear();
        plat::Random::Seed(7);
    }
    void TearDown() override {
        plat::Resources::SetReader(nullptr);
        PasswordGenerator::ResetState();
        plat::Random::Install(nullptr);
    }

    static void Serve(std::optional<std::string> text) {
        plat::Resources::SetReader([text = std::move(text)](const std::string& path) -> std::optional<std::string> {
            if (!path.ends_with(PasswordGenerator::FILE_PATH)) return std::nullopt;
            return text;
        });
    }

    // A draw the player can finish: the right count of equal-length words the guess
    // check accepts (a short list repeats them), and the password among them.
    static void ExpectPlayable(Difficulty d) {
        const Bounds b = BoundsOf(d);
        const auto& words = PasswordGenerator::possiblePasswords;
        ASSERT_GE(PasswordGenerator::passwordLength, b.minLength);
        ASSERT_LE(PasswordGenerator::passwordLength, b.maxLength);
        ASSERT_GE(PasswordGenerator::numPasswords, b.minCount);
        ASSERT_LE(PasswordGenerator::numPasswords, b.maxCount);
        ASSERT_EQ(static_cast<int>(words.size()), PasswordGenerator::numPasswords);
        for (const auto& w : words) {
            EXPECT_EQ(static_cast<int>(w.size()), PasswordGenerator::passwordLength) << w;
            EXPECT_TRUE(OnlyLettersAtoZ(w)) << "unplayable candidate '" << w << "'";
        }
        EXPECT_NE(std::find(words.begin(), words.end(), PasswordGenerator::passwordWord), words.end());
    }

    // No draw, and the error names the word list and the lengths it lacks.
    static void ExpectNoCandidates(Difficulty d) {
        EXPECT_EQ(PasswordGenerator::numPasswords, 0);
        EXPECT_TRUE(PasswordGenerator::possiblePasswords.empty());
        EXPECT_TRUE(PasswordGenerator::passwordWord.empty());
        const Bounds b = BoundsOf(d);
        const std::string expected = "word list 'newdict' has no word of " + std::to_string(b.minLength) + " or " +
                                     std::to_string(b.maxLength) + " letters";
        EXPECT_NE(PasswordGenerator::LastError().find(expected), std::string::npos) << PasswordGenerator::LastError();
        EXPECT_TRUE(LogHas(expected));
    }

    plat::Scene scene_{1600.0f, 900.0f};
};

// The whole game on a word list of its own; the other resources are the shipped ones.
class WordListGame : public ::testing::Test, protected Session {
protected:
    void SetUp() override { StorePrefs(SETTLED); }
    void TearDown() override { plat::Resources::SetReader(nullptr); }
    static void ServeWords(std::string text) {
        plat::Resources::SetReader([text = std::move(text)](const std::string& path) -> std::optional<std::string> {
            if (path.ends_with(PasswordGenerator::FILE_PATH)) return text;
            std::ifstream in(path, std::ios::binary);
            if (!in) return std::nullopt;
            return std::string(std::istreambuf_iterator<char>(in), {});
        });
    }
};

// A list larger than any packaged file (a sparse 65 MiB file here) is named as too large, not
// as missing, and read no further than the limit.
TEST_F(WordListFaults, AListTooLargeIsNamedSo) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("zb-huge-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    std::filesystem::resize_file(
        (std::ofstream(root / PasswordGenerator::FILE_PATH), root / PasswordGenerator::FILE_PATH),
        plat::Resources::MAX_BYTES + 1);
    const std::string before = plat::Resources::Root();
    plat::Resources::SetRoot(root.string());
    PasswordGenerator::Setup();
    plat::Resources::SetRoot(before);
    std::filesystem::remove_all(root);
    EXPECT_NE(PasswordGenerator::LastError().find("larger than 64 MiB"), std::string::npos)
        << PasswordGenerator::LastError();
    EXPECT_TRUE(LogHas("Resource 'newdict' could not be read: larger than 64 MiB"));
    EXPECT_FALSE(LogHas("Missing resource"));
    EXPECT_EQ(PasswordGenerator::AllWordsLength(), 0);
}

TEST_F(WordListFaults, MissingListIsReportedAndGivesEmptyBoards) {
    Serve(std::nullopt);
    PasswordGenerator::Setup();
    EXPECT_NE(PasswordGenerator::LastError().find("could not be loaded"), std::string::npos);
    EXPECT_TRUE(LogHas("Missing resource 'newdict'"));
    EXPECT_EQ(PasswordGenerator::AllWordsLength(), 0);
    for (Difficulty d : ALL) {
        PasswordGenerator::CreatePasswords(d);
        ExpectNoCandidates(d);
    }
}

// Lists with no usable word at all: every draw ends its walk with an error.
TEST_F(WordListFaults, ListsWithoutUsableWordsGiveEmptyBoards) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"blank lines", "\n\n \r\n\t\n"},
        {"too short", "a\nab\ncat\nDOG\n"},
        {"too long", "abcdefgh\nabcdefghijklmnop\n"},
        {"non-letters", "ab1d\nwo-rd\n12345\nsix 66\nab\tcd\nse7en77\ncafe\xc3\xa9\nz\xd0\xb4z\n"},
        {"nul bytes", "abc\0\nab\0cd\n\0\0\0\0\0\n"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PasswordGenerator::ResetState();
        plat::Log::Clear();
        Serve(c.text);
        for (Difficulty d : ALL) {
            PasswordGenerator::CreatePasswords(d);
            ExpectNoCandidates(d);
        }
    }
}

// Lists that lack some lengths or hold few words of them: a difficulty deals whenever one of
// its lengths has a playable word, repeating words to the drawn count, and only a difficulty
// with none says so.
TEST_F(WordListFaults, ShortListsDealWithRepeatedWords) {
    auto words = [](int first, int count, int length) {
        std::string text;
        for (int i = first; i < first + count; ++i) text += Word(i, length) + "\n";
        return text;
    };
    const struct {
        const char* name;
        std::string text;
        int easy, medium, hard;  // the one length each may draw; 0: any, -1: none
        int distinct;            // most different candidates in a game; 0: no limit
    } cases[] = {
        {"one of each length", words(0, 1, 4) + words(0, 1, 5) + words(0, 1, 6) + words(0, 1, 7), 0, 0, 0, 1},
        {"one of 5 letters", words(0, 1, 5), 5, 5, -1, 1},
        {"four of 6, two of 7", words(0, 4, 6) + words(0, 2, 7), -1, 6, 0, 4},
        {"only 4 and 5 letters", words(0, 20, 4) + words(0, 20, 5), 0, 5, -1, 0},
        {"few of 4", words(0, 4, 4) + words(0, 20, 5) + words(0, 20, 6) + words(0, 20, 7), 0, 0, 0, 0},
        {"repeated lines", words(0, 2, 4) + words(0, 2, 4) + words(0, 2, 4), 4, -1, -1, 2},
        {"only 7 letters", words(0, 30, 7), -1, -1, 7, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PasswordGenerator::ResetState();
        plat::Log::Clear();
        Serve(c.text);
        for (int game = 0; game < 20; ++game)
            for (Difficulty d : ALL) {
                SCOPED_TRACE(static_cast<int>(d));
                const int want = d == Difficulty::Easy ? c.easy : d == Difficulty::Medium ? c.medium : c.hard;
                PasswordGenerator::CreatePasswords(d);
                if (want < 0) {
                    ExpectNoCandidates(d);
                    continue;
                }
                ExpectPlayable(d);
                if (want > 0) {
                    ASSERT_EQ(PasswordGenerator::passwordLength, want);
                }
                const auto& w = PasswordGenerator::possiblePasswords;
                if (c.distinct > 0) {
                    ASSERT_LE(std::set<std::string>(w.begin(), w.end()).size(), static_cast<std::size_t>(c.distinct));
                }
            }
    }
}

// Entries with digits, punctuation, inner blanks or non-ASCII bytes could never be
// guessed or laid out one character a cell: they are reported and never chosen.
TEST_F(WordListFaults, WordsWithNonLettersAreNeverCandidates) {
    std::string text;
    const char* bad[] = {"ab1d",   "o'er",   "wo rd", "x-ray", "caf\xc3\xa9", "\xce\xb1\xce\xb2\xce\xb3",
                         "se7en",  "tab\tz", "12345", "a_b_c", "hello!",      "ab\xff\x63\x64",
                         "sev.en7"};
    for (int i = 0; i < 40; ++i) {
        for (int len = 4; len <= 7; ++len) text += Word(i, len) + "\n";
        text += std::string(bad[i % std::size(bad)]) + "\n";
    }
    Serve(text);
    PasswordGenerator::Setup();
    EXPECT_NE(PasswordGenerator::LastError().find("other than letters"), std::string::npos)
        << PasswordGenerator::LastError();
    EXPECT_TRUE(LogHas("other than letters"));
    for (int game = 0; game < 30; ++game)
        for (Difficulty d : ALL) {
            PasswordGenerator::CreatePasswords(d);
            ExpectPlayable(d);
        }
}

TEST_F(WordListFaults, CarriageReturnsGiveTheSameWordsAsLineFeeds) {
    std::string lf, crlf;
    for (int i = 0; i < 30; ++i)
        for (int len = 4; len <= 7; ++len) {
            lf += Word(i, len) + "\n";
            crlf += Word(i, len) + (i % 2 ? " \r\n" : "\r\n");
        }
    Serve(lf);
    PasswordGenerator::Setup();
    const auto expected = PasswordGenerator::AllWords();

    PasswordGenerator::ResetState();
    plat::Random::Seed(7);
    Serve(crlf);
    PasswordGenerator::Setup();
    EXPECT_EQ(PasswordGenerator::AllWords(), expected);
    EXPECT_TRUE(PasswordGenerator::LastError().empty()) << PasswordGenerator::LastError();
    for (Difficulty d : ALL) {
        PasswordGenerator::CreatePasswords(d);
        ExpectPlayable(d);
    }
}

// The list is kept once: the shipped order is the file's, and the launch's order is the one a
// shuffle of the words themselves draws from the same seed (boards replay as before).
TEST_F(WordListFaults, TheLaunchOrderIsTheSeededShuffleOfTheFile) {
    std::string text;
    std::vector<std::string> file;
    for (int i = 0; i < 500; ++i) {
        file.push_back(Word(i, 4 + i % 4));
        text += file.back() + "\n";
    }
    file.emplace_back();  // the trailing line feed's empty entry
    plat::Random::Seed(11);
    Serve(text);
    PasswordGenerator::Setup();
    EXPECT_EQ(PasswordGenerator::ShippedWords(), file);
    std::vector<std::string> shuffled = file;
    plat::Random::Seed(11);
    rules::Shuffle(shuffled, plat::Random::Source());
    EXPECT_EQ(PasswordGenerator::AllWords(), shuffled);
}

// A launch only draws the order; the words are read when the first game needs them, and the
// game's random source is where a whole reading at launch would leave it.
TEST_F(WordListFaults, TheLaunchDrawsTheOrderAndTheFirstGameReadsTheWords) {
    std::string text;
    for (int i = 0; i < 300; ++i) text += Word(i, 4 + i % 4) + (i % 50 ? "\n" : "1\n");
    Serve(text);
    plat::Random::Seed(5);
    PasswordGenerator::Setup();
    const std::vector<std::string> whole = PasswordGenerator::AllWords();
    const int afterWhole = plat::Random::Range(0, 1 << 30);

    PasswordGenerator::ResetState();
    plat::Log::Clear();
    plat::Random::Seed(5);
    PasswordGenerator::DrawLaunchOrder();
    EXPECT_TRUE(PasswordGenerator::AllWords().empty());
    EXPECT_FALSE(LogHas("other than letters"));  // nothing is read yet
    EXPECT_EQ(plat::Random::Range(0, 1 << 30), afterWhole);
    PasswordGenerator::DrawLaunchOrder();  // once only
    PasswordGenerator::CreatePasswords(Difficulty::Easy);
    EXPECT_EQ(PasswordGenerator::AllWords(), whole);
    EXPECT_TRUE(LogHas("other than letters"));
    ExpectPlayable(Difficulty::Easy);
}

// 200,000 entries, none of 7 letters: every draw plays, and hard ones take 6 letters.
TEST_F(WordListFaults, VeryLargeListPlaysTheLengthsItHas) {
    std::string text;
    constexpr int COUNT = 200000;
    text.reserve(COUNT * 7);
    for (int i = 0; i < COUNT; ++i) text += Word(i, 4 + i % 3) + "\n";
    Serve(text);
    PasswordGenerator::Setup();
    EXPECT_EQ(PasswordGenerator::AllWordsLength(), COUNT + 1);  // the trailing line feed's empty entry
    for (int game = 0; game < 12; ++game)
        for (Difficulty d : ALL) {
            PasswordGenerator::CreatePasswords(d);
            ExpectPlayable(d);
            if (d == Difficulty::Hard) {
                EXPECT_EQ(PasswordGenerator::passwordLength, 6);
            }
        }
}

// A list no game can be dealt from: the free-play page stays up and says why, then a
// difficulty the list can fill plays.
TEST_F(WordListGame, UnfillableDifficultyStaysOnFreePlayWithAMessage) {
    std::string text;
    for (int i = 0; i < 20; ++i) text += Word(i, 4) + "\n";
    ServeWords(text);
    Launch();
    Tap("freePlay");
    Frames(1);
    Tap("freePlayHard");
    Frames(1);
    EXPECT_EQ(DumpState(Scene())["page"], "freeplay");
    const std::string message = DumpState(Scene())["freePlayMessage"];
    EXPECT_NE(message.find("word list 'newdict'"), std::string::npos) << message;
    EXPECT_NE(message.find("HARD"), std::string::npos) << message;
    Tap("freePlayEasy");
    Frames(1);
    EXPECT_EQ(DumpState(Scene())["page"], "game");
    EXPECT_EQ(DumpState(Scene())["freePlayMessage"], "");
    EXPECT_EQ(PasswordGenerator::passwordLength, 4);
}

}  // namespace

// One word of each length: the board shows the drawn count of copies of the password, none a
// dud, and a tap on any of them wins.
TEST_F(WordListGame, OneWordOfEachLengthDealsRepeatsOfThePassword) {
    ServeWords("gold\nstone\nplanet\ncrystal\n");
    Launch();
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        SCOPED_TRACE(difficulty);
        Tap("freePlay");
        Frames(1);
        TerminalCreator::Get().runEffect = false;
        Tap(DIFFICULTY_BUTTONS[static_cast<std::size_t>(difficulty)]);
        Frames(1);
        ASSERT_EQ(DumpState(Scene())["page"], "game");
        const std::vector<UI_Button*> words = BoardWords();
        ASSERT_EQ(static_cast<int>(words.size()), PasswordGenerator::numPasswords);
        ASSERT_GE(PasswordGenerator::numPasswords, 5);
        EXPECT_TRUE(GroupManager::dudGroupIDs.empty());
        for (const UI_Button* w : words)
            EXPECT_EQ(GroupManager::GetContents(w->groupID), PasswordGenerator::passwordWord);
        TapCell(words.back());
        EXPECT_TRUE(GameController::Get().EndSequenceRunning());
        for (int i = 0; i < 600 && GameController::Get().EndSequenceRunning(); ++i) Frames(1);
        EXPECT_EQ(DumpState(Scene())["page"], "freeplay");
    }
}
