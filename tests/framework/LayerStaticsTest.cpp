// A layer's static geometry: ids, the grid, and its display as line and
// circle objects.
#include "collision/CollisionEngine.h"
#include "framework/Circle.h"
#include "framework/Game.h"
#include "framework/Layer.h"
#include "framework/Line.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using LayerStatics = KelTest::GameTest;

// Two colours that differ in red and blue, so a recolouring shows in the displays' modulation
// colour.
const Math::Color kOrange{1.0f, 0.5f, 0.0f, 1.0f};
const Math::Color kTeal{0.0f, 0.5f, 0.5f, 1.0f};

::testing::AssertionResult SameColor(const Math::Color& actual, const Math::Color& expected)
{
    // Exact float equality on all four channels, so a colour must come back exactly as it was set.
    if (actual.r == expected.r && actual.g == expected.g && actual.b == expected.b && actual.a == expected.a)
        return ::testing::AssertionSuccess();
    // On a mismatch the message shows the actual colour as (r, g, b, a).
    return ::testing::AssertionFailure() << "(" << actual.r << ", " << actual.g << ", " << actual.b << ", "
                                         << actual.a << ")";
}

TEST_F(LayerStatics, FirstStaticsOfANewGameTakeTheBandBases)
{
    Kelvane::Layer layer(0.0f);
    // On a fresh game, segments and circles draw ids from separate counters: the first segment
    // gets 3536 and the first circle 536.
    EXPECT_EQ(layer.AddStaticLineSegment({0.0f, 0.0f}, {10.0f, 0.0f}, 0, 1), 3536u);
    EXPECT_EQ(layer.AddStaticCircle({0.0f, 0.0f}, 5.0f, 0, 2), 536u);
    // The next segment takes 3537, and its third argument, 3, shows up shifted into the bits from
    // 16 up; the first two calls passed 0 there.
    EXPECT_EQ(layer.AddStaticLineSegment({0.0f, 0.0f}, {0.0f, 10.0f}, 3, 4), 3537u | 3u << 16);
}

TEST_F(LayerStatics, CollisionPropertiesBuildTheGridAndKeepTheValues)
{
    Kelvane::Layer layer(0.0f);
    // The grid is built at once, in the collision layer named by the layer's collision id.
    layer.SetCollisionProperties({-320.0f, -240.0f}, 640, 480, 20);
    const Collision2D::LayerPartition& grid =
        Game().GetCollisionEngine()->GetLayer(layer.GetCollisionId())->GetPartition();
    // The grid uses cells of 50 although 20 was passed; 13 columns by 10 rows cover 640 by 480 at
    // that size (12.8 and 9.6 rounded up). The layer itself still reports the 20 it was given.
    EXPECT_EQ(grid.GetCellSize(), 50.0f);
    EXPECT_EQ(grid.GetColumns(), 13);
    EXPECT_EQ(grid.GetRows(), 10);
    EXPECT_EQ(grid.GetOrigin(), (Math::Vector2D{-320.0f, -240.0f}));
    EXPECT_EQ(layer.GetPartitionOrigin(), (Math::Vector2D{-320.0f, -240.0f}));
    EXPECT_EQ(layer.GetPartitionWidth(), 640);
    EXPECT_EQ(layer.GetPartitionHeight(), 480);
    EXPECT_EQ(layer.GetPartitionCellSize(), 20);
}

TEST_F(LayerStatics, DisplayShowsEachStaticOnceAndHidingDestroysAll)
{
    Kelvane::Layer layer(0.0f);
    // The colour is set before any display exists, and the circle checked below must still carry
    // it.
    layer.SetCollisionDataColor(kOrange);
    layer.AddStaticLineSegment({1.0f, 2.0f}, {3.0f, 4.0f}, 0, 0);
    layer.AddStaticCircle({5.0f, 6.0f}, 7.0f, 0, 0);
    // Turning the display on makes one Line per segment and one Circle per circle, each with the
    // static's own geometry and with this layer as its layer.
    layer.SetVisibleCollisionData(true);
    ASSERT_EQ(layer.GetLineDisplays().size(), 1u);
    ASSERT_EQ(layer.GetCircleDisplays().size(), 1u);
    const Kelvane::Line& line = *layer.GetLineDisplays()[0];
    const Kelvane::Circle& circle = *layer.GetCircleDisplays()[0];
    EXPECT_EQ(line.GetStart(), (Math::Vector2D{1.0f, 2.0f}));
    EXPECT_EQ(line.GetEnd(), (Math::Vector2D{3.0f, 4.0f}));
    EXPECT_EQ(circle.GetPosition(), (Math::Vector2D{5.0f, 6.0f}));
    EXPECT_EQ(circle.GetRadius(), 7.0f);
    EXPECT_TRUE(SameColor(circle.GetModulationColor(), kOrange));
    EXPECT_EQ(line.GetLayer(), &layer);

    // Shown again: only the static added since.
    layer.AddStaticLineSegment({8.0f, 8.0f}, {9.0f, 9.0f}, 0, 0);
    layer.SetVisibleCollisionData(true);
    ASSERT_EQ(layer.GetLineDisplays().size(), 2u);
    EXPECT_EQ(layer.GetLineDisplays()[1]->GetStart(), (Math::Vector2D{8.0f, 8.0f}));
    EXPECT_EQ(layer.GetCircleDisplays().size(), 1u);

    // Recolouring reaches displays that already exist, not only ones made later.
    layer.SetCollisionDataColor(kTeal);
    for (const auto& shown : layer.GetLineDisplays())
        EXPECT_TRUE(SameColor(shown->GetModulationColor(), kTeal));
    EXPECT_TRUE(SameColor(layer.GetCircleDisplays()[0]->GetModulationColor(), kTeal));

    // A copy of the pointers keeps the displays alive after the layer lets go, so their state can
    // still be checked.
    const std::vector<Core::SmartPointer<Kelvane::Line>> lines = layer.GetLineDisplays();
    layer.SetVisibleCollisionData(false);
    EXPECT_FALSE(layer.GetVisibleCollisionData());
    EXPECT_TRUE(layer.GetLineDisplays().empty());
    EXPECT_TRUE(layer.GetCircleDisplays().empty());
    // The destruction shows only after a pass: then each display is destroyed and no longer names
    // the layer.
    layer.Update(0.0f);
    for (const auto& shown : lines) {
        EXPECT_TRUE(shown->IsDestroyed());
        EXPECT_EQ(shown->GetLayer(), nullptr);
    }
}

TEST_F(LayerStatics, DisplayObjectsDestroyedElsewhereAreSkipped)
{
    Kelvane::Layer layer(0.0f);
    layer.AddStaticLineSegment({1.0f, 2.0f}, {3.0f, 4.0f}, 0, 0);
    layer.AddStaticLineSegment({5.0f, 6.0f}, {7.0f, 8.0f}, 0, 0);
    layer.SetVisibleCollisionData(true);
    // This pass lets the displays settle in before one of them is destroyed from outside the
    // layer.
    layer.Update(0.0f);
    layer.GetLineDisplays()[0]->Destroy();
    // After the next pass the destroyed display is out of the list, and the recolour that follows
    // meets only the remaining one.
    layer.Update(0.0f);
    layer.SetCollisionDataColor(kTeal);
    EXPECT_EQ(layer.GetLineDisplays().size(), 1u);
    layer.SetVisibleCollisionData(false);
    layer.Update(0.0f);
    EXPECT_TRUE(layer.GetLineDisplays().empty());
}

} // namespace
