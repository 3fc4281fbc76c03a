#include "core/group_manager.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/game_events.h"
#include "core/game_sounds.h"
#include "core/guesses.h"
#include "core/lives_manager.h"
#include "core/terminal_creator.h"
#include "core/ui_button.h"
#include "rules/assist.h"
#include "rules/board.h"
#include "rules/rules.h"
#include "sys/log.h"
#include "sys/random.h"

// A life at the most, like a removal with no dud left, changes nothing, and says so.
void ExtraLife::Result() {
    plat::Log::Write("AddLife");
    const bool full = rules::LivesFull(LivesManager::GetLives());
    LivesManager::AddLife();
    plat::Sound::Play(GameSounds::EXTRA_LIFE);
    GameEvents::BonusFired(full ? GameEvents::Bonus::LivesFull : GameEvents::Bonus::LifeAdded);
}

void RemoveDud::Result() {
    plat::Log::Write("RemoveDud");
    const bool none = GroupManager::dudGroupIDs.empty();
    if (!none) plat::Sound::Play(GameSounds::DUD_REMOVED);
    GroupManager::RemoveDudGroup();
    GameEvents::BonusFired(none ? GameEvents::Bonus::NoDudLeft : GameEvents::Bonus::DudRemoved);
}

CellGroup* GroupManager::Find(int _groupID) {
    auto it = cellGroups.find(_groupID);
    return it == cellGroups.end() ? nullptr : &it->second;
}

void GroupManager::AddToDictionary(int _groupID, UI_Button* _button) {
    // The generators register IDs in rising order, so the newest group is the usual target
    // and the end of the map the usual place for a new one.
    if (!cellGroups.empty()) {
        auto last = std::prev(cellGroups.end());
        if (last->first == _groupID) {
            last->second.buttons.push_back(_button);
            return;
        }
        if (last->first < _groupID) {
            cellGroups.emplace_hint(cellGroups.end(), _groupID, CellGroup(_groupID, _button));
            return;
        }
    }
    if (CellGroup* group = Find(_groupID)) {
        group->buttons.push_back(_button);
        return;
    }
    cellGroups.emplace(_groupID, CellGroup(_groupID, _button));
}

void GroupManager::SetContents(int _groupID, std::string _content) {
    if (!cellGroups.empty() && std::prev(cellGroups.end())->first == _groupID) {
        std::prev(cellGroups.end())->second.contents = std::move(_content);
        return;
    }
    if (CellGroup* group = Find(_groupID)) group->contents = std::move(_content);
}

std::string GroupManager::GetContents(int _groupID) {
    const CellGroup* group = Find(_groupID);
    return group ? group->contents : std::string();
}

std::string GroupManager::ShownText(int _groupID) {
    const CellGroup* group = Find(_groupID);
    if (!group) return {};
    std::string text;
    for (const UI_Button* b : group->buttons) text += b->Label();
    return text;
}

void GroupManager::HighlightGroup(int _groupID) {
    CellGroup* group = Find(_groupID);
    if (!group) return;
    // The end effect lights the disabled password; only the player's moves tick.
    if (_groupID != lastHighlightedID && !group->buttons.empty() && group->buttons.front()->isEnabled)
        plat::Sound::Play(GameSounds::TICK, GameSounds::TICK_INTERVAL);
    lastHighlightedID = _groupID;
    for (UI_Button* b : group->buttons) b->OnPointerEnter(nullptr);
}

void GroupManager::UnHighlightGroup(int _groupID) {
    if (CellGroup* group = Find(_groupID))
        for (UI_Button* b : group->buttons) b->OnPointerExit(nullptr);
}

void GroupManager::UnHighlightAllGroups() {
    for (auto& [id, group] : cellGroups)
        for (UI_Button* b : group.buttons) b->OnPointerExit(nullptr);
}

void GroupManager::ClearDictionary() {
    cellGroups.clear();
    lastHighlightedID = -1;
}

void GroupManager::ClearDudList() { dudGroupIDs.clear(); }

void GroupManager::AddDud(int _groupID) { dudGroupIDs.push_back(_groupID); }

bool GroupManager::IsDudGroup(int _groupID) {
    return std::find(dudGroupIDs.begin(), dudGroupIDs.end(), _groupID) != dudGroupIDs.end();
}

void GroupManager::RemoveDudGroup() {
    if (dudGroupIDs.empty()) return;
    const auto replayed = std::find(dudGroupIDs.begin(), dudGroupIDs.end(), std::exchange(state.value.replayDud, -1));
    int i = static_cast<int>(replayed - dudGroupIDs.begin());
    if (replayed == dudGroupIDs.end()) {
        std::vector<bool> guessed;
        for (int g : dudGroupIDs) guessed.push_back(rules::AlreadyGuessed(GetContents(g), Guesses::List()));
        i = rules::PickDud(guessed, Guesses::AssistOn(), plat::Random::Source());
    }
    const int g = dudGroupIDs[static_cast<std::size_t>(i)];
    dudGroupIDs.erase(dudGroupIDs.begin() + i);
    lastRemovedDud = g;
    RemoveFromGroup(g, true);
}

bool GroupManager::ReplayBonus(int _groupID, int _dud) {
    const CellGroup* group = Find(_groupID);
    if (!group || !group->isBonus()) return false;
    const bool removes = dynamic_cast<const RemoveDud*>(group->action.get()) != nullptr;
    // The same dud, and only a removal takes one; a removal that found none finds none again.
    if (removes != (_dud >= 0) && !(removes && dudGroupIDs.empty())) return false;
    if (_dud >= 0 && !IsDudGroup(_dud)) return false;
    state.value.replayDud = _dud;
    ApplyBonus(_groupID);
    state.value.replayDud = -1;
    return true;
}

void GroupManager::RemoveAllDudGroups() {
    const std::vector<int> duds = dudGroupIDs;
    for (int g : duds) RemoveFromGroup(g, true);
    dudGroupIDs.clear();
}

void GroupManager::SetBonus(int _groupID, std::unique_ptr<CellAction> _bonus) {
    if (CellGroup* group = Find(_groupID)) group->action = std::move(_bonus);
}

void GroupManager::GiveBonus(int _groupID) { GiveBonus(_groupID, rules::DrawBonusKind(plat::Random::Source())); }

void GroupManager::GiveBonus(int _groupID, rules::BonusKind _kind) {
    if (_kind == rules::BonusKind::ExtraLife)
        SetBonus(_groupID, std::make_unique<ExtraLife>());
    else if (_kind == rules::BonusKind::RemoveDud)
        SetBonus(_groupID, std::make_unique<RemoveDud>());
}

void GroupManager::RemoveBonus(int _groupID) { SetBonus(_groupID, nullptr); }

void GroupManager::ApplyBonus(int _groupID) {
    CellGroup* group = Find(_groupID);
    if (!group || !group->isBonus()) return;
    // A daily game's moves go to the game service: a bonus pair fired is named by its first cell.
    if (!group->buttons.empty()) {
        const auto& cells = TerminalCreator::Get().allCellButtons;
        const auto at = std::find(cells.begin(), cells.end(), group->buttons.front());
        if (at != cells.end()) GameEvents::MoveMade("", static_cast<int>(at - cells.begin()));
    }
    lastRemovedDud = -1;
    // The action may split other groups (a removed dud) but never this one, and
    // std::map keeps references stable across insertions.
    group->ApplyBonus();
    RemoveBonus(_groupID);
    RemoveFromGroup(_groupID, false);
    GameEvents::BonusUsed(_groupID, lastRemovedDud);
}

void GroupManager::RemoveFromGroup(int _groupID, bool _addFakes) {
    if (!Find(_groupID)) return;
    UnHighlightGroup(_groupID);
    // A split group is no word any more: nothing the assist said of it holds.
    for (UI_Button* b : Find(_groupID)->buttons) b->SetMark(rules::WordMark::None);
    // Copy the list: registering g + i inserts into the map while we walk the cells.
    const std::vector<UI_Button*> cells = Find(_groupID)->buttons;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        UI_Button* cell = cells[i];
        if (i >= 1) {
            cell->groupID = _groupID + static_cast<int>(i);
            AddToDictionary(cell->groupID, cell);
        }
        if (_addFakes) cell->SetLabel(TerminalCreator::Get().RandomSymbol());
        SetContents(cell->groupID, cell->Label());
    }
    CellGroup* group = Find(_groupID);
    // erase, not resize: resize(1) trips a false -Warray-bounds in GCC 12 release builds.
    if (group->buttons.size() > 1) group->buttons.erase(group->buttons.begin() + 1, group->buttons.end());
}
