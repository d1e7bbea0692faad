/*
 * Tests PAL::MessageBox by replacing the process's message box handler. AnsweringHandler installs
 * a lambda that records the request and returns a chosen button, and it puts back the previous
 * handler when destroyed. The cases check which buttons each flags value shows, which integer
 * comes back for each pressed button, how icon kinds map, and what happens when no box is shown.
 */
#include "platform/MessageBox.h"

#include "tests/support/PlatformHandlers.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Button = PAL::MessageBoxButton;

// Answers with a chosen button (or none) instead of the test main's first one.
class AnsweringHandler
{
public:
    // The lambda captures this and writes seen_, so the object must outlive its time as the
    // installed handler. The destructor restores the handler that was there before.
    explicit AnsweringHandler(std::optional<Button> answer)
        : previous_(PAL::SetMessageBoxHandler([answer, this](const PAL::MessageBoxRequest& request) {
              seen_ = request;
              return answer;
          }))
    {
    }
    ~AnsweringHandler() { PAL::SetMessageBoxHandler(previous_); }

    const PAL::MessageBoxRequest& Seen() const { return seen_; }

private:
    PAL::MessageBoxRequest seen_;
    PAL::MessageBoxHandler previous_;
};

TEST(MessageBox, MapsButtonSetsAndAnswers)
{
    const struct
    {
        int flags;
        Button pressed;
        int answer;
        std::vector<Button> shown;
    } cases[] = {
        {34, Button::Cancel, 2, {Button::OK, Button::Cancel}},
        {34, Button::OK, 32, {Button::OK, Button::Cancel}},
        {66, Button::Retry, 64, {Button::Retry, Button::Cancel}},
        {72, Button::Abort, 0, {Button::Abort, Button::Retry, Button::Ignore}},
        {72, Button::Ignore, 8, {Button::Abort, Button::Retry, Button::Ignore}},
        {272, Button::No, 16, {Button::Yes, Button::No}},
        {272, Button::Yes, 256, {Button::Yes, Button::No}},
        {274, Button::Cancel, 2, {Button::Yes, Button::No, Button::Cancel}},
        {134, Button::Continue, 4, {Button::Cancel, Button::TryAgain, Button::Continue}},
        {134, Button::TryAgain, 128, {Button::Cancel, Button::TryAgain, Button::Continue}},
        {0, Button::OK, 32, {Button::OK}},
        {32 | 256, Button::OK, 32, {Button::OK}},
    };
    for (const auto& c : cases) {
        // Each case installs its own handler and restores the previous one at the end of the
        // iteration.
        AnsweringHandler handler(c.pressed);
        EXPECT_EQ(PAL::MessageBox("Caption", "Text", 1, c.flags), c.answer) << c.flags;
        EXPECT_EQ(handler.Seen().buttons, c.shown) << c.flags;
        // The request passes on the raw flags unchanged, along with the button list derived from
        // them.
        EXPECT_EQ(handler.Seen().buttonFlags, c.flags);
    }
}

TEST(MessageBox, MapsIconKinds)
{
    const struct
    {
        int kind;
        PAL::MessageBoxIcon icon;
    } cases[] = {
        {1, PAL::MessageBoxIcon::Information}, {2, PAL::MessageBoxIcon::Warning}, {3, PAL::MessageBoxIcon::Error},
        {4, PAL::MessageBoxIcon::Information}, {0, PAL::MessageBoxIcon::None},    {9, PAL::MessageBoxIcon::None},
    };
    for (const auto& c : cases) {
        // No handler is installed in this test, so the test main's handler records each box and
        // RecordedMessageBoxes shows the last one. Kind 4 maps like kind 1, and both 0 and 9 map
        // to no icon.
        PAL::MessageBox("Caption", "Text", c.kind, 32);
        ASSERT_FALSE(KelTest::RecordedMessageBoxes().empty());
        EXPECT_EQ(KelTest::RecordedMessageBoxes().back().icon, c.icon) << c.kind;
        EXPECT_EQ(KelTest::RecordedMessageBoxes().back().iconKind, c.kind);
    }
}

TEST(MessageBox, AnswersOkWhenNoBoxWasShownAndAlwaysWritesToStderr)
{
    // Answering nullopt stands for no box shown. The call still returns 32, the value OK gives in
    // the mapping test, and writes the caption and text as one line to stderr.
    AnsweringHandler handler(std::nullopt);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(PAL::MessageBox("Script Error", "bad.lua:3: syntax", 3, 274), 32);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Script Error: bad.lua:3: syntax\n");
    EXPECT_EQ(handler.Seen().caption, "Script Error");
    EXPECT_EQ(handler.Seen().text, "bad.lua:3: syntax");
}

} // namespace
