/*
 * Checks that a line which cannot reach the log socket goes to standard error unchanged, with a
 * newline added at its end.
 */
#include "live/SystemLog.h"

#include <gtest/gtest.h>

namespace velmora::live {
namespace {

TEST(SystemLogTest, WithoutASyslogSocketTheLineGoesToStandardError) {
    const SystemLog log("/nonexistent/velmora-log-socket");
    ::testing::internal::CaptureStderr();
    log.write("palisor menu return origin=42 accepted=true");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "palisor menu return origin=42 accepted=true\n");
}

} // namespace
} // namespace velmora::live
