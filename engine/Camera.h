#pragma once

#include "core/SmartPointer.h"
#include "engine/Node.h"
#include "math/Frustum.h"
#include "math/Matrix4x4.h"
#include "math/Vector3D.h"
#include "renderer/Effect.h"
#include "renderer/IRenderer.h"
#include "renderer/Mesh.h"

namespace Engine {

// A leaf that turns its field of view, its near and far distances and the
// world matrix its parent gives it into the renderer's projection and view
// and a frustum for culling. It looks along its parent's -z axis from its
// parent's origin. Streams and reads back as a plain node.
class Camera : public Node
{
public:
    // fieldOfView: the vertical angle in degrees.
    Camera(float fieldOfView, float nearDistance, float farDistance);
    // Shares the effect; the frustum wireframe is copied.
    Camera(const Camera& other);

    Core::Object* Clone() const override { return new Camera(*this); }

    int GetNodeType() const override { return kCameraType; }
    // Callback, controllers, world matrix from the parent, box moved by it
    // and merged into the parent's.
    void Update(float dt) override;
    void Submit(const Math::Frustum&) override {}
    // The box and the frustum, each when its flag asks for it.
    void Draw() override;
    void DrawTree() override { Draw(); }

    // Sets the renderer's projection for a viewport of that size and the
    // view from the world matrix, saving what the renderer had, and
    // recomputes the frustum.
    void Apply(Renderer::IRenderer& renderer, int width, int height);
    // Gives the renderer back the saved projection and view.
    void Restore(Renderer::IRenderer& renderer);
    // The frustum for a viewport of that size under the world matrix; the
    // camera is not changed.
    Math::Frustum& GetFrustum(Math::Frustum& out, int width, int height) const;
    // The frustum of the latest Apply.
    const Math::Frustum& GetFrustum() const { return frustum_; }
    // Where the parent places the camera.
    Math::Vector3D GetWorldPosition() const;

    // Ignores a value IsValidFieldOfView refuses.
    void SetFOV(float degrees);
    // Degrees strictly between 0 and 180: any other value, NaN included,
    // would make the projection infinite or mirror it. Every door a field
    // of view comes through checks it here.
    static bool IsValidFieldOfView(float degrees);
    float GetFOV() const { return fieldOfView_; }
    float GetNear() const { return near_; }
    float GetFar() const { return far_; }
    void SetDrawFrustum(bool draw) { drawFrustum_ = draw; }
    bool GetDrawFrustum() const { return drawFrustum_; }
    const Core::SmartPointer<Mesh>& GetFrustumMesh() const { return frustumMesh_; }
    Renderer::Effect* GetEffect() const { return effect_.Get(); }

private:
    // The projection for a viewport of that size.
    Math::Matrix4x4 GetProjection(int width, int height) const;
    // Frustum wireframe vertices := the frustum's corners.
    void UpdateFrustumMesh();

    Core::SmartPointer<Renderer::Effect> effect_;
    float fieldOfView_;
    Math::Matrix4x4 savedProjection_;
    Math::Matrix4x4 savedView_;
    Math::Frustum frustum_;
    Core::SmartPointer<Mesh> frustumMesh_;
    bool drawFrustum_ = false;
    float near_;
    float far_;
};

} // namespace Engine
