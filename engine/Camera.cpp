/*
 * Turns a camera node's field of view, its distances and its parent's world matrix into rendering
 * state. Update copies the parent's world matrix and moves the box. Apply derives the projection
 * from the viewport's aspect, recomputes the frustum, saves the renderer's matrices and installs
 * its own, and Restore puts the saved ones back, so each Apply should be followed by its Restore.
 * Draw queues the box and, when asked, a wireframe of the frustum from the latest Apply.
 */
#include "engine/Camera.h"

#include "engine/FiniteValues.h"
#include "renderer/PredefinedEffects.h"
#include "renderer/RenderItem.h"
#include "renderer/RenderQueue.h"

namespace Engine {

namespace {

// A field of view is an angle of the opening, narrower than a half turn.
constexpr float kWidestFieldOfView = 180.0f;

// The camera's own box: the cube of half-size 1, shown ten times larger
// until the first update places it.
constexpr float kCameraBoxHalfSize = 1.0f;
constexpr float kNewCameraBoxScale = 10.0f;

const Math::Color kFrustumWireframeColor{1.0f, 1.0f, 1.0f, 0.5f};

} // namespace

Camera::Camera(float fieldOfView, float nearDistance, float farDistance)
    : effect_(Renderer::CreateBlendedEffect())
    , fieldOfView_(fieldOfView)
    , frustumMesh_(new Mesh())
    , near_(nearDistance)
    , far_(farDistance)
{
    // Both boxes become the unit cube. The Transform then moves only the world box, so the local
    // box stays at half-size 1 and the first Update replaces the ±10 corners.
    boundingVolume_.SetBox(MakeCube(kCameraBoxHalfSize));
    boundingVolume_.Transform(
        Math::Matrix4x4::Scale(kNewCameraBoxScale, kNewCameraBoxScale, kNewCameraBoxScale));
    // The black passed here never shows, because UpdateFrustumMesh sets every vertex colour to
    // kFrustumWireframeColor.
    BuildBoxWireframe(*frustumMesh_, {0.0f, 0.0f, 0.0f, 1.0f});
    UpdateFrustumMesh();
}

Camera::Camera(const Camera& other)
    : Node(other)
    , effect_(other.effect_)
    , fieldOfView_(other.fieldOfView_)
    , savedProjection_(other.savedProjection_)
    , savedView_(other.savedView_)
    , frustum_(other.frustum_)
    , frustumMesh_(new Mesh(*other.frustumMesh_))
    , drawFrustum_(other.drawFrustum_)
    , near_(other.near_)
    , far_(other.far_)
{
}

bool Camera::IsValidFieldOfView(float degrees)
{
    return IsFinite(degrees) && degrees > 0.0f && degrees < kWidestFieldOfView;
}

void Camera::SetFOV(float degrees)
{
    if (IsValidFieldOfView(degrees))
        fieldOfView_ = degrees;
}

void Camera::Update(float dt)
{
    BeginUpdate(dt);
    worldMatrix_ = GetParentWorldMatrix();
    boundingVolume_.Transform(worldMatrix_);
    MergeIntoParent();
}

void Camera::Draw()
{
    QueueBoundingBox(effect_.Get());
    if (!drawFrustum_)
        return;
    UpdateFrustumMesh();
    Renderer::RenderQueue* queue = Renderer::RenderQueue::GetInstance();
    if (!queue)
        return;
    Renderer::RenderItem item;
    item.effect = effect_;
    item.mesh = frustumMesh_;
    item.meshRangeIndex = 0;
    item.primitiveType = Renderer::PrimitiveType::Triangles;
    queue->Add(item);
}

void Camera::Apply(Renderer::IRenderer& renderer, int width, int height)
{
    const Math::Matrix4x4 projection = GetProjection(width, height);
    frustum_.SetProjection(projection);
    frustum_.Transform(worldMatrix_);
    // The matrices are saved before anything is overwritten; a second Apply before Restore would
    // save this camera's matrices instead of the earlier ones.
    savedProjection_ = renderer.GetProjectionMatrix();
    savedView_ = renderer.GetViewMatrix();
    renderer.SetProjectionMatrix(projection);
    // The view is the inverse of the camera's world matrix, taking world points into camera space.
    renderer.SetViewMatrix(Math::Matrix4x4::Inverse(worldMatrix_));
}

void Camera::Restore(Renderer::IRenderer& renderer)
{
    renderer.SetProjectionMatrix(savedProjection_);
    renderer.SetViewMatrix(savedView_);
}

Math::Frustum& Camera::GetFrustum(Math::Frustum& out, int width, int height) const
{
    out.SetProjection(GetProjection(width, height));
    out.Transform(worldMatrix_);
    return out;
}

Math::Vector3D Camera::GetWorldPosition() const
{
    return Math::TransformPoint3D(GetParentWorldMatrix(), {0.0f, 0.0f, 0.0f});
}

Math::Matrix4x4 Camera::GetProjection(int width, int height) const
{
    // An empty viewport has no aspect ratio; a square one keeps the matrices
    // finite.
    const float aspect =
        width > 0 && height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    // For an 800 x 600 viewport the aspect is 800 / 600 ≈ 1.33.
    return Math::Matrix4x4::Perspective(fieldOfView_, aspect, near_, far_);
}

void Camera::UpdateFrustumMesh()
{
    for (int i = 0; i < 8; ++i) {
        frustumMesh_->SetVertex(i, frustum_.corners[i]);
        frustumMesh_->SetColor(i, kFrustumWireframeColor);
    }
}

} // namespace Engine
