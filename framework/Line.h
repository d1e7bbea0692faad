#pragma once

#include "core/SmartPointer.h"
#include "engine/Lines.h"
#include "framework/GameObject.h"
#include "math/Vector2D.h"

namespace Kelvane {

// One line segment drawn in the object's modulation colour and opacity, in
// the object's own space: the pose places it. The collision displays are
// made of them.
class Line : public GameObject
{
    KEL_CLASS(Line, "Kelvane::Line")

    // No render object: what the class registry makes for a stream to fill.
    Line() = default;
    Line(const Math::Vector2D& start, const Math::Vector2D& end);
    // The render object cloned; no script hook runs.
    Line(const Line& other);

    void Write(Core::File& file) override;
    // Builds the render object from what it reads.
    void Read(Core::File& file) override;
    void SyncRenderObject(float dt) override;

    // Points that are not finite are ignored, as without a render object.
    void SetStart(const Math::Vector2D& start);
    void SetEnd(const Math::Vector2D& end);
    // (0, 0) without a render object.
    Math::Vector2D GetStart() const;
    Math::Vector2D GetEnd() const;
    Engine::Lines* GetRenderLines() const { return lines_.Get(); }

private:
    void Build(const Math::Vector2D& start, const Math::Vector2D& end);

    Core::SmartPointer<Engine::Lines> lines_;
};

} // namespace Kelvane
