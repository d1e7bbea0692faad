/*
 * Builds bounding volumes that keep a local box and a world box as eight corners each, plus a
 * wireframe mesh of eight vertices and 36 indices. Every default-constructed volume takes its
 * wireframe colour from one sequence seeded at 1, so the nth volume made gets the same colour in
 * every run. Transform and Include change only the world box. The wireframe shows that box once
 * UpdateMesh copies the world corners in, which SetBox does itself.
 */
#include "engine/BoundingVolume.h"

#include <cstdint>

namespace Engine {

namespace {

// The standard generator's range with a sequence of its own, so wireframe
// colours take nothing from rand() and repeat from run to run.
class ColorSequence
{
public:
    static constexpr int kMaximum = 32767;

    int Next()
    {
        state_ = state_ * 1103515245u + 12345u;
        // Dividing by 65536 drops the low 16 bits and % 32768 keeps 15, so results run from 0 to
        // 32767; from state 1 the first call gives 16838.
        return static_cast<int>((state_ / 65536u) % 32768u);
    }

private:
    std::uint32_t state_ = 1;
};

float NextChannel()
{
    // One sequence serves all volumes and starts on first use.
    static ColorSequence sequence;
    return static_cast<float>(sequence.Next() / static_cast<double>(ColorSequence::kMaximum));
}

Math::Color NextWireframeColor()
{
    // Red, green and blue drawn in this order.
    const float r = NextChannel();
    const float g = NextChannel();
    const float b = NextChannel();
    return {r, g, b, 0.5f};
}

} // namespace

const int kBoxWireframeIndices[36] = {0, 1, 5, 0, 5, 4, 3, 2, 1, 3, 1, 0, 3, 6, 2, 3, 7, 6,
                                      5, 6, 4, 4, 6, 7, 0, 7, 3, 0, 4, 7, 2, 6, 1, 6, 5, 1};

Math::BoundingBox MakeCube(float h)
{
    Math::BoundingBox box;
    const Math::Vector3D corners[8] = {{h, h, h},   {-h, h, h},   {-h, h, -h},  {h, h, -h},
                                       {h, -h, h},  {-h, -h, h},  {-h, -h, -h}, {h, -h, -h}};
    for (int i = 0; i < 8; ++i)
        box.corners[i] = corners[i];
    return box;
}

void BuildBoxWireframe(Mesh& mesh, const Math::Color& color)
{
    mesh.AddRange({0, 35, -1, true});
    for (int i = 0; i < 8; ++i) {
        mesh.AddVertex({0.0f, 0.0f, 0.0f});
        mesh.AddColor(color);
    }
    for (int index : kBoxWireframeIndices)
        mesh.AddIndex(index);
}

BoundingVolume::BoundingVolume()
{
    Build(NextWireframeColor());
}

BoundingVolume::BoundingVolume(const BoundingVolume& other)
    : worldBox_(other.worldBox_)
    , localBox_(other.localBox_)
    , wireframe_(other.wireframe_->Clone())
{
}

void BoundingVolume::Build(const Math::Color& color)
{
    wireframe_ = new Mesh();
    BuildBoxWireframe(*wireframe_, color);
    localBox_ = MakeCube(kDefaultBoxHalfSize);
    worldBox_ = localBox_;
}

void BoundingVolume::Transform(const Math::Matrix4x4& m)
{
    // This always starts from the local corners, so calling Transform twice with m does not apply
    // m twice.
    for (int i = 0; i < 8; ++i)
        worldBox_.corners[i] = Math::TransformPoint3D(m, localBox_.corners[i]);
}

void BoundingVolume::Include(const BoundingVolume& other)
{
    Math::BoundingBox::Merge(worldBox_, worldBox_, other.worldBox_, 0.0f);
}

void BoundingVolume::SetBox(const Math::BoundingBox& box)
{
    localBox_ = box;
    worldBox_ = box;
    UpdateMesh();
}

void BoundingVolume::UpdateMesh()
{
    for (int i = 0; i < 8; ++i)
        wireframe_->SetVertex(i, worldBox_.corners[i]);
}

} // namespace Engine
