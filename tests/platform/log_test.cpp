/*
 * Checks that the log drops its oldest lines once it is full.
 */
#include "platform/log.h"

#include <gtest/gtest.h>

#include <string>

namespace thimble {
namespace {

TEST(LogTest, KeepsTheMostRecentLinesOnly) {
    Log log;
    const size_t written = Log::kKeptLines + 5;
    for (size_t i = 0; i < written; ++i) log.info("line " + std::to_string(i));
    log.error("the last");
    EXPECT_EQ(log.lines().size(), Log::kKeptLines);
    EXPECT_EQ(log.lines().front().text, "line 6");
    EXPECT_FALSE(log.contains("line 5"));
    EXPECT_TRUE(log.contains("line " + std::to_string(written - 1)));
    EXPECT_EQ(log.lines().back().level, LogLevel::Error);
}

}  // namespace
}  // namespace thimble
