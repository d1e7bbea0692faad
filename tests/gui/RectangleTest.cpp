/*
 * Tests the plain and textured rectangle types: containment, intersection, validity, exact
 * inequality, clipping with texture coordinates cut in proportion, and bit-exact stream round
 * trips. Intersect and ClipTextured both return whether the result is valid, but Intersect writes
 * its output even when the result is invalid, while ClipTextured leaves its output untouched on
 * failure.
 */
#include "core/MemoryFile.h"
#include "gui/NRectangle.h"
#include "gui/TRectangle.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace {

using GUI::NRectangle;
using GUI::TRectangle;

TEST(NRectangle, ContainsIntersectsAndValidity)
{
    const NRectangle square(0, 0, 10, 10);
    const struct
    {
        float x, y;
        bool inside;
    } points[] = {{10, 10, true}, {0, 0, true}, {10.01f, 5, false}, {5, -0.01f, false}};
    for (const auto& p : points)
        EXPECT_EQ(square.Contains(p.x, p.y), p.inside) << p.x << ", " << p.y;

    const struct
    {
        NRectangle other;
        float width;
        bool valid;
    } overlaps[] = {{{9.5f, 0, 10, 10}, 0.5f, false}, {{9, 0, 10, 10}, 1.0f, true}, {{20, 0, 10, 10}, -10.0f, false}};
    for (const auto& o : overlaps) {
        NRectangle out(-1, -1, -1, -1);
        EXPECT_EQ(NRectangle::Intersect(out, square, o.other), o.valid) << o.other.left;
        EXPECT_FLOAT_EQ(out.width, o.width) << o.other.left;
        EXPECT_FLOAT_EQ(out.left, o.other.left);
        EXPECT_FLOAT_EQ(out.height, 10.0f);
    }

    // A rectangle is valid only when its width and height both reach 1, so a height of 0.99 fails.
    EXPECT_FALSE(NRectangle(0, 0, 1, 0.99f).IsValid());
    EXPECT_TRUE(NRectangle(0, 0, 1, 1).IsValid());
    EXPECT_FLOAT_EQ(NRectangle(2, 3, 4, 5).GetRight(), 6.0f);
    EXPECT_FLOAT_EQ(NRectangle(2, 3, 4, 5).GetTop(), 8.0f);
    NRectangle moved(2, 3, 4, 5);
    moved.SetPosition({7, 8});
    EXPECT_EQ(moved.GetPosition(), (Math::Vector2D{7, 8}));
}

TEST(NRectangle, InequalityIsExact)
{
    const NRectangle a(0, 0, 10, 10);
    EXPECT_FALSE(a != NRectangle(0, 0, 10, 10));
    // One float step in height is enough to make the rectangles unequal.
    EXPECT_TRUE(a != NRectangle(0, 0, 10, std::nextafter(10.0f, 11.0f)));
    EXPECT_TRUE(a != NRectangle(0, 1, 10, 10));
}

TEST(TRectangle, ClipCutsThePairsInProportion)
{
    const TRectangle quad(0, 0, 100, 100);
    TRectangle out;
    // Keeping the right half of a quad with full texture keeps u from 0.5 to 1; the pairs run
    // bottom-left, bottom-right, top-right, top-left.
    ASSERT_TRUE(TRectangle::ClipTextured(out, quad, NRectangle(50, 0, 100, 100)));
    EXPECT_FLOAT_EQ(out.left, 50.0f);
    EXPECT_FLOAT_EQ(out.width, 50.0f);
    EXPECT_FLOAT_EQ(out.height, 100.0f);
    const Math::Vector2D expected[] = {{0.5f, 0}, {1, 0}, {1, 1}, {0.5f, 1}};
    for (int corner = 0; corner < 4; ++corner)
        EXPECT_EQ(out.GetTexturePair(corner), expected[corner]) << corner;

    // Cut at the top and the right at once, and clipped onto itself.
    TRectangle self(0, 0, 100, 100);
    // Clipping to 75 by 25 moves the top-right pair to (0.75, 0.25) and leaves the bottom-left at
    // (0, 0), and the output may be the input itself.
    ASSERT_TRUE(TRectangle::ClipTextured(self, self, NRectangle(0, 0, 75, 25)));
    EXPECT_EQ(self.GetTexturePair(2), (Math::Vector2D{0.75f, 0.25f}));
    EXPECT_EQ(self.GetTexturePair(0), (Math::Vector2D{0, 0}));
}

TEST(TRectangle, AFailedClipLeavesOutUntouched)
{
    TRectangle out(1, 2, 3, 4);
    out.SetTexturePair(2, {7, 7});
    // The 0.5-wide overlap is invalid, so out keeps its rectangle and its texture pairs.
    EXPECT_FALSE(TRectangle::ClipTextured(out, TRectangle(0, 0, 10, 10), NRectangle(9.5f, 0, 10, 10)));
    EXPECT_FLOAT_EQ(out.left, 1.0f);
    EXPECT_FLOAT_EQ(out.height, 4.0f);
    EXPECT_EQ(out.GetTexturePair(2), (Math::Vector2D{7, 7}));
}

TEST(Rectangles, StreamRoundTripsKeepEveryBit)
{
    // The bit pattern is written out so the value is exact; with the denormal, negative zero and
    // extreme magnitudes, it shows any rounding in the stream.
    const float odd = std::bit_cast<float>(0x3F8CCCCDu);
    const float denormal = std::numeric_limits<float>::denorm_min();
    TRectangle textured(odd, -0.0f, denormal, 123456.78f);
    textured.SetTexturePair(1, {odd, -odd});
    textured.SetTexturePair(3, {denormal, 1e30f});
    const NRectangle plain(-odd, 1e-30f, 3.0f, odd);

    Core::MemoryFile file;
    textured.Write(file);
    plain.Write(file);
    // The textured rectangle writes 12 floats, four for the rectangle and eight for its texture
    // pairs, and the plain one writes 4: 16 × 4 = 64 bytes.
    EXPECT_EQ(file.GetBuffer().GetSize(), (12 + 4) * 4);
    Core::MemoryFile in(file.GetBuffer().GetData(), file.GetBuffer().GetSize());
    TRectangle texturedBack;
    NRectangle plainBack;
    texturedBack.Read(in);
    plainBack.Read(in);
    ASSERT_FALSE(in.HasFailed());
    // Negative zero compares equal to zero, so its sign is checked by bits.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(texturedBack.bottom), std::bit_cast<std::uint32_t>(-0.0f));
    EXPECT_FALSE(texturedBack != textured);
    EXPECT_FALSE(plainBack != plain);
    for (int corner = 0; corner < 4; ++corner)
        EXPECT_EQ(texturedBack.GetTexturePair(corner), textured.GetTexturePair(corner)) << corner;

    // A short stream changes nothing.
    Core::MemoryFile shortIn(file.GetBuffer().GetData(), 11 * 4);
    // 44 bytes is one float short of the textured rectangle's 48, and the failed read must leave
    // all four fields as they were.
    TRectangle untouched(1, 2, 3, 4);
    untouched.Read(shortIn);
    EXPECT_TRUE(shortIn.HasFailed());
    EXPECT_FALSE(untouched != NRectangle(1, 2, 3, 4));
}

} // namespace
