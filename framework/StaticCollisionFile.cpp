#include "framework/StaticCollisionFile.h"

#include <cmath>
#include <locale>
#include <string>

namespace Kelvane {

namespace {

// One record's fields in the order the file gives them.
class RecordReader
{
public:
    explicit RecordReader(std::istream& in)
        : in_(in)
    {
    }

    // A number and the separator after it.
    bool Number(float& value)
    {
        char separator = 0;
        return static_cast<bool>(in_ >> value >> separator);
    }
    bool Group(std::uint8_t& group)
    {
        float z = 0.0f;
        if (!Number(z) || !std::isfinite(z))
            return false;
        group = CollisionGroupOf(z);
        return true;
    }
    bool UserId(std::uint32_t& id) { return static_cast<bool>(in_ >> id); }

private:
    std::istream& in_;
};

// The section's label and count; false when either cannot be read.
bool ReadSectionHead(std::istream& in, std::int32_t& count)
{
    std::string label;
    return static_cast<bool>(in >> label >> count);
}

// Calls read once per record of the section until one fails; false when the
// section stopped early.
template <typename Read>
bool ReadSection(std::istream& in, Read read)
{
    std::int32_t count = 0;
    if (!ReadSectionHead(in, count))
        return false;
    for (std::int32_t i = 0; i < count; ++i) {
        if (!read())
            return false;
    }
    return true;
}

} // namespace

std::uint8_t CollisionGroupOf(float z)
{
    // Modulo in double: converting a z beyond the integer range would be
    // undefined.
    double group = std::fmod(std::trunc(static_cast<double>(z)), 256.0);
    if (group < 0.0)
        group += 256.0;
    return static_cast<std::uint8_t>(group);
}

void ReadStaticCollision(std::istream& in, const StaticCollisionSink& sink)
{
    in.imbue(std::locale::classic());
    RecordReader field(in);
    const bool segmentsRead = ReadSection(in, [&] {
        Math::Vector2D a;
        Math::Vector2D b;
        std::uint8_t z = 0;
        std::uint32_t id = 0;
        if (!field.Number(a.x) || !field.Number(a.y) || !field.Number(b.x) || !field.Number(b.y) ||
            !field.Group(z) || !field.UserId(id))
            return false;
        sink.lineSegment(a, b, z, id);
        return true;
    });
    if (!segmentsRead)
        return;
    ReadSection(in, [&] {
        Math::Vector2D centre;
        float radius = 0.0f;
        std::uint8_t z = 0;
        std::uint32_t id = 0;
        if (!field.Number(centre.x) || !field.Number(centre.y) || !field.Number(radius) || !field.Group(z) ||
            !field.UserId(id))
            return false;
        sink.circle(centre, radius, z, id);
        return true;
    });
}

} // namespace Kelvane
