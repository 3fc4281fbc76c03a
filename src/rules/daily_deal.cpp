/*
 * Seeds one random source from the date and passes it through the shuffle, the draw and the board
 * plan in that order, so an added, dropped or reordered draw changes everything dealt after it.
 */
#include "daily_deal.h"

#include <utility>

#include "daily.h"

namespace rules::daily {

DaySource SourceOf(std::vector<std::string> shippedWords, const std::string& date) {
    DaySource source{std::move(shippedWords), plat::RandomSource(SeedOf(date))};
    rules::Shuffle(source.order, source.random);
    return source;
}

DayDeal Deal(const std::vector<std::string>& shippedWords, const rules::WordCounts& counts, const std::string& date) {
    DaySource source = SourceOf(shippedWords, date);
    DayDeal deal;
    deal.draw = rules::DrawGame(source.order, counts, DIFFICULTY, source.random);
    if (deal.draw.filled) deal.plan = rules::PlanBoard(deal.draw, source.random);
    return deal;
}

}  // namespace rules::daily
