/*
 * Tests the small helpers. FormatTiming prints milliseconds as minutes, seconds and hundredths.
 * EaseOutCubic and Lerp map a time within a duration onto a range. IsPointInBox leaves out its
 * edges. FindObjectByName searches the current level's layers in order and matches both the name
 * and the requested type.
 */
#include "framework/Camera.h"
#include "framework/Layer.h"
#include "framework/Sprite.h"
#include "framework/Text.h"
#include "game/common/GameUtilities.h"
#include "game/common/MountedSpriteClass.h"
#include "tests/support/DunehopFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using KelTest::DunehopTest;

TEST(GameUtilities, TimesEasesAndBoxes)
{
    // Hundredths are cut, not rounded: 61234 ms is 61 s and 234 ms, so 01:01:23, and 59999 stays
    // 00:59:99. Minutes widen past two digits, a negative time prints dashes, and 2147483647 is
    // 35791 minutes with 23647 ms left, so 23 s and 64 hundredths.
    const struct
    {
        int milliseconds;
        const char* text;
    } timings[] = {{0, "00:00:00"},         {61234, "01:01:23"}, {59999, "00:59:99"},
                   {6000000, "100:00:00"},  {83456, "01:23:45"}, {-1, "--:--:--"},
                   {2147483647, "35791:23:64"}};
    for (const auto& row : timings)
        EXPECT_EQ(FormatTiming(row.milliseconds), row.text) << row.milliseconds;

    // Half of a duration of 1 is 1 − 0.5³ = 0.875 of the way from 0 to 100.
    EXPECT_EQ(EaseOutCubic(0.5f, 1.0f, 0.0f, 100.0f), 87.5f);
    EXPECT_EQ(EaseOutCubic(1.0f, 1.0f, 1.0f, 0.0f), 0.0f);
    // Not clamped.
    EXPECT_EQ(EaseOutCubic(2.0f, 1.0f, 0.0f, 1.0f), 2.0f);
    // 0.5 of a duration of 2 is a quarter of the way from 10 to 20.
    EXPECT_EQ(Lerp(0.5f, 2.0f, 10.0f, 20.0f), 12.5f);

    // The edge itself is outside.
    EXPECT_FALSE(IsPointInBox(10.0f, 0.0f, 0.0f, 0.0f, 20.0f, 20.0f));
    EXPECT_TRUE(IsPointInBox(9.99f, 0.0f, 0.0f, 0.0f, 20.0f, 20.0f));
    EXPECT_FALSE(IsPointInBox(0.0f, -10.0f, 0.0f, 0.0f, 20.0f, 20.0f));
}

TEST_F(DunehopTest, FindObjectByNameTakesTheFirstOfItsTypeInLayerOrder)
{
    StartAtLevel(0);
    // Nothing is found until the first step has started the level.
    EXPECT_EQ(FindObjectByName<Kelvane::GameObject>("camera0"), nullptr) << "before the first level";
    Harness().Step(1);

    Kelvane::Level& level = *Game().GetCurrentLevel();
    auto* text = new Kelvane::Text();
    text->SetName("body");
    level.GetLayer(0)->AddGameObject(text);
    auto* sprite = new Kelvane::Sprite();
    sprite->SetName("body");
    level.GetLayer(1)->AddGameObject(sprite);

    // Found while still queued for the layers' next pass.
    EXPECT_EQ(FindObjectByName<Kelvane::Sprite>("body"), sprite);
    // Both objects are named "body". With GameObject either one matches, and the text on layer 0
    // comes before the sprite on layer 1.
    EXPECT_EQ(FindObjectByName<Kelvane::GameObject>("body"), text);
    EXPECT_EQ(FindObjectByName<MountedSpriteClass>("body"), nullptr);
    EXPECT_EQ(FindObjectByName<Kelvane::Sprite>("camera0"), nullptr);
    EXPECT_NE(FindObjectByName<Kelvane::Camera>("camera0"), nullptr);
    // Names are compared case for case.
    EXPECT_EQ(FindObjectByName<Kelvane::Sprite>("Body"), nullptr);
    Harness().Step(1);
    EXPECT_EQ(FindObjectByName<Kelvane::Sprite>("body"), sprite);
}

} // namespace
