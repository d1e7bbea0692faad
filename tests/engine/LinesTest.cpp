/*
 * Tests Circle's point generation from a radius and a step in degrees, Lines' storage of segments
 * as point pairs, how clones treat colour and opacity, and one drawing test. A circle's outline is
 * stored as segment pairs, one segment per angle from 0 up to and including 360 at the given step,
 * and the first segment runs from angle 0 to angle 0. The drawing test renders a white line across
 * the window through a pixel scene and reads the pixels back.
 */
#include "engine/Circle.h"
#include "engine/Lines.h"
#include "tests/engine/EngineHarness.h"
#include "tests/engine/PixelScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Core::SmartPointer;
using Engine::Circle;
using Engine::Lines;

// Uses a tolerance of 1e-5 because the points come from sin and cos, so an exact compare would
// fail on values such as cos 90.
void ExpectNear(const Math::Vector3D& actual, const Math::Vector3D& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

TEST(Circle, BuildInQuarterTurns)
{
    const float r = 3.0f;
    SmartPointer<Circle> circle(new Circle(r, 90));
    // A step of 90 gives the angles 0, 90, 180, 270 and 360: five segments and ten points, the
    // first segment zero-length at (r, 0, 0).
    const std::vector<Math::Vector3D> expected = {{r, 0, 0},  {r, 0, 0},  {r, 0, 0},  {0, r, 0}, {0, r, 0},
                                                  {-r, 0, 0}, {-r, 0, 0}, {0, -r, 0}, {0, -r, 0}, {r, 0, 0}};
    ASSERT_EQ(circle->GetPoints().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ExpectNear(circle->GetPoints()[i], expected[i], "point");
}

TEST(Circle, BuildStepTable)
{
    SmartPointer<Circle> circle(new Circle(1.0f, 5));
    // A step of 5 gives 73 angles from 0 to 360, so 73 segments and 146 points, the last one back
    // at angle 0.
    EXPECT_EQ(circle->GetPoints().size(), 146u);
    ExpectNear(circle->GetPoints().back(), {1.0f, 0.0f, 0.0f}, "closes at 360");

    circle->Build(2.0f, 7);
    // Angles 0 to 357: 52 segments, the outline left open.
    ASSERT_EQ(circle->GetPoints().size(), 104u);
    // Uses the same approximation of pi for the expected end point, so the small tolerance holds.
    const float last = 357.0f * 3.14159265f / 180.0f;
    ExpectNear(circle->GetPoints().back(), {2.0f * std::cos(last), 2.0f * std::sin(last), 0.0f}, "357");

    // A step that never reaches 361 gives nothing.
    for (int step : {0, -5}) {
        circle->Build(1.0f, step);
        EXPECT_TRUE(circle->GetPoints().empty()) << step;
    }
    circle->Build(1.0f, 2147483647);
    // Only angle 0 fits below 361, so the result is one zero-length segment of two points.
    EXPECT_EQ(circle->GetPoints().size(), 2u);
}

TEST(Lines, SegmentsAreStoredInPairs)
{
    SmartPointer<Lines> lines(new Lines());
    lines->AddLine({0, 0, 0}, {1, 0, 0}, 7);
    lines->AddLine({2, 0, 0}, {3, 0, 0}, 7);
    lines->SetLineEnd(1, {9, 9, 9});
    lines->SetLineStart(0, {-1, 0, 0});
    ASSERT_EQ(lines->GetPoints().size(), 4u);
    EXPECT_EQ(lines->GetPoints()[3].x, 9.0f);
    EXPECT_EQ(lines->GetPoints()[0].x, -1.0f);
    // GetLineEnd answers a pointer into the point storage, not a copy.
    EXPECT_EQ(lines->GetLineEnd(1), &lines->GetPoints()[3]);
    EXPECT_EQ(lines->GetLineStart(1)->x, 2.0f);
}

TEST(Lines, CloneResetsTheColourButACircleKeepsIt)
{
    const Math::Color colour{0.25f, 0.5f, 0.75f, 0.5f};
    SmartPointer<Lines> lines(new Lines());
    lines->AddLine({0, 0, 0}, {1, 0, 0}, 0);
    lines->SetColor(colour);
    lines->SetOpacity(0.3f);
    SmartPointer<Lines> linesCopy(static_cast<Lines*>(lines->CloneNode()));
    // A Lines copy comes back white, fully opaque and with opacity 1, yet it keeps its segments.
    EXPECT_EQ(linesCopy->GetColor().r, 1.0f);
    EXPECT_EQ(linesCopy->GetColor().a, 1.0f);
    EXPECT_EQ(linesCopy->GetOpacity(), 1.0f);
    EXPECT_EQ(linesCopy->GetPoints().size(), 2u);

    SmartPointer<Circle> circle(new Circle(1.0f, 90));
    circle->SetColor(colour);
    circle->SetOpacity(0.3f);
    SmartPointer<Circle> circleCopy(static_cast<Circle*>(circle->CloneNode()));
    // A Circle copy keeps the colour and opacity set on the original, and its ten points from the
    // step of 90.
    EXPECT_EQ(circleCopy->GetColor().r, 0.25f);
    EXPECT_EQ(circleCopy->GetColor().a, 0.5f);
    EXPECT_EQ(circleCopy->GetOpacity(), 0.3f);
    EXPECT_EQ(circleCopy->GetPoints().size(), 10u);
}

class LinesGL : public KelTest::EngineGLTest
{
};

TEST_F(LinesGL, WhiteLineLightsTheCentre)
{
    KelTest::PixelScene scene;
    SmartPointer<Lines> lines(new Lines());
    // Through the centres of the middle row of pixels.
    lines->AddLine({-40.0f, 0.5f, 0.0f}, {40.0f, 0.5f, 0.0f}, 0);
    scene.scene->Attach(lines.Get());
    scene.Render();
    const KelTest::Rgb centre = KelTest::ReadPixelRGB(32, 32);
    // Some channel brighter than 100 counts as lit, which allows for blending or filtering of the
    // line; the pixel 22 rows away must stay black.
    EXPECT_GT(std::max({centre.r, centre.g, centre.b}), 100) << centre;
    EXPECT_EQ(KelTest::ReadPixelRGB(32, 10).r, 0);
}

} // namespace
