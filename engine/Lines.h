#pragma once

#include "engine/LineNode.h"
#include "math/Vector3D.h"

namespace Engine {

// A list of line segments.
class Lines : public LineNode
{
public:
    Lines() = default;
    // The node part and the points; the copy is white and opaque, whatever
    // the source's colour and opacity.
    Lines(const Lines& other);

    Core::Object* Clone() const override { return new Lines(*this); }

    // The third argument is ignored.
    void AddLine(const Math::Vector3D& start, const Math::Vector3D& end, int unused);
    // line must be below the number of segments. A point with a NaN or an
    // infinity is ignored.
    void SetLineStart(int line, const Math::Vector3D& point) { SetPoint(Start(line), point); }
    void SetLineEnd(int line, const Math::Vector3D& point) { SetPoint(Start(line) + 1, point); }
    const Math::Vector3D* GetLineStart(int line) const { return &points_[Start(line)]; }
    const Math::Vector3D* GetLineEnd(int line) const { return &points_[Start(line) + 1]; }

private:
    static std::size_t Start(int line) { return 2 * static_cast<std::size_t>(line); }
    void SetPoint(std::size_t index, const Math::Vector3D& point)
    {
        if (IsFinite(point))
            points_[index] = point;
    }
};

} // namespace Engine
