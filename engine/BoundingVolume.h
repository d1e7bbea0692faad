#pragma once

#include "core/SmartPointer.h"
#include "math/BoundingBox.h"
#include "math/Color.h"
#include "math/Matrix4x4.h"
#include "renderer/Mesh.h"

namespace Engine {

// A node's box in its own space and in world space, with a translucent
// wireframe that shows the world box when asked. Both boxes start as the
// cube of half-size 5 around the origin.
class BoundingVolume
{
public:
    // The wireframe gets a colour of its own from a fixed sequence.
    BoundingVolume();
    // Boxes copied; the wireframe cloned.
    BoundingVolume(const BoundingVolume& other);
    BoundingVolume& operator=(const BoundingVolume&) = delete;

    // A new wireframe in that colour, and both boxes reset to the default
    // cube.
    void Build(const Math::Color& color);
    // World corners := the local corners moved by m. Centre and planes keep
    // their values.
    void Transform(const Math::Matrix4x4& m);
    // World box := the box around it and the other volume's world box.
    void Include(const BoundingVolume& other);
    // Both boxes := box, and the wireframe follows.
    void SetBox(const Math::BoundingBox& box);
    // Wireframe vertices := world corners.
    void UpdateMesh();

    const Core::SmartPointer<Mesh>& GetMesh() const { return wireframe_; }
    const Math::BoundingBox& GetWorldBox() const { return worldBox_; }
    const Math::BoundingBox& GetLocalBox() const { return localBox_; }

private:
    Math::BoundingBox worldBox_;
    Math::BoundingBox localBox_;
    Core::SmartPointer<Mesh> wireframe_;
};

// Half-size of the default box of every node.
inline constexpr float kDefaultBoxHalfSize = 5.0f;

// The 36 indices of the twelve triangles over a box's corners, for box
// wireframes.
extern const int kBoxWireframeIndices[36];

// The cube of half-size h around the origin, corners in box order; centre
// and planes zero.
Math::BoundingBox MakeCube(float h);

// Fills an empty mesh with a box wireframe: one transparent range over the
// 36 indices, eight vertices at the origin, all in one colour.
void BuildBoxWireframe(Mesh& mesh, const Math::Color& color);

} // namespace Engine
