// The rules as values: draws and board plans over many seeds, without an app or a scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "rules/board.h"
#include "rules/draw.h"
#include "rules/rules.h"
#include "rules/symbols.h"
#include "support/board_check.h"
#include "sys/random.h"

namespace {

using rules::BoardPlan;
using rules::GameDraw;
using rules::PlannedGroup;

const std::vector<std::string>& WordList() {
    static const std::vector<std::string> words = [] {
        std::ifstream in(std::string(ASSETS_DIR) + "/newdict", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::vector<std::string> list = rules::SplitWordList(text.str());
        plat::RandomSource shuffle(99);
        rules::Shuffle(list, shuffle);
        return list;
    }();
    return words;
}

const rules::WordCounts& Counts() {
    static const rules::WordCounts counts = rules::CountWordsOfLength(WordList());
    return counts;
}

bool IsSymbol(const std::string& s) {
    return std::find(SYMBOL_TABLE.begin(), SYMBOL_TABLE.end(), s) != SYMBOL_TABLE.end();
}

// Content cells in reading order.
std::vector<int> ContentCells() {
    std::vector<int> out;
    for (int r = 0; r < rules::TERMINAL_HEIGHT; ++r)
        for (int c = rules::HEADER_LENGTH + 1; c < rules::TERMINAL_WIDTH; ++c)
            out.push_back(r * rules::TERMINAL_WIDTH + c);
    return out;
}

}  // namespace

TEST(Rules, EveryPlanKeepsTheBoardRulesOverManySeeds) {
    struct Range {
        int fewest, most;
    };
    const Range counts[] = {{5, 6}, {7, 9}, {10, 13}};
    const Range lengths[] = {{4, 5}, {5, 6}, {6, 7}};
    int bonuses[3] = {};
    for (int d = 0; d < 3; ++d) {
        for (std::uint64_t seed = 1; seed <= 2000; ++seed) {
            plat::RandomSource random(seed);
            const GameDraw draw = rules::DrawGame(WordList(), Counts(), static_cast<Difficulty>(d), random);
            ASSERT_TRUE(draw.filled);
            ASSERT_GE(draw.numPasswords, counts[d].fewest);
            ASSERT_LE(draw.numPasswords, counts[d].most);
            ASSERT_GE(draw.passwordLength, lengths[d].fewest);
            ASSERT_LE(draw.passwordLength, lengths[d].most);
            ASSERT_EQ(draw.wordSpacing, rules::WordSpacing(draw.numPasswords, draw.passwordLength));
            ASSERT_NE(std::find(draw.candidates.begin(), draw.candidates.end(), draw.password), draw.candidates.end());
            const BoardPlan plan = rules::PlanBoard(draw, random);
            ASSERT_EQ(CheckPlan(draw, plan), "") << "difficulty " << d << " seed " << seed;
            for (const PlannedGroup& g : plan.groups) ++bonuses[static_cast<int>(g.bonus)];
        }
    }
    // Both kinds turn up, about as often as each other.
    const int lives = bonuses[static_cast<int>(rules::BonusKind::ExtraLife)];
    const int duds = bonuses[static_cast<int>(rules::BonusKind::RemoveDud)];
    EXPECT_GT(lives + duds, 1000);
    EXPECT_NEAR(static_cast<double>(lives) / (lives + duds), 0.5, 0.05);
}

// A draw and a plan use only the source they are given, and the same seed gives the same board.
TEST(Rules, PlansUseOnlyTheirOwnRandomSource) {
    auto board = [](std::uint64_t seed) {
        plat::RandomSource random(seed);
        const BoardPlan plan =
            rules::PlanBoard(rules::DrawGame(WordList(), Counts(), Difficulty::Hard, random), random);
        std::string cells;
        for (const auto& c : plan.cells) cells += c.text.String() + std::to_string(c.groupID) + ",";
        return cells;
    };
    plat::Random::Seed(5);
    const int expected = plat::Random::Range(0, 1 << 30);
    plat::Random::Seed(5);
    const std::string first = board(77);
    EXPECT_EQ(plat::Random::Range(0, 1 << 30), expected);
    EXPECT_EQ(board(77), first);
    EXPECT_NE(board(78), first);
}

TEST(Rules, AWordListWithoutTheLengthLeavesTheDrawUnfilled) {
    const std::vector<std::string> words = {"CAT", "", "BIRDS", "DOGGY", "a-b"};
    plat::RandomSource random(3);
    const GameDraw draw = rules::DrawGame(words, Difficulty::Hard, random);  // 6 or 7 letters
    EXPECT_FALSE(draw.filled);
    EXPECT_EQ(draw.numPasswords, 0);
    EXPECT_TRUE(draw.candidates.empty());
    EXPECT_EQ(draw.password, "");
    const BoardPlan plan = rules::PlanBoard(draw, random);  // a board of symbols only
    EXPECT_TRUE(plan.duds.empty());
    for (int cell : ContentCells()) EXPECT_TRUE(IsSymbol(plan.cells[static_cast<std::size_t>(cell)].text.String()));
}

TEST(Rules, GuessesAreJudgedByLikeness) {
    struct Case {
        std::string guess, password;
        bool judgeable;
        int likeness;
    } const cases[] = {
        {"STORE", "STONE", true, 4},  {"STONE", "STONE", true, 5},    {"NOTES", "STONE", true, 0},
        {"STO", "STONE", true, 3},    {"STONES", "STONE", false, 5},  {"", "STONE", false, 0},
        {"ST0NE", "STONE", false, 4}, {"0x1A2B ", "STONE", false, 0}, {"STONE", "", false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rules::Judgeable(c.guess, c.password), c.judgeable) << c.guess;
        EXPECT_EQ(rules::Likeness(c.guess, c.password), c.likeness) << c.guess;
    }
    EXPECT_TRUE(rules::IsCorrect(rules::Likeness("STONE", "STONE"), 5));
    EXPECT_FALSE(rules::IsCorrect(rules::Likeness("STO", "STONE"), 5));
}

TEST(Rules, ScoreAndLivesOfAGame) {
    // Medium with 7-letter words: wrong guesses of likeness 3 and 0, then the password.
    const int factor = rules::DifficultyFactor(Difficulty::Medium);
    const int score =
        rules::LikenessBonus(3) + rules::LikenessBonus(0) + rules::LikenessBonus(7) + rules::FoundPasswordBonus(factor);
    EXPECT_EQ(score, 186);
    EXPECT_EQ(rules::GuessBonus(rules::DifficultyFactor(Difficulty::Hard)), 15);

    struct Case {
        int before, extraLife, wrongGuess;
    } const lives[] = {{3, 4, 2}, {4, 4, 3}, {1, 2, 0}, {0, 1, -1}};
    for (const Case& c : lives) {
        EXPECT_EQ(rules::LivesAfterExtraLife(c.before), c.extraLife) << c.before;
        EXPECT_EQ(rules::LivesAfterWrongGuess(c.before), c.wrongGuess) << c.before;
    }
    EXPECT_FALSE(rules::IsAlive(0));
    EXPECT_TRUE(rules::IsAlive(1));
    EXPECT_EQ(rules::CappedLives(7), 4);
    EXPECT_EQ(rules::CappedLives(-2), -2);
}

// A short list deals what it has: a drawn length without a playable word gives way to the
// difficulty's other one, the count stays as drawn, and the walk repeats entries to fill it.
TEST(Rules, AnAssistedRemovalTakesADudNotGuessedWhereOneIsLeft) {
    struct Case {
        const char* what;
        std::vector<bool> guessed;
        bool assist;
        std::set<int> taken;  // every index a removal may take
    };
    const Case cases[] = {
        {"assisted: only the words not guessed", {true, false, true, false}, true, {1, 3}},
        {"assisted, one left unguessed", {true, true, false}, true, {2}},
        {"assisted, every dud guessed: any", {true, true}, true, {0, 1}},
        {"without the assist: any", {true, false, true}, false, {0, 1, 2}},
        {"no dud left", {}, true, {-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::RandomSource random(7);
        std::set<int> taken;
        for (int i = 0; i < 200; ++i) taken.insert(rules::PickDud(c.guessed, c.assist, random));
        EXPECT_EQ(taken, c.taken);
    }
    // Where the assist changes nothing, the draw is the one it always was: a replay holds.
    for (const bool assist : {false, true}) {
        plat::RandomSource a(11), b(11);
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ(rules::PickDud(std::vector<bool>(5, assist), !assist, a), rules::PickDud(5, b));
    }
}

TEST(Rules, ShortListsRepeatTheirWordsToTheDrawnCount) {
    struct Case {
        const char* name;
        rules::WordCounts counts;
        bool fits;
        int length;  // 0: either of the difficulty's
    } const cases[] = {
        {"both lengths", {{4, 10}, {5, 10}}, true, 0},
        {"one word of 5", {{5, 1}}, true, 5},
        {"one word of 4", {{4, 1}, {6, 40}}, true, 4},
        {"none of 4 or 5", {{3, 9}, {6, 40}}, false, 0},
    };
    for (const Case& c : cases) {
        for (std::uint64_t seed = 1; seed <= 50; ++seed) {
            plat::RandomSource random(seed), same(seed);
            rules::GameShape shape = rules::DrawShape(Difficulty::Easy, random);
            const rules::GameShape drawn = rules::DrawShape(Difficulty::Easy, same);
            ASSERT_EQ(rules::FitShape(shape, c.counts), c.fits) << c.name;
            if (!c.fits) continue;
            ASSERT_EQ(shape.passwordLength, c.length ? c.length : drawn.passwordLength) << c.name;
            ASSERT_EQ(shape.numPasswords, drawn.numPasswords) << c.name;
        }
    }

    // One word of each length: every difficulty deals its drawn count of that word, all of
    // them the password, so the board has no dud.
    const std::vector<std::string> one = {"gold", "STONE", "planet", "Crystal", "", "x-ray"};
    for (int d = 0; d < 3; ++d)
        for (std::uint64_t seed = 1; seed <= 30; ++seed) {
            plat::RandomSource random(seed), same(seed);
            const rules::GameShape drawn = rules::DrawShape(static_cast<Difficulty>(d), same);
            const GameDraw draw = rules::DrawGame(one, static_cast<Difficulty>(d), random);
            ASSERT_TRUE(draw.filled) << d;
            ASSERT_EQ(draw.numPasswords, drawn.numPasswords);
            ASSERT_EQ(draw.candidates,
                      std::vector<std::string>(static_cast<std::size_t>(drawn.numPasswords),
                                               rules::Upper(one[static_cast<std::size_t>(drawn.passwordLength - 4)])));
            ASSERT_EQ(draw.password, draw.candidates.front());
            const BoardPlan plan = rules::PlanBoard(draw, random);
            ASSERT_EQ(CheckPlan(draw, plan), "") << "difficulty " << d << " seed " << seed;
            EXPECT_TRUE(plan.duds.empty());
        }

    // The walk takes consecutive entries of the length from its start and wraps: over
    // ABCD, abcd, EFGH five candidates hold ABCD three or four times.
    const std::vector<std::string> words = {"ABCD", "cat", "abcd", "EFGH", "IJK1"};
    std::set<int> seen;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        plat::RandomSource random(seed);
        const rules::Selection s = rules::SelectCandidates(words, 4, 5, random);
        ASSERT_TRUE(s.filled);
        ASSERT_EQ(s.candidates.size(), 5u);
        const auto abcd = static_cast<int>(std::count(s.candidates.begin(), s.candidates.end(), "ABCD"));
        ASSERT_EQ(abcd + std::count(s.candidates.begin(), s.candidates.end(), "EFGH"), 5);
        seen.insert(abcd);
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4}));
    EXPECT_EQ(rules::CountWordsOfLength(words), (rules::WordCounts{{3, 1}, {4, 2}}));
}

// The launch reads the list in one pass; it must agree with the three separate readings on
// every awkward line and on the shipped list.
TEST(WordListRead, OnePassAgreesWithTheSeparateReadings) {
    std::ifstream in(std::string(ASSETS_DIR) + "/newdict", std::ios::binary);
    std::ostringstream shipped;
    shipped << in.rdbuf();
    const std::string texts[] = {
        shipped.str(),
        "",
        "\n\n",
        "abcd\r\nABCD\n  Abcd \t\nEFGH\nÉCOLE\nAB1D\n\nIJKL\nmnop\nQRSTU",  // no final line feed
        " \xC3\xA9t\xC3\xA9 \nzz\nZZ\n\r\n",
    };
    for (const std::string& text : texts) {
        const rules::WordList list = rules::ReadWordList(text);
        const std::vector<std::string> words = rules::SplitWordList(text);
        EXPECT_EQ(list.words, words);
        EXPECT_EQ(list.counts, rules::CountWordsOfLength(words));
        EXPECT_EQ(list.unplayable, rules::CountUnplayable(words));
    }
}

// The richest play of many HARD boards, every extra life fired and every wrong guess one letter
// short, stays within the cap the game service applies to reported scores.
TEST(Rules, NoGameScoresMoreThanTheLargestScoreOfOneGame) {
    const std::int64_t cap = rules::MaxGameScore();
    std::int64_t richest = 0;
    for (std::uint64_t seed = 1; seed <= 500; ++seed) {
        plat::RandomSource random(seed);
        const GameDraw draw = rules::DrawGame(WordList(), Counts(), Difficulty::Hard, random);
        const BoardPlan plan = rules::PlanBoard(draw, random);
        const auto lives = std::count_if(plan.groups.begin(), plan.groups.end(),
                                         [](const PlannedGroup& g) { return g.bonus == rules::BonusKind::ExtraLife; });
        const int factor = rules::DifficultyFactor(Difficulty::Hard);
        const std::int64_t score = (rules::STARTING_LIVES - 1 + lives) * rules::LikenessBonus(draw.passwordLength - 1) +
                                   rules::LikenessBonus(draw.passwordLength) + rules::FoundPasswordBonus(factor);
        richest = std::max(richest, score);
    }
    EXPECT_LE(richest, cap);
    // A bound, not a guess far above any game: within a few times the richest one seen.
    EXPECT_LT(cap, 4 * richest);
}
