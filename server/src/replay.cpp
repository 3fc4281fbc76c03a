#include "replay.h"

#include <algorithm>
#include <set>

#include "rules/rules.h"

namespace zs {
namespace {

// The bonus group holding a cell, or -1.
int BonusGroupAt(const rules::BoardPlan& plan, int cell) {
    for (std::size_t g = 0; g < plan.groups.size(); ++g) {
        const rules::PlannedGroup& group = plan.groups[g];
        if (group.bonus == rules::BonusKind::None) continue;
        const auto cells = rules::BoardPlan::Cells(group);
        if (std::find(cells.begin(), cells.end(), cell) != cells.end()) return static_cast<int>(g);
    }
    return -1;
}

}  // namespace

Replayed Replay(const rules::daily::DayDeal& deal, const std::vector<Move>& moves) {
    Replayed out;
    const rules::GameDraw& draw = deal.draw;
    int lives = rules::STARTING_LIVES;
    std::set<int> fired;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        auto refuse = [&](std::string reason) {
            out.valid = false;
            out.badMove = static_cast<int>(i);
            out.reason = std::move(reason);
            return out;
        };
        if (out.result != rules::daily::IN_PLAY) return refuse("the game had already ended");
        if (const auto* bonus = std::get_if<BonusMove>(&moves[i])) {
            const int group =
                bonus->cell >= 0 && bonus->cell < rules::CELL_COUNT ? BonusGroupAt(deal.plan, bonus->cell) : -1;
            if (group < 0) return refuse("no bonus pair holds that cell");
            if (!fired.insert(group).second) return refuse("that bonus pair was already fired");
            if (deal.plan.groups[static_cast<std::size_t>(group)].bonus == rules::BonusKind::ExtraLife)
                lives = rules::LivesAfterExtraLife(lives);
            continue;
        }
        const std::string& word = std::get<GuessMove>(moves[i]).word;
        if (std::find(draw.candidates.begin(), draw.candidates.end(), word) == draw.candidates.end() ||
            !rules::Judgeable(word, draw.password))
            return refuse("that word is not on the board");
        const int likeness = rules::Likeness(word, draw.password);
        out.marks.push_back({likeness, draw.passwordLength});
        if (rules::IsCorrect(likeness, draw.passwordLength)) {
            out.result = static_cast<int>(out.marks.size());
        } else {
            lives = rules::LivesAfterWrongGuess(lives);
            if (!rules::IsAlive(lives)) out.result = rules::daily::LOST;
        }
    }
    if (out.result == rules::daily::IN_PLAY) out.result = rules::daily::LOST;
    return out;
}

}  // namespace zs
