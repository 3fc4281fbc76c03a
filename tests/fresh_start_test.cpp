#include <gtest/gtest.h>

#include "flow/daily_manager.h"
#include "sys/clock.h"
#include "sys/fresh_start.h"

// A fresh start in one process puts back what a new process would start with, each holder by
// the reset it registered beside its fields: the game clock and the daily's test clock.
TEST(FreshStart, PutsTheClocksBack) {
    plat::Clock::Advance(2.5);
    DailyManager::systemSeconds = [] { return 1.0; };
    plat::FreshStart::Run();
    EXPECT_EQ(plat::Clock::Time(), 0.0);
    EXPECT_EQ(plat::Clock::DeltaTime(), 0.0f);
    EXPECT_EQ(plat::Clock::Frame(), 0u);
    EXPECT_EQ(DailyManager::systemSeconds, nullptr);
}
