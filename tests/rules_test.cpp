// The rules as values: draws and board plans over many seeds, without an app or a scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/random.h"
#include "rules/board.h"
#include "rules/draw.h"
#include "rules/rules.h"
#include "rules/symbols.h"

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

// Every rule a fresh plan keeps; the first fault found, or "".
std::string CheckPlan(const GameDraw& draw, const BoardPlan& plan) {
    // Headers: ten consecutive addresses; separators in no group.
    int firstAddress = -1;
    for (int r = 0; r < rules::TERMINAL_HEIGHT; ++r) {
        const PlannedGroup& header = plan.groups[static_cast<std::size_t>(r)];
        if (header.groupID != r * rules::HEADER_LENGTH || header.count != rules::HEADER_LENGTH)
            return "header group " + std::to_string(r);
        const int address = std::stoi(header.contents.substr(2), nullptr, 16);
        if (r == 0) firstAddress = address;
        if (header.contents != FormatHexAddress(firstAddress + r)) return "header text " + header.contents;
        for (int k = 0; k < rules::HEADER_LENGTH; ++k)
            if (plan.cells[static_cast<std::size_t>(r * rules::TERMINAL_WIDTH + k)].text.View() !=
                header.contents.substr(static_cast<std::size_t>(k), 1))
                return "header cell";
        const auto& sep = plan.cells[static_cast<std::size_t>(r * rules::TERMINAL_WIDTH + rules::HEADER_LENGTH)];
        if (sep.groupID != rules::NULL_GROUPID || sep.enabled || !sep.text.Empty())
            return "separator " + std::to_string(r);
    }
    // Groups: rising IDs, each owning its block; cells carry their group's ID; every cell but
    // the separators in exactly one group.
    std::vector<int> owner(rules::CELL_COUNT, -1);
    for (std::size_t i = 0; i < plan.groups.size(); ++i) {
        const PlannedGroup& g = plan.groups[i];
        if (i > 0 && g.groupID < plan.groups[i - 1].groupID + plan.groups[i - 1].count)
            return "ID blocks overlap at " + std::to_string(g.groupID);
        for (int cell : plan.Cells(g)) {
            if (owner[static_cast<std::size_t>(cell)] != -1 ||
                plan.cells[static_cast<std::size_t>(cell)].groupID != g.groupID)
                return "cell " + std::to_string(cell) + " in group " + std::to_string(g.groupID);
            owner[static_cast<std::size_t>(cell)] = g.groupID;
            if (!plan.cells[static_cast<std::size_t>(cell)].enabled) return "disabled cell in a group";
        }
    }
    if (std::count(owner.begin(), owner.end(), -1) != rules::TERMINAL_HEIGHT) return "cells outside every group";
    // The content stream: symbols, pairs and whole words in the draw's order, never touching.
    const std::vector<int> content = ContentCells();
    if (!IsSymbol(plan.cells[static_cast<std::size_t>(content.front())].text.String()))
        return "first content cell is no symbol";
    std::vector<std::string> placed;
    std::vector<int> duds;
    std::size_t lastWordEnd = 0;
    bool anyWord = false;
    for (std::size_t i = rules::TERMINAL_HEIGHT; i < plan.groups.size(); ++i) {
        const PlannedGroup& g = plan.groups[i];
        const auto cells = plan.Cells(g);
        const std::size_t at =
            static_cast<std::size_t>(std::find(content.begin(), content.end(), cells.front()) - content.begin());
        for (std::size_t k = 0; k < cells.size(); ++k)
            if (at + k >= content.size() || content[at + k] != cells[k])
                return "group " + std::to_string(g.groupID) + " is not consecutive";
        std::string text;
        for (int cell : cells) text += plan.cells[static_cast<std::size_t>(cell)].text.View();
        const bool word = cells.size() > 1 && g.bonus == rules::BonusKind::None;
        if (word) {
            if (text != g.contents || static_cast<int>(text.size()) != draw.passwordLength) return "word " + g.contents;
            if (anyWord && at <= lastWordEnd + 1) return "words touch at " + g.contents;
            if (g.dud != (g.contents != draw.password)) return "dud mark of " + g.contents;
            if (g.dud) duds.push_back(g.groupID);
            placed.push_back(g.contents);
            lastWordEnd = at + cells.size() - 1;
            anyWord = true;
            continue;
        }
        for (int cell : cells)
            if (!IsSymbol(plan.cells[static_cast<std::size_t>(cell)].text.String()))
                return "no symbol in group " + std::to_string(g.groupID);
        // A pair's text is the symbol of its second cell.
        if (g.contents != plan.cells[static_cast<std::size_t>(cells.back())].text.View())
            return "text of group " + std::to_string(g.groupID);
        const bool lastCell = at + 1 == content.size();
        if (g.bonus != rules::BonusKind::None && cells.size() != 2 && !lastCell) return "bonus on no pair";
        if (g.bonus == rules::BonusKind::None && cells.size() != 1) return "pair without a bonus";
        if (g.dud) return "symbol marked dud";
    }
    if (placed != draw.candidates) return "placed words differ from the candidates";
    if (duds != plan.duds) return "dud list";
    return {};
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

// A list short of a length: the draw keeps to lengths with enough distinct words, never
// repeats one, and gives up only when no length of the difficulty has enough.
TEST(Rules, DrawsKeepToWhatTheListCanFill) {
    struct Case {
        const char* name;
        rules::WordCounts counts;
        bool fits;
        int length;  // 0: either of the difficulty's
        int mostCandidates;
    } const cases[] = {
        {"both lengths", {{4, 10}, {5, 10}}, true, 0, 6},
        {"too few of 4", {{4, 4}, {5, 10}}, true, 5, 6},
        {"just the fewest of 5", {{5, 5}}, true, 5, 5},
        {"none long enough", {{4, 4}, {5, 4}, {6, 40}}, false, 0, 0},
    };
    for (const Case& c : cases) {
        for (std::uint64_t seed = 1; seed <= 50; ++seed) {
            plat::RandomSource random(seed);
            rules::Shape shape = rules::DrawShape(Difficulty::Easy, random);
            ASSERT_EQ(rules::FitShape(shape, c.counts, random), c.fits) << c.name;
            if (!c.fits) continue;
            if (c.length != 0) {
                ASSERT_EQ(shape.passwordLength, c.length) << c.name;
            }
            ASSERT_GE(shape.numPasswords, 5) << c.name;
            ASSERT_LE(shape.numPasswords, c.mostCandidates) << c.name;
        }
    }
    const std::vector<std::string> words = {"ABCD", "abcd", "EFGH", "ABCD", "IJKL", "MNOP", "QRST"};
    plat::RandomSource random(4);
    const rules::Selection s = rules::SelectCandidates(words, 4, 5, random);
    ASSERT_TRUE(s.filled);
    EXPECT_EQ(std::set<std::string>(s.candidates.begin(), s.candidates.end()).size(), 5u);
    EXPECT_EQ(rules::CountWordsOfLength(words), (rules::WordCounts{{4, 5}}));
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
