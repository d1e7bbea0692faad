/*
 * Tests checked-call reporting: the report's exact text and its cut at 511 characters, which
 * failed calls end the process, the message box shown, how error numbers become 8-bit exit codes,
 * and a real exit in a death test. The fixture replaces the exit handler with one that throws
 * ProcessExit. Check can then begin a call, set errno and SDL's error text, and catch the exit
 * rather than end the test process.
 */
#include "platform/CheckedCall.h"

#include "tests/support/PlatformHandlers.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

namespace {

const char* const kDestroyReport = "The \"DestroyWindow\" function failed with error 5: Input/output error\n"
                                   "Enclosing Function: PAL::Window::Destory\n"
                                   "File: PAL_Window\n"
                                   "Line: 677";

TEST(CheckedCallReport, HasTheExactTextAndIsCut)
{
    EXPECT_EQ(PAL::FormatCheckedCallReport("DestroyWindow", 5, "Input/output error", "PAL::Window::Destory",
                                           "PAL_Window", 677),
              kDestroyReport);

    // A 600-character name pushes the report past the cap. The result is exactly the first 511
    // characters of the uncut text.
    const std::string longName(600, 'x');
    const std::string report = PAL::FormatCheckedCallReport(longName, 5, "text", "E", "F", 1);
    EXPECT_EQ(report.size(), 511u);
    EXPECT_EQ(report, ("The \"" + longName).substr(0, 511));
}

struct ProcessExit
{
    int code;
    std::string report;
};

// Replaces the test main's exit handler by one that records and throws, so a
// test sees the exit a failed check would make.
class CheckedCall : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // previous_ keeps the test main's handler so TearDown can put it back.
        previous_ = PAL::SetExitHandler([](int code, const std::string& report) { throw ProcessExit{code, report}; });
    }
    void TearDown() override { PAL::SetExitHandler(previous_); }

    // Runs a checked call begun on line 676 whose call left errno and SDL's
    // error text as given; the exit it causes, if any.
    static std::optional<ProcessExit> Check(bool failed, int error, const char* sdlError)
    {
        PAL::BeginWin32Call("DestroyWindow", "PAL::Window::Destory", 676, "PAL_Window");
        // Set after BeginWin32Call, because Begin clears earlier errors, as
        // BeginClearsEarlierErrors shows.
        errno = error;
        if (sdlError)
            SDL_SetError("%s", sdlError);
        try {
            PAL::CheckWin32Call(failed);
        } catch (const ProcessExit& exit) {
            return exit;
        }
        return std::nullopt;
    }

private:
    PAL::ExitHandler previous_;
};

TEST_F(CheckedCall, ReportsOnlyFailuresWithAnError)
{
    // No exit and no message box if the call did not fail, even with errno set, or if it failed
    // with neither errno nor SDL text.
    EXPECT_FALSE(Check(false, 5, "ignored"));
    EXPECT_FALSE(Check(true, 0, nullptr));
    EXPECT_TRUE(KelTest::RecordedMessageBoxes().empty());

    // errno 5 gives exit code 5, the full report with the system's error text, and one error box
    // with a single OK button.
    const std::optional<ProcessExit> systemError = Check(true, 5, nullptr);
    ASSERT_TRUE(systemError);
    EXPECT_EQ(systemError->code, 5);
    EXPECT_EQ(systemError->report, kDestroyReport);
    ASSERT_EQ(KelTest::RecordedMessageBoxes().size(), 1u);
    const PAL::MessageBoxRequest& box = KelTest::RecordedMessageBoxes()[0];
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.text, kDestroyReport);
    EXPECT_EQ(box.iconKind, 3);
    EXPECT_EQ(box.icon, PAL::MessageBoxIcon::Error);
    EXPECT_EQ(box.buttons, std::vector<PAL::MessageBoxButton>{PAL::MessageBoxButton::OK});

    // With errno 0, SDL's text takes its place and the code becomes 1.
    const std::optional<ProcessExit> sdlError = Check(true, 0, "No OpenGL context has been made current");
    ASSERT_TRUE(sdlError);
    EXPECT_EQ(sdlError->code, 1);
    EXPECT_NE(sdlError->report.find("failed with error 1: No OpenGL context has been made current\n"),
              std::string::npos);
}

TEST_F(CheckedCall, BeginClearsEarlierErrors)
{
    errno = 5;
    SDL_SetError("stale");
    // Check passes errno 0 and no SDL text, so the absence of an exit shows Begin dropped the
    // stale values set above.
    EXPECT_FALSE(Check(true, 0, nullptr));
}

TEST(CheckedCallExitCode, KeepsFailuresVisibleInEightBits)
{
    const struct
    {
        int error;
        int exitCode;
    } cases[] = {{5, 5}, {256, 1}, {511, 255}, {1, 1}};
    // 5 and 1 are kept, and 511 becomes 255. 256, whose low eight bits are zero, becomes 1 rather
    // than 0, which would read as success.
    for (const auto& c : cases)
        EXPECT_EQ(PAL::ExitCodeForError(c.error), c.exitCode) << c.error;
}

TEST(CheckedCallDeathTest, EndsTheProcessWithTheErrorCodeAndTheReportOnStderr)
{
    // The handler is cleared inside the child process, so the default exit runs. The report
    // reaches stderr prefixed with "Error: ".
    EXPECT_EXIT(
        {
            PAL::SetExitHandler(nullptr);
            PAL::BeginWin32Call("DestroyWindow", "PAL::Window::Destory", 676, "PAL_Window");
            errno = 5;
            PAL::CheckWin32Call(true);
        },
        ::testing::ExitedWithCode(5), "Error: The \"DestroyWindow\" function failed with error 5: Input/output error\n"
                                      "Enclosing Function: PAL::Window::Destory\nFile: PAL_Window\nLine: 677");
}

} // namespace
