/*
 * Tests the static circle and static line segment shapes. Each kind draws serial numbers from its
 * own counter, which ResetSerialCounters restarts so that the first shape gets 1. A copy takes a
 * fresh serial, deep-copies the geometry and keeps the other fields. A written record carries the
 * kind's counter. A good Read restores that counter, while a rejected record leaves the target and
 * the counter as construction left them.
 */
#include "collision/EngineSettings.h"
#include "collision/StaticCollisionCircle.h"
#include "collision/StaticCollisionLineSegment.h"
#include "tests/collision/CollisionTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace Collision2D;

class StaticShapes : public KelTest::CollisionTest
{
};

TEST_F(StaticShapes, SerialsAndCopies)
{
    ResetSerialCounters();
    StaticCollisionCircle first;
    StaticCollisionCircle second;
    StaticCollisionLineSegment segment;
    EXPECT_EQ(first.GetSerialNumber(), 1);
    EXPECT_EQ(second.GetSerialNumber(), 2);
    // The segment also starts at 1, because its counter is separate from the circles' counter.
    EXPECT_EQ(segment.GetSerialNumber(), 1);
    EXPECT_EQ(first.GetKind(), kKindStaticCircle);
    EXPECT_EQ(segment.GetKind(), kKindStaticLineSegment);

    int owner = 0;
    first.SetGeometry(std::make_unique<Math::Circle2D>(Math::Vector2D(1, 2), 3.0f));
    first.SetUserId(9);
    first.SetZCollision(255);
    first.SetTested(true);
    first.SetUserData(&owner);
    {
        const StaticCollisionCircle copy(first);
        // The copy draws the next circle serial: after first (1) and second (2), the counter
        // stands at 3.
        EXPECT_EQ(copy.GetSerialNumber(), 3);
        // The copy's geometry is a distinct object with equal values, so the original's radius is
        // still intact after the copy is destroyed.
        EXPECT_NE(copy.GetGeometry(), first.GetGeometry());
        EXPECT_EQ(copy.GetGeometry()->center, Math::Vector2D(1, 2));
        EXPECT_EQ(copy.GetUserId(), 9u);
        EXPECT_EQ(copy.GetZCollision(), 255);
        EXPECT_TRUE(copy.IsTested());
        EXPECT_EQ(copy.GetUserData(), &owner);
    }
    EXPECT_EQ(first.GetGeometry()->radius, 3.0f);
    EXPECT_EQ(StaticCollisionCircle(second).GetGeometry(), nullptr);
}

TEST_F(StaticShapes, RecordsCarryTheirSerialCounter)
{
    ResetSerialCounters();
    // Seven circles take serials 1 to 7, which leaves the counter at 8, the next serial to hand
    // out.
    std::vector<StaticCollisionCircle> made(7);
    StaticCollisionCircle& circle = made[6];
    circle.SetGeometry(std::make_unique<Math::Circle2D>(Math::Vector2D(4, 5), 6.0f));
    circle.SetUserId(4294967295u);
    circle.SetZCollision(3);
    const auto bytes = KelTest::BytesOf([&](Core::File& f) { circle.Write(f); });
    // The circle record is 30 bytes, and the counter is stored as four bytes at offset 16.
    ASSERT_EQ(bytes.size(), 30u);
    std::int32_t storedCounter = 0;
    std::memcpy(&storedCounter, bytes.data() + 16, 4);
    EXPECT_EQ(storedCounter, 8);

    ResetSerialCounters();
    StaticCollisionCircle read;
    Core::MemoryFile file(bytes.data(), static_cast<int>(bytes.size()));
    ASSERT_TRUE(read.Read(file));
    EXPECT_EQ(staticCircleSerialCounter, 8);
    EXPECT_EQ(read.GetSerialNumber(), 7);
    EXPECT_EQ(read.GetUserId(), 4294967295u);
    EXPECT_EQ(read.GetGeometry()->radius, 6.0f);
    EXPECT_EQ(KelTest::BytesOf([&](Core::File& f) { read.Write(f); }), bytes);

    StaticCollisionLineSegment segment;
    EXPECT_EQ(KelTest::BytesOf([&](Core::File& f) { segment.Write(f); }).size(), 34u);

    auto patched = [&](std::size_t offset, std::int32_t value) {
        auto copy = bytes;
        std::memcpy(copy.data() + offset, &value, 4);
        return copy;
    };
    // Three damaged records: the kind at offset 0 replaced by the segment's kind, the stored
    // counter zeroed, and the last byte cut off.
    for (const auto& damaged : {patched(0, kKindStaticLineSegment), patched(16, 0),
                                std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 1)}) {
        staticCircleSerialCounter = 50;
        StaticCollisionCircle target;
        Core::MemoryFile damagedFile(damaged.data(), static_cast<int>(damaged.size()));
        EXPECT_FALSE(target.Read(damagedFile));
        // Construction took serial 50 and moved the counter to 51, and the rejected record changes
        // neither of them.
        EXPECT_EQ(staticCircleSerialCounter, 51);
        EXPECT_EQ(target.GetSerialNumber(), 50);
        EXPECT_EQ(target.GetGeometry(), nullptr);
    }
}

} // namespace
