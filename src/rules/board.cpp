/*
 * Plans a board in one pass over the grid: the headers first, then the content cells, each getting
 * its text and group as it is reached. PlanBoard carries one group ID counter through both steps,
 * so the IDs rise across the whole plan. The random draws are part of the result: adding, dropping
 * or reordering one changes what the later draws decide for the same source.
 */
#include "board.h"

#include <algorithm>

#include "symbols.h"

namespace rules {

BonusKind DrawBonusKind(plat::RandomSource& random) {
    return random.Value() > 0.5f ? BonusKind::ExtraLife : BonusKind::RemoveDud;
}

int RandomSpacing(int wordSpacing, plat::RandomSource& random) {
    return wordSpacing - random.Range(0, wordSpacing / 2);
}

namespace {

// A new group after the last one; its cells follow with Add.
PlannedGroup& Open(BoardPlan& plan, int groupID, int firstCell) {
    PlannedGroup& group = plan.groups.emplace_back();
    group.groupID = groupID;
    group.first = FillPosition(firstCell);
    return group;
}

void Add(BoardPlan& plan, PlannedGroup& group, int cell, std::string_view text) {
    PlannedCell& c = plan.cells[static_cast<std::size_t>(cell)];
    c.text.Assign(text);
    c.groupID = group.groupID;
    c.enabled = true;
    ++group.count;
}

// The largest gap that still leaves room for every later word at its shortest gap.
int FittingGap(const BoardWords& words, int target, int cell, int wordIndex) {
    const int length = words.passwordLength;
    const int spacing = words.wordSpacing;
    // RandomSpacing is taken to subtract at most spacing / 2 - 1, so a spacing of 12 gives a
    // shortest gap of 7.
    const int shortest = spacing - std::max(0, spacing / 2 - 1);
    const int later = words.numPasswords - wordIndex - 1;
    // A gap of g puts g + 1 symbols before a word, hence the extra 1 here and for each later word.
    // With spacing 12, length 5, one later word and cell 150, room is 180 - 150 - 5 - 13 - 1 = 11,
    // and the last word then ends on 179, the final content cell.
    const int room = SYMBOL_WORD_AREA - cell - length - later * (shortest + 1 + length) - 1;
    return std::max(0, std::min(target, room));
}

}  // namespace

void PlanHexHeaders(BoardPlan& plan, int& currentGroupID, plat::RandomSource& random) {
    int address = random.Range(0, 9900);
    for (int r = 0; r < TERMINAL_HEIGHT; ++r) {
        const std::string text = FormatHexAddress(address);
        PlannedGroup& group = Open(plan, currentGroupID, TERMINAL_WIDTH * r);
        for (int k = 0; k < HEADER_LENGTH; ++k)
            Add(plan, group, TERMINAL_WIDTH * r + k, std::string_view(text).substr(static_cast<std::size_t>(k), 1));
        group.contents = text;
        // A header takes six IDs though its cells share one: counted from 0, the rows get 0, 6 and
        // so on to 54, and the content starts at 60.
        currentGroupID += HEADER_LENGTH;
        ++address;
        const int separator = TERMINAL_WIDTH * r + HEADER_LENGTH;
        plan.cells[static_cast<std::size_t>(separator)] = PlannedCell{};
    }
}

void PlanWordSymbol(BoardPlan& plan, int& currentGroupID, const BoardWords& words, plat::RandomSource& random) {
    const int count = std::min(words.numPasswords, static_cast<int>(words.candidates.size()));
    const int length = words.passwordLength;
    int wordIndex = 0;
    int letterIndex = 0;
    bool inWord = false;
    int gap = 0;
    bool pair = false;
    int target = RandomSpacing(words.wordSpacing, random);
    if (count > 0) target = FittingGap(words, target, 0, 0);

    // Counts content cells alone, across row ends, while cell is the grid index: content cell 18
    // is row 1, column 7, grid index 32. Words and pairs can therefore run on into the next row.
    int cellIndex = 0;
    for (int r = 0; r < TERMINAL_HEIGHT; ++r) {
        for (int c = HEADER_LENGTH + 1; c < TERMINAL_WIDTH; ++c, ++cellIndex) {
            const int cell = TERMINAL_WIDTH * r + c;
            if ((!inWord && gap <= target) || wordIndex >= count) {
                const std::string& s = RandomSymbol(random);
                // The second cell of a pair joins the pair's group.
                PlannedGroup& group = pair ? plan.groups.back() : Open(plan, currentGroupID, cell);
                Add(plan, group, cell, s);
                // A pair's text is the symbol of its second cell.
                group.contents = s;
                if (pair) {
                    ++currentGroupID;
                    pair = false;
                } else if (gap < target && random.Value() > 0.97f) {
                    group.bonus = DrawBonusKind(random);
                    // A pair is one group but uses two IDs: opened as 70, it leaves the counter at
                    // 70 for its second cell, which moves it to 72.
                    --currentGroupID;
                    pair = true;
                }
                ++gap;
                ++currentGroupID;
                continue;
            }
            const std::string& w = words.candidates[static_cast<std::size_t>(wordIndex)];
            PlannedGroup& group = letterIndex == 0 ? Open(plan, currentGroupID, cell) : plan.groups.back();
            Add(plan, group, cell, std::string_view(w).substr(static_cast<std::size_t>(letterIndex), 1));
            inWord = true;
            ++letterIndex;
            if (letterIndex == length) {
                if (w != words.password) {
                    group.dud = true;
                    plan.duds.push_back(currentGroupID);
                }
                group.contents = w;
                currentGroupID += length;
                ++wordIndex;
                letterIndex = 0;
                // Drawn after the last word too, where it only limits how far bonus pairs can
                // still open.
                target = RandomSpacing(words.wordSpacing, random);
                // cellIndex still points at the word's last letter, so the gap starts one further
                // on.
                if (wordIndex < count) target = FittingGap(words, target, cellIndex + 1, wordIndex);
                inWord = false;
                gap = 0;
            }
        }
    }
}

BoardPlan PlanBoard(const BoardWords& words, plat::RandomSource& random) {
    BoardPlan plan;
    // At most the headers and one group a content cell: never a reallocation while planning.
    constexpr std::size_t MOST_GROUPS = TERMINAL_HEIGHT + SYMBOL_WORD_AREA;
    plan.groups.reserve(MOST_GROUPS);
    int counter = 0;
    PlanHexHeaders(plan, counter, random);
    PlanWordSymbol(plan, counter, words, random);
    return plan;
}

BoardPlan PlanBoard(const GameDraw& draw, plat::RandomSource& random) {
    return PlanBoard({draw.candidates, draw.password, draw.numPasswords, draw.passwordLength, draw.wordSpacing},
                     random);
}

}  // namespace rules
