#pragma once

#include <string>
#include <variant>
#include <vector>

#include "rules/daily.h"
#include "rules/daily_deal.h"

// A day's game replayed on the day's own board, as the game plays it: the result the moves reach.
namespace zs {

struct GuessMove {
    std::string word;
};
struct BonusMove {
    int cell = 0;  // row * 25 + column
};
using Move = std::variant<GuessMove, BonusMove>;

struct Replayed {
    bool valid = true;
    int badMove = -1;                    // the first move the board does not allow
    std::string reason;                  // why, for a person
    int result = rules::daily::IN_PLAY;  // a game left in play is lost, as the game counts it
    std::vector<rules::daily::Mark> marks;
};

Replayed Replay(const rules::daily::DayDeal& deal, const std::vector<Move>& moves);

}  // namespace zs
