/*
 * Checks that ReportOnce writes each distinct line to stderr with a newline only the first time,
 * however often and in whatever order the line repeats.
 */
#include "core/ReportOnce.h"

#include <gtest/gtest.h>

#include <string>

TEST(ReportOnce, EachLineIsPrintedOnceForTheProcess)
{
    testing::internal::CaptureStderr();
    for (const char* line : {"ReportOnce test: first", "ReportOnce test: first", "ReportOnce test: second",
                             "ReportOnce test: first", "ReportOnce test: second"})
        Core::ReportOnce(line);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ReportOnce test: first\nReportOnce test: second\n");
}
