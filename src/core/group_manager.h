#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/cell_group.h"
#include "rules/board.h"
#include "sys/fresh_start.h"

// The one registry of cell groups and the dud list, shared by both terminals.
class GroupManager {
private:
    struct State {
        std::map<int, CellGroup> cellGroups;
        std::vector<int> dudGroupIDs;
        int lastHighlightedID = -1;
        int lastRemovedDud = -1;
        int replayDud = -1;
    };
    static inline plat::FreshState<State> state;

public:
    static inline std::map<int, CellGroup>& cellGroups = state.value.cellGroups;
    static inline std::vector<int>& dudGroupIDs = state.value.dudGroupIDs;
    // The group the highlight last moved to: moving between its own cells makes no tick.
    static inline int& lastHighlightedID = state.value.lastHighlightedID;
    // The dud group the last removal took, -1 when the last bonus removed none.
    static inline int& lastRemovedDud = state.value.lastRemovedDud;

    static void AddToDictionary(int _groupID, UI_Button* _button);
    static void SetContents(int _groupID, std::string _content);
    static std::string GetContents(int _groupID);
    // What the group's cells show, in order: a bonus pair's two symbols, where its contents
    // hold only the second.
    static std::string ShownText(int _groupID);
    static void HighlightGroup(int _groupID);
    static void UnHighlightGroup(int _groupID);
    static void UnHighlightAllGroups();
    static void ClearDictionary();
    static void ClearDudList();
    static void AddDud(int _groupID);
    static bool IsDudGroup(int _groupID);
    static void RemoveDudGroup();
    static void RemoveAllDudGroups();
    static void SetBonus(int _groupID, std::unique_ptr<CellAction> _bonus);
    static void GiveBonus(int _groupID);
    // The bonus a board plan chose for the group.
    static void GiveBonus(int _groupID, rules::BonusKind _kind);
    static void RemoveBonus(int _groupID);
    static void ApplyBonus(int _groupID);
    // The same bonus fired again on a board dealt afresh, as a resumed game does: a removal
    // takes the dud `_dud` it took then rather than a new draw. False when the group holds no
    // bonus, or that dud is not on the board.
    static bool ReplayBonus(int _groupID, int _dud);
    static void RemoveFromGroup(int _groupID, bool _addFakes);

    static CellGroup* Find(int _groupID);
};
