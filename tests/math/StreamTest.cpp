/*
 * Checks that each math type writes itself to a stream and reads itself back with every bit kept.
 * Forms lists, for each type, a writer and a reader that both work on a flat list of floats, so
 * one pair of tests can cover every type. The first test fills a MemoryFile with a writer, checks
 * each stored byte against the float's bit pattern, then reads the floats back into a value that
 * starts out different. The second test offers every truncated prefix of a good stream and expects
 * the read to fail and leave the value unchanged.
 */
#include "core/MemoryFile.h"
#include "math/Circle2D.h"
#include "math/Color.h"
#include "math/LineSegment2D.h"
#include "math/Matrix2D.h"
#include "math/Matrix4x4.h"
#include "math/Vector2D.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace {

using Floats = std::vector<float>;

// A math type's stream form, seen as its list of floats.
struct Form
{
    // Shown by SCOPED_TRACE, so a failure names the type being tested.
    const char* name;
    // How many floats the form holds; the stream must be exactly four bytes for each.
    int floatCount;
    std::function<void(Core::File&, const Floats&)> write;
    // Reads into a value that starts from the given floats; returns the value's floats.
    std::function<Floats(Core::File&, const Floats&)> read;
    // The reader refuses NaN and infinities, as the type's script setters do.
    bool finiteOnly = false;
};

// Each lambda indexes or copies its Floats argument without checking its length, so callers must
// pass exactly floatCount values.
std::vector<Form> Forms()
{
    using namespace Math;
    return {
        {"vector", 2,
         [](Core::File& f, const Floats& v) { WriteVector2D(f, Vector2D(v[0], v[1])); },
         [](Core::File& f, const Floats& v) {
             Vector2D value(v[0], v[1]);
             ReadVector2D(f, value);
             return Floats{value.x, value.y};
         }},
        {"vector member", 2,
         [](Core::File& f, const Floats& v) { Vector2D(v[0], v[1]).Write(f); },
         [](Core::File& f, const Floats& v) {
             Vector2D value(v[0], v[1]);
             value.Read(f);
             return Floats{value.x, value.y};
         }},
        {"3x3 matrix", 9,
         [](Core::File& f, const Floats& v) {
             Matrix2D m;
             // The copy writes v.size() floats into m.m, so v must hold exactly nine.
             std::copy(v.begin(), v.end(), m.m);
             m.Write(f);
         },
         [](Core::File& f, const Floats& v) {
             Matrix2D m;
             std::copy(v.begin(), v.end(), m.m);
             m.Read(f);
             // All nine stored floats come back in their storage order, so every element is
             // compared, not just the meaningful ones.
             return Floats(m.m, m.m + 9);
         }},
        {"4x4 matrix", 16,
         [](Core::File& f, const Floats& v) {
             Matrix4x4 m;
             std::copy(v.begin(), v.end(), m.m);
             WriteMatrix4x4(f, m);
         },
         [](Core::File& f, const Floats& v) {
             Matrix4x4 m;
             std::copy(v.begin(), v.end(), m.m);
             ReadMatrix4x4(f, m);
             return Floats(m.m, m.m + 16);
         }},
        {"colour", 4,
         [](Core::File& f, const Floats& v) { WriteColor(f, Color(v[0], v[1], v[2], v[3])); },
         [](Core::File& f, const Floats& v) {
             Color c(v[0], v[1], v[2], v[3]);
             ReadColor(f, c);
             return Floats{c.r, c.g, c.b, c.a};
         }},
        {"segment", 4,
         [](Core::File& f, const Floats& v) { LineSegment2D({v[0], v[1]}, {v[2], v[3]}).Write(f); },
         [](Core::File& f, const Floats& v) {
             LineSegment2D s({v[0], v[1]}, {v[2], v[3]});
             s.Read(f);
             return Floats{s.a.x, s.a.y, s.b.x, s.b.y};
         },
         true},
        {"circle", 3,
         [](Core::File& f, const Floats& v) { Circle2D({v[0], v[1]}, v[2]).Write(f); },
         [](Core::File& f, const Floats& v) {
             Circle2D c({v[0], v[1]}, v[2]);
             c.Read(f);
             return Floats{c.center.x, c.center.y, c.radius};
         },
         true},
    };
}

// Values whose bits a careless conversion would lose; only the finite ones for
// a form that refuses the others.
Floats Awkward(const Form& form)
{
    // Values are taken from this pool in order and wrap around, so forms with more floats than the
    // pool reuse its early entries.
    Floats pool = {-0.0f,
                   std::bit_cast<float>(std::uint32_t{0x7fc12345}),
                   1.5f,
                   std::numeric_limits<float>::denorm_min(),
                   -std::numeric_limits<float>::infinity(),
                   std::bit_cast<float>(std::uint32_t{0xffa00001}),
                   3.4e38f};
    // For finite-only forms any non-finite entry is dropped, which shortens the pool and so
    // changes how the entries cycle.
    if (form.finiteOnly)
        std::erase_if(pool, [](float value) { return !std::isfinite(value); });
    Floats values;
    // For example, with a seven-value pool, a 9-float matrix takes pool[0..6] and then pool[0] and
    // pool[1] again.
    for (int i = 0; i < form.floatCount; ++i)
        values.push_back(pool[static_cast<std::size_t>(i) % pool.size()]);
    return values;
}

// Gives count, count + 1 and so on, each plus 0.25; for 3 this is 0.25, 1.25, 2.25. These values
// differ from the awkward ones, so a read that changed nothing is caught.
Floats Plain(int count)
{
    Floats values;
    for (int i = 0; i < count; ++i)
        values.push_back(static_cast<float>(i) + 0.25f);
    return values;
}

// Compares bit patterns instead of float values: NaN never equals itself, and -0.0 equals 0.0, so
// a plain EXPECT_EQ would hide the bits these tests check for.
void ExpectSameBits(const Floats& actual, const Floats& expected)
{
    // A failed ASSERT_EQ here leaves only this helper, not the calling test.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(actual[i]), std::bit_cast<std::uint32_t>(expected[i]))
            << "field " << i;
    }
}

TEST(Streams, WriteLittleEndianFloatsAndReadThemBackBitForBit)
{
    for (const Form& form : Forms()) {
        SCOPED_TRACE(form.name);
        const Floats values = Awkward(form);
        Core::MemoryFile file;
        form.write(file, values);
        const Core::ByteBuffer& buffer = file.GetBuffer();
        // No header or padding: the size is exactly four bytes per float.
        ASSERT_EQ(buffer.GetSize(), 4 * form.floatCount);
        for (int i = 0; i < form.floatCount; ++i) {
            // Byte b of each float is its bits shifted right by 8*b, so the lowest byte must come
            // first in the stream.
            const std::uint32_t bits = std::bit_cast<std::uint32_t>(values[static_cast<std::size_t>(i)]);
            for (int b = 0; b < 4; ++b)
                EXPECT_EQ(buffer.GetData()[4 * i + b], (bits >> (8 * b)) & 0xffu) << "byte " << 4 * i + b;
        }
        // The read starts from Plain values, so a matching result can only have come from the
        // stream.
        ExpectSameBits(form.read(file, Plain(form.floatCount)), values);
        EXPECT_FALSE(file.HasFailed());
        // The reader must consume every byte it was given, no more and no fewer.
        EXPECT_EQ(file.GetBytesLeft(), 0);
    }
}

TEST(Streams, ShortStreamFailsAndLeavesTheValue)
{
    for (const Form& form : Forms()) {
        SCOPED_TRACE(form.name);
        Core::MemoryFile full;
        form.write(full, Awkward(form));
        // Each cut copies exactly the bytes it keeps, so a read past them is
        // a sanitizer report.
        for (int cut = 0; cut < 4 * form.floatCount; ++cut) {
            SCOPED_TRACE(cut);
            // Cuts run from zero bytes up to one byte short of a full stream, so every short
            // length is tried, including an empty stream.
            std::vector<std::uint8_t> bytes(full.GetBuffer().GetData(), full.GetBuffer().GetData() + cut);
            Core::MemoryFile file(bytes.data(), cut);
            const Floats before = Plain(form.floatCount);
            // The value must stay unchanged even when the cut still holds whole floats, so the
            // reader cannot store fields one at a time as they arrive.
            ExpectSameBits(form.read(file, before), before);
            EXPECT_TRUE(file.HasFailed());
        }
    }
}

} // namespace
