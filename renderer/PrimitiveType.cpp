/*
 * Maps each primitive type to its OpenGL mode and an element-count formula through a small table
 * searched in order. A value not in the table, such as 3, finds no row.
 */
#include "renderer/PrimitiveType.h"

#include <GL/gl.h>

#include <array>

namespace Renderer {

namespace {

struct PrimitiveTypeRow
{
    PrimitiveType type;
    unsigned mode;
    // elements = perPrimitive * primitives + extra
    int perPrimitive;
    // For example, a strip of 4 triangles takes 1*4+2 = 6 elements, while 4 separate triangles
    // take 3*4+0 = 12.
    int extra;
};

constexpr std::array<PrimitiveTypeRow, 6> kPrimitiveTypes = {{
    {PrimitiveType::Points, GL_POINTS, 1, 0},
    {PrimitiveType::Lines, GL_LINES, 2, 0},
    {PrimitiveType::LineStrip, GL_LINE_STRIP, 1, 1},
    {PrimitiveType::Triangles, GL_TRIANGLES, 3, 0},
    {PrimitiveType::TriangleStrip, GL_TRIANGLE_STRIP, 1, 2},
    {PrimitiveType::TriangleFan, GL_TRIANGLE_FAN, 1, 2},
}};

const PrimitiveTypeRow* FindRow(PrimitiveType type)
{
    for (const PrimitiveTypeRow& row : kPrimitiveTypes) {
        if (row.type == type)
            return &row;
    }
    return nullptr;
}

} // namespace

std::optional<unsigned> GetPrimitiveMode(PrimitiveType type)
{
    const PrimitiveTypeRow* row = FindRow(type);
    if (!row)
        return std::nullopt;
    return row->mode;
}

int GetElementCount(PrimitiveType type, int primitives)
{
    const PrimitiveTypeRow* row = FindRow(type);
    return row ? row->perPrimitive * primitives + row->extra : 0;
}

} // namespace Renderer
