#pragma once

#include "engine/FiniteValues.h"
#include "engine/Node.h"
#include "math/Color.h"
#include "math/Vector3D.h"

#include <vector>

namespace Engine {

// What line lists and circles share: points taken in pairs (segment k runs
// from point 2k to point 2k + 1), drawn in one colour and opacity in the
// parent's frame. Not culled and never part of a group's box. Streams and
// reads back as a plain node.
class LineNode : public Node
{
public:
    LineNode() = default;
    LineNode(const LineNode& other) = default;

    // World matrix := the parent's. No callback, no controllers, no box.
    void Update(float dt) override;
    void Submit(const Math::Frustum&) override { Draw(); }
    // Queues the segments as a mesh-less lines item, unless hidden or empty.
    void Draw() override;
    void DrawTree() override { Draw(); }

    // Red, green and blue are drawn; alpha is kept only. Colour and opacity
    // ignore NaN and infinities.
    void SetColor(const Math::Color& color)
    {
        if (IsFinite(color))
            color_ = color;
    }
    const Math::Color& GetColor() const { return color_; }
    void SetOpacity(float opacity)
    {
        if (IsFinite(opacity))
            opacity_ = opacity;
    }
    float GetOpacity() const { return opacity_; }
    const std::vector<Math::Vector3D>& GetPoints() const { return points_; }

protected:
    std::vector<Math::Vector3D> points_;
    Math::Color color_{1.0f, 1.0f, 1.0f, 1.0f};
    float opacity_ = 1.0f;
};

} // namespace Engine
