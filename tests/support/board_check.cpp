/*
 * Checks a game board against the draw it was made from and reports the first broken rule as text,
 * an empty string meaning none. CheckPlan holds the rules and works on a BoardPlan alone, so it
 * serves a freshly made plan and a live board alike. For the live board, CheckBoard has
 * ReadTerminal turn the terminal's buttons and the GroupManager registry into a BoardPlan, takes
 * the draw from PasswordGenerator's static fields through CurrentDraw, and passes both to
 * CheckPlan. The game must therefore have filled its terminal before CheckBoard runs. A
 * BoardChange relaxes the rules that play itself may break.
 */
#include "support/board_check.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/cell_action.h"
#include "core/group_manager.h"
#include "core/password_generator.h"
#include "core/terminal_creator.h"
#include "core/ui_button.h"
#include "rules/symbols.h"

namespace {

using rules::BoardPlan;
using rules::PlannedGroup;

bool IsSymbol(std::string_view s) {
    return std::find(SYMBOL_TABLE.begin(), SYMBOL_TABLE.end(), s) != SYMBOL_TABLE.end();
}

bool IsWord(const std::string& s, int length) { return static_cast<int>(s.size()) == length && rules::Playable(s); }

// Content cells in reading order.
const std::vector<int>& ContentCells() {
    // Built once on first use and then shared. With 25 columns, columns 0 to 5 are the header, 6
    // is the separator and 7 to 24 are content, which makes 18 content cells a row and 180 in all.
    static const std::vector<int> cells = [] {
        std::vector<int> out;
        for (int r = 0; r < rules::TERMINAL_HEIGHT; ++r)
            for (int c = rules::HEADER_LENGTH + 1; c < rules::TERMINAL_WIDTH; ++c)
                out.push_back(r * rules::TERMINAL_WIDTH + c);
        return out;
    }();
    return cells;
}

// Where a cell stands among the content cells, -1 for a header or separator.
int ContentPosition(int cell) {
    // The result is the cell's index in ContentCells. Cell 32 is row 1, column 7: 1 * 18 + 7 - 6 -
    // 1 = 18, right after cell 24 at position 17. Neighbours across a row's end thus differ by
    // one, which the test for touching words relies on.
    const int c = cell % rules::TERMINAL_WIDTH;
    return c <= rules::HEADER_LENGTH
               ? -1
               : cell / rules::TERMINAL_WIDTH * (rules::TERMINAL_WIDTH - rules::HEADER_LENGTH - 1) + c -
                     rules::HEADER_LENGTH - 1;
}

// Whether `part` is `whole` less `missing` entries, the rest in the same order.
bool IsOrderedPart(const std::vector<std::string>& part, const std::vector<std::string>& whole, int missing) {
    // The sizes must differ by exactly `missing`; then one pass over `whole` advances k at each
    // match. For A B C D with one missing, A C D passes: k is 1 after A, stays at B, and ends at
    // 3. A D C ends at k = 2 and fails.
    if (part.size() + static_cast<std::size_t>(missing) != whole.size()) return false;
    std::size_t k = 0;
    for (const std::string& w : whole)
        if (k < part.size() && part[k] == w) ++k;
    return k == part.size();
}

}  // namespace

std::string CheckPlan(const rules::GameDraw& draw, const BoardPlan& plan, const BoardChange& change) {
    // The header loop indexes the first ten groups directly, so they have to exist.
    if (plan.groups.size() < static_cast<std::size_t>(rules::TERMINAL_HEIGHT)) return "fewer groups than header rows";
    const auto text = [&](int cell) { return plan.cells[static_cast<std::size_t>(cell)].text.View(); };
    // Headers: ten consecutive addresses, IDs 0, 6, ...; separators empty, disabled, in no group.
    int firstAddress = -1;
    for (int r = 0; r < rules::TERMINAL_HEIGHT; ++r) {
        const PlannedGroup& header = plan.groups[static_cast<std::size_t>(r)];
        if (header.groupID != r * rules::HEADER_LENGTH || header.count != rules::HEADER_LENGTH ||
            header.bonus != rules::BonusKind::None || header.dud)
            return "header group " + std::to_string(r);
        if (header.contents.size() != 7 || header.contents.rfind("0x", 0) != 0) return "header text " + header.contents;
        // The length and prefix test comes first because stoi needs the digits behind "0x". Row 0
        // sets the base and row r must read FormatHexAddress(base + r), which also pins the format
        // of row 0 itself.
        const int address = std::stoi(header.contents.substr(2), nullptr, 16);
        if (r == 0) firstAddress = address;
        if (header.contents != FormatHexAddress(firstAddress + r)) return "header text " + header.contents;
        // Only the first six of the seven characters have a cell; the last is checked in the
        // group's contents alone.
        for (int k = 0; k < rules::HEADER_LENGTH; ++k)
            if (text(r * rules::TERMINAL_WIDTH + k) != header.contents.substr(static_cast<std::size_t>(k), 1))
                return "header cell of row " + std::to_string(r);
        const auto& sep = plan.cells[static_cast<std::size_t>(r * rules::TERMINAL_WIDTH + rules::HEADER_LENGTH)];
        if (sep.groupID != rules::NULL_GROUPID || sep.enabled || !sep.text.Empty())
            return "separator " + std::to_string(r);
    }
    // Groups: each owns exactly the ID block up to the next; cells carry their group's ID; every
    // cell but the separators in exactly one group.
    std::vector<int> owner(rules::CELL_COUNT, -1);
    for (std::size_t i = 0; i < plan.groups.size(); ++i) {
        const PlannedGroup& g = plan.groups[i];
        if (g.count < 1) return "group " + std::to_string(g.groupID) + " has no cell";
        // IDs advance by the size of the group before. The last header has ID 54 and 6 cells, so
        // the first content group must have ID 60.
        if (i > 0 && g.groupID != plan.groups[i - 1].groupID + plan.groups[i - 1].count)
            return "group " + std::to_string(g.groupID) + " does not follow the block before it";
        for (int cell : BoardPlan::Cells(g)) {
            // An owner already set means that two groups claim the cell; a different groupID means
            // that the cell and its group disagree.
            if (owner[static_cast<std::size_t>(cell)] != -1 ||
                plan.cells[static_cast<std::size_t>(cell)].groupID != g.groupID)
                return "cell " + std::to_string(cell) + " in group " + std::to_string(g.groupID);
            owner[static_cast<std::size_t>(cell)] = g.groupID;
            if (change.enabled && plan.cells[static_cast<std::size_t>(cell)].enabled != *change.enabled)
                return std::string(*change.enabled ? "disabled" : "enabled") + " cell " + std::to_string(cell);
        }
    }
    // One separator a row is all that may stay at -1; a higher count means a gap between groups.
    if (std::count(owner.begin(), owner.end(), -1) != rules::TERMINAL_HEIGHT) return "cells outside every group";
    // The content stream: symbols, pairs and whole words in the draw's order, never touching.
    const std::vector<int>& content = ContentCells();
    if (change.labelsIntact && !IsSymbol(text(content.front()))) return "first content cell is no symbol";
    std::vector<std::string> placed;
    std::vector<int> duds;
    std::size_t lastWordEnd = 0;
    // lastWordEnd starts at 0, so without this flag a first word at position 1 would count as
    // touching a word that is not there.
    bool anyWord = false;
    for (std::size_t i = rules::TERMINAL_HEIGHT; i < plan.groups.size(); ++i) {
        const PlannedGroup& g = plan.groups[i];
        const auto cells = BoardPlan::Cells(g);
        const int from = ContentPosition(cells.front());
        if (from < 0) return "group " + std::to_string(g.groupID) + " starts off the content cells";
        const auto at = static_cast<std::size_t>(from);
        if (at + cells.size() > content.size())
            return "group " + std::to_string(g.groupID) + " is off the content cells";
        std::string shown;
        for (int cell : cells) shown += text(cell);
        // The kind comes from the group's shape: several cells without a bonus are a word. Wrong
        // contents are then reported as a fault instead of passing for another kind.
        const bool word = cells.size() > 1 && g.bonus == rules::BonusKind::None;
        if (word) {
            if (!IsWord(g.contents, draw.passwordLength) || static_cast<int>(cells.size()) != draw.passwordLength)
                return "word '" + g.contents + "' of group " + std::to_string(g.groupID);
            if (change.labelsIntact && shown != g.contents) return "word " + g.contents + " shows " + shown;
            // At least one cell has to lie between two words. A four-letter word at position 1
            // ends at 4, so the next may start at 6 but not at 5.
            if (anyWord && at <= lastWordEnd + 1) return "words touch at " + g.contents;
            if (g.dud != (g.contents != draw.password)) return "dud mark of " + g.contents;
            if (g.dud) duds.push_back(g.groupID);
            placed.push_back(g.contents);
            lastWordEnd = at + cells.size() - 1;
            anyWord = true;
            continue;
        }
        // The contents are held to this even after the scramble; labelsIntact only governs what
        // the cells show.
        if (!IsSymbol(g.contents)) return "group " + std::to_string(g.groupID) + " holds '" + g.contents + "'";
        if (change.labelsIntact) {
            for (int cell : cells)
                if (!IsSymbol(text(cell))) return "no symbol in group " + std::to_string(g.groupID);
            // A pair's text is the symbol of its second cell.
            if (g.contents != text(cells.back())) return "text of group " + std::to_string(g.groupID);
        }
        // A pair opened at the very last content cell has no second cell.
        const bool lastCell = at + 1 == content.size();
        // Position 179 is the last of the 180 and the one place where a bonus group may have a
        // single cell.
        if (g.bonus != rules::BonusKind::None && cells.size() != 2 && !lastCell) return "bonus on no pair";
        if (g.bonus == rules::BonusKind::None && cells.size() != 1) return "pair without a bonus";
        if (g.dud) return "symbol marked dud";
    }
    // With 10 candidates and 2 duds removed, exactly 8 words must remain, in the draw's order.
    if (!IsOrderedPart(placed, draw.candidates, change.removedDuds))
        return std::to_string(placed.size()) + " words placed of " + std::to_string(draw.candidates.size()) +
               " candidates with " + std::to_string(change.removedDuds) + " removed, or out of their order";
    // Count and order alone would not notice the password missing in place of a dud.
    if (!draw.candidates.empty() && std::find(placed.begin(), placed.end(), draw.password) == placed.end())
        return "the password is not on the board";
    // `duds` was gathered in board order, so the plan's list needs the same IDs in the same order.
    if (duds != plan.duds) return "dud list";
    return {};
}

rules::GameDraw CurrentDraw() {
    rules::GameDraw draw;
    draw.passwordLength = PasswordGenerator::passwordLength;
    draw.numPasswords = PasswordGenerator::numPasswords;
    draw.wordSpacing = PasswordGenerator::wordSpacing;
    draw.candidates = PasswordGenerator::possiblePasswords;
    draw.password = PasswordGenerator::passwordWord;
    // Derived from the candidates: one is enough to count as filled.
    draw.filled = !draw.candidates.empty();
    return draw;
}

// Copies the cells, then rebuilds each group from its buttons. A PlannedGroup keeps only a start
// and a count, so a group's buttons must follow FILL_ORDER without a gap from its first cell.
// After a fault the plan is only partly filled and must not be used.
std::string ReadTerminal(BoardPlan& plan) {
    const std::vector<UI_Button*>& cells = TerminalCreator::Get().allCellButtons;
    if (cells.size() != static_cast<std::size_t>(rules::CELL_COUNT)) return "the terminal has no 250 cells";
    // The soak reads the board back at every step: a sorted table, not a tree, finds the cells.
    std::vector<std::pair<const UI_Button*, int>> index;
    index.reserve(cells.size());
    for (int i = 0; i < rules::CELL_COUNT; ++i) {
        const UI_Button& b = *cells[static_cast<std::size_t>(i)];
        index.emplace_back(&b, i);
        auto& c = plan.cells[static_cast<std::size_t>(i)];
        c.text.Assign(b.Label());
        c.groupID = b.groupID;
        c.enabled = b.isEnabled;
    }
    std::sort(index.begin(), index.end());
    // Cells are overwritten in place but groups are appended, so those of an earlier read have to
    // go.
    plan.groups.clear();
    // Groups enter the plan in the registry's order, and CheckPlan expects ascending IDs.
    for (const auto& [id, group] : GroupManager::cellGroups) {
        if (group.GroupID() != id || group.buttons.empty()) return "group " + std::to_string(id) + " is malformed";
        // Real indexes start at 0, so a search with -1 lands just before the button's own entry
        // and finds it.
        const auto first =
            std::lower_bound(index.begin(), index.end(), std::pair<const UI_Button*, int>{group.buttons.front(), -1});
        if (first == index.end() || first->first != group.buttons.front())
            return "group " + std::to_string(id) + " holds a cell of another terminal";
        if (first->second % rules::TERMINAL_WIDTH == rules::HEADER_LENGTH)
            return "a separator is in group " + std::to_string(id);
        PlannedGroup& g = plan.groups.emplace_back();
        g.groupID = id;
        g.first = rules::FillPosition(first->second);
        g.count = static_cast<int>(group.buttons.size());
        // Keeps the FILL_ORDER lookups below in range, as first + count is one past the last
        // position used.
        if (g.first + g.count > rules::GROUPED_CELLS) return "group " + std::to_string(id) + " runs off the board";
        for (int k = 0; k < g.count; ++k)
            if (group.buttons[static_cast<std::size_t>(k)] !=
                cells[static_cast<std::size_t>(rules::FILL_ORDER[static_cast<std::size_t>(g.first + k)])])
                return "group " + std::to_string(id) + "'s cells are not consecutive";
        g.contents = group.contents;
        // A dynamic_cast of null gives null, so a group without an action falls through all three
        // tests and keeps the bonus it was created with.
        if (dynamic_cast<const ExtraLife*>(group.action.get()))
            g.bonus = rules::BonusKind::ExtraLife;
        else if (dynamic_cast<const RemoveDud*>(group.action.get()))
            g.bonus = rules::BonusKind::RemoveDud;
        else if (group.action)
            return "group " + std::to_string(id) + " has a bonus of no known kind";
        g.dud = std::find(GroupManager::dudGroupIDs.begin(), GroupManager::dudGroupIDs.end(), id) !=
                GroupManager::dudGroupIDs.end();
    }
    plan.duds = GroupManager::dudGroupIDs;
    // An ID without a group sets no dud mark in the loop above, so it is looked up here.
    for (int id : plan.duds)
        if (!GroupManager::Find(id)) return "dud " + std::to_string(id) + " is not a registered group";
    return {};
}

std::string CheckBoard(const BoardChange& change) {
    BoardPlan plan;
    if (std::string fault = ReadTerminal(plan); !fault.empty()) return fault;
    const rules::GameDraw draw = CurrentDraw();
    if (std::string fault = CheckPlan(draw, plan, change); !fault.empty()) return fault;
    // Fresh, the board is the plan the game made: every cell and group as planned.
    if (change.asPlanned) {
        // Cells are compared by text, group ID and enabled flag; where one group ends and the next
        // begins is compared through the IDs.
        const BoardPlan& made = TerminalCreator::Get().Plan();
        for (int i = 0; i < rules::CELL_COUNT; ++i) {
            const auto& a = plan.cells[static_cast<std::size_t>(i)];
            const auto& b = made.cells[static_cast<std::size_t>(i)];
            if (!(a.text == b.text) || a.groupID != b.groupID || a.enabled != b.enabled)
                return "cell " + std::to_string(i) + " is not as planned";
        }
    }
    return {};
}
