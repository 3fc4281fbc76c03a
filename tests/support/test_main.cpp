#include <gtest/gtest.h>

#include "sys/log.h"

int main(int argc, char** argv) {
    // Tests read the log back; echoing every line would drown the test output.
    plat::Log::SetEcho(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
