// One level built the way the game's level builders build theirs, run whole
// frame after frame: a body falls under gravity onto ground that only a
// static collision file provides, and comes to rest where it is drawn.
#include "framework/Game.h"
#include "framework/Sprite.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GameSkeleton.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace {

using KelTest::GameHarness;
using KelTest::Rgb;

using KelTest::kRed;
using KelTest::kBlue;

// The ground's user id in the file.
constexpr std::uint32_t kGroundId = 7;
// Speed gravity (9.8) adds in one pass of the fixed frame time.
constexpr float kOneFrameOfGravity = 9.8f * static_cast<float>(GameHarness::kFixedFrameTime / 1000.0);

// The slice: a one-level game whose builder makes the skeleton and a 64 x 64
// red body at (0, 0) in layer1; its ground is level0_layer1.txt alone.
class Slice
{
public:
    Slice()
        : harness_(KelTest::TestGameCreator(new KelTest::TestLevelFactory({"slice"}, {[this](unsigned index) {
              const KelTest::Skeleton skeleton = KelTest::BuildSkeleton(index);
              body_ = KelTest::AddFallingBox(*skeleton.layer1, "body", image_, {0.0f, 0.0f}, 32.0f);
              return skeleton.level;
          }})))
    {
        // Written before the first pass builds the level.
        harness_.WriteFile(GameHarness::StaticCollisionFile(0, 1),
                           "LineSegments 1\r\n-400,-200, 400,-200, 0,7\r\nCircles 0\r\n");
        image_ = KelTest::WriteSolidImage(harness_, "body.png", 64, kRed);
    }

    GameHarness& Harness() { return harness_; }
    Kelvane::Sprite& Body() const { return *body_; }

    // The body's position bits after each of passes passes.
    std::vector<std::uint64_t> Trace(int passes)
    {
        std::vector<std::uint64_t> trace;
        for (int i = 0; i < passes; ++i) {
            harness_.Step(1);
            trace.push_back(std::uint64_t{std::bit_cast<std::uint32_t>(body_->GetPositionX())} << 32 |
                            std::bit_cast<std::uint32_t>(body_->GetPositionY()));
        }
        return trace;
    }

private:
    std::string image_;
    Kelvane::Sprite* body_ = nullptr;
    GameHarness harness_;
};

TEST(VerticalSlice, BodyFallsOntoTheFileGroundAndRestsWhereItIsDrawn)
{
    Slice slice;
    ASSERT_EQ(slice.Harness().Step(1), 1);
    EXPECT_EQ(slice.Body().GetPositionX(), 0.0f);
    EXPECT_EQ(slice.Body().GetPositionY(), 0.0f);

    const std::vector<Rgb> start = slice.Harness().StepAndRead({{400, 300}, {100, 100}});
    EXPECT_RGB_NEAR(start[0], kRed);
    EXPECT_RGB_NEAR(start[1], kBlue);

    ASSERT_EQ(slice.Harness().Step(297), 297);
    const std::vector<Rgb> rest = slice.Harness().StepAndRead({{400, 132}, {400, 300}});
    EXPECT_NEAR(slice.Body().GetPositionY(), -168.0f, 3.0f);
    // A body on the ground keeps a small limit cycle of contact and release
    // (the physics scenes show the same): its speed stays below what one
    // frame of gravity gives.
    float speed = 1.0f;
    ASSERT_TRUE(slice.Body().GetSpeed(speed));
    EXPECT_LT(speed, kOneFrameOfGravity);
    EXPECT_TRUE(slice.Body().ObjectInCollision());
    EXPECT_GE(slice.Body().GetCollisionResults().GetNumberOfCollidedLineSegments(), 1);
    EXPECT_TRUE(slice.Body().GetCollisionResults().IsCollidedWithLineSegment(kGroundId));
    EXPECT_RGB_NEAR(rest[0], kRed);
    EXPECT_RGB_NEAR(rest[1], kBlue);
}

TEST(VerticalSlice, TwoRunsInOneProcessGiveTheSameBits)
{
    std::vector<std::uint64_t> first;
    {
        Slice slice;
        first = slice.Trace(300);
    }
    Slice slice;
    EXPECT_EQ(slice.Trace(300), first);
}

} // namespace
