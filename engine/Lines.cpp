/*
 * Segments are stored as consecutive point pairs, so segment n occupies points 2n and 2n+1.
 */
#include "engine/Lines.h"

namespace Engine {

Lines::Lines(const Lines& other)
    : LineNode(other)
{
    color_ = {1.0f, 1.0f, 1.0f, 1.0f};
    opacity_ = 1.0f;
}

void Lines::AddLine(const Math::Vector3D& start, const Math::Vector3D& end, int)
{
    points_.push_back(start);
    points_.push_back(end);
}

} // namespace Engine
