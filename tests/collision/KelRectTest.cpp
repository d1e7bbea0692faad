/*
 * Checks the KelRect helpers, whose sides are given top, left, right, bottom: overlap and
 * intersection by table, union, turning plus offset, and the four-float stream record.
 */
#include "collision/KelRect.h"
#include "tests/collision/CollisionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Collision2D::KelRect;
using KelTest::ExpectRect;

// A table row: two rectangles, whether they overlap, whether an intersection is reported, and the
// rectangle expected in the output either way.
struct IntersectionCase
{
    const char* name;
    KelRect a;
    KelRect b;
    bool overlap;
    bool intersects;
    KelRect written;
};

TEST(KelRect, OverlapAndIntersectionTable)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Widths of 0 and 0.9 report no intersection while 1.0 does; a NaN side makes both tests
    // false.
    const IntersectionCase cases[] = {
        // Touching borders overlap, but a zero-width intersection is none; it
        // is still written.
        {"shared edge", {10, 0, 10, 0}, {10, 10, 20, 0}, true, false, {10, 10, 10, 0}},
        {"0.9 wide", {10, 0, 10, 0}, {10, 9.1f, 20, 0}, true, false, {10, 9.1f, 10, 0}},
        {"1.0 wide", {10, 0, 10, 0}, {10, 9, 20, 0}, true, true, {10, 9, 10, 0}},
        {"apart", {10, 0, 10, 0}, {10, 11, 20, 0}, false, false, {10, 11, 10, 0}},
        {"b inside a", {10, 0, 10, 0}, {6, 2, 4, 4}, true, true, {6, 2, 4, 4}},
        {"a inside b", {6, 2, 4, 4}, {10, 0, 10, 0}, true, true, {6, 2, 4, 4}},
        // Sizes beyond the int range and NaN are compared in float.
        {"huge", {3e38f, -3e38f, 3e38f, -3e38f}, {3e38f, -3e38f, 3e38f, -3e38f}, true, true,
         {3e38f, -3e38f, 3e38f, -3e38f}},
        {"nan", {nan, 0, 10, 0}, {10, 0, 10, 0}, false, false, {nan, 0, 10, 0}},
    };
    for (const IntersectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Collision2D::RectanglesOverlap(c.a, c.b), c.overlap);
        // Output starts at -1 on every side so each expected side shows that it was written.
        KelRect out(-1, -1, -1, -1);
        EXPECT_EQ(Collision2D::IntersectRectangles(c.a, c.b, out), c.intersects);
        EXPECT_EQ(out.left, c.written.left);
        EXPECT_EQ(out.right, c.written.right);
        EXPECT_EQ(out.bottom, c.written.bottom);
        // NaN never equals itself, so the top is checked with isnan.
        if (std::isnan(c.written.top)) {
            EXPECT_TRUE(std::isnan(out.top));
        } else {
            EXPECT_EQ(out.top, c.written.top);
        }
    }
}

TEST(KelRect, UniteTakesTheOuterSides)
{
    KelRect out;
    // Union keeps the greater top and right and the lesser left and bottom: top 5, left -4, right
    // 2, bottom -2.
    Collision2D::UniteRectangles({5, 0, 2, 1}, {3, -4, 1, -2}, out);
    ExpectRect(out, 5, -4, 2, -2);
}

TEST(KelRect, RotateBoundingRectangle)
{
    const KelRect source(2, -1, 3, -2);
    KelRect out;
    // A turn of 0 or 360 degrees only adds the offset (10, 20): x from -1 to 3 becomes 9 to 13, y
    // from -2 to 2 becomes 18 to 22.
    Collision2D::RotateBoundingRectangle(source, out, 10, 20, 360);
    ExpectRect(out, 22, 9, 13, 18);
    Collision2D::RotateBoundingRectangle(source, out, 10, 20, 0);
    ExpectRect(out, 22, 9, 13, 18);
    // At 90 degrees x spans -2 to 2 and y -1 to 3 before the offset.
    Collision2D::RotateBoundingRectangle(source, out, 10, 20, 90);
    ExpectRect(out, 3 + 20, -2 + 10, 2 + 10, -1 + 20, 1e-5f);
    // The source may be the destination.
    KelRect same = source;
    Collision2D::RotateBoundingRectangle(same, same, 0, 0, 90);
    ExpectRect(same, 3, -2, 2, -1, 1e-5f);
}

TEST(KelRect, StreamsItsFourSides)
{
    const KelRect r(1.5f, -2, 3, -4.25f);
    const auto bytes = KelTest::BytesOf([&](Core::File& file) { r.Write(file); });
    ASSERT_EQ(bytes.size(), 16u);
    Core::MemoryFile file(bytes.data(), static_cast<int>(bytes.size()));
    KelRect read;
    ASSERT_TRUE(read.Read(file));
    ExpectRect(read, 1.5f, -2, 3, -4.25f);
    KelRect untouched(7, 7, 7, 7);
    // Reading from 12 of the 16 bytes fails, marks the file failed and leaves all four sides as
    // they were.
    Core::MemoryFile shortFile(bytes.data(), 12);
    EXPECT_FALSE(untouched.Read(shortFile));
    EXPECT_TRUE(shortFile.HasFailed());
    ExpectRect(untouched, 7, 7, 7, 7);
}

} // namespace
