/*
 * Tests a camera placed under a transformation group. Apply loads two matrices into a recording
 * renderer: a perspective projection from the camera's field of view, near and far planes and the
 * viewport's aspect, and a view that is the inverse of the group's stored world matrix. Restore
 * puts back the matrices Apply replaced. The fixture makes the recording renderer current, moves
 * and turns the group, attaches the camera and updates once before each test. Further cases cover
 * frustum queries for other sizes, degenerate viewports, the bounding box before and after the
 * first update, and cloning.
 */
#include "engine/Camera.h"
#include "engine/TransformationGroup.h"
#include "math/Matrix4x4.h"
#include "renderer/ScissorState.h"
#include "tests/engine/EngineHarness.h"
#include "tests/support/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using Core::SmartPointer;

// Compares raw bytes, so the expected matrix must come from the very same computation, not merely
// a close one; a +0 against a -0 element would count as a difference.
bool SameMatrixBits(const Math::Matrix4x4& a, const Math::Matrix4x4& b)
{
    return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}

class CameraTest : public ::testing::Test
{
protected:
    CameraTest()
    {
        // A camera placed by a group: moved and turned.
        parent_->SetTransformation(Math::Matrix4x4::Translation(3.0f, -2.0f, 40.0f) *
                                   Math::Matrix4x4::RotationZ(30.0f));
        parent_->Attach(camera_.Get());
        // Update fills the stored world matrices that the tests read back; the view and the
        // camera's world position are checked against them.
        parent_->Update(0.0f);
    }

    // Members initialise in declaration order, so this renderer is already current when the group
    // and camera below are built.
    SmartPointer<KelTest::RecordingRenderer> renderer_{KelTest::CurrentRecordingRenderer(800, 600)};
    SmartPointer<Engine::TransformationGroup> parent_{new Engine::TransformationGroup()};
    // Field of view 45, near 0.5, far 500: the same numbers the expected Perspective calls repeat.
    SmartPointer<Engine::Camera> camera_{new Engine::Camera(45.0f, 0.5f, 500.0f)};
};

TEST_F(CameraTest, ApplySetsProjectionAndViewAndRestoreGivesThemBack)
{
    // Non-identity matrices, so what Restore puts back can be told apart from the harness's
    // identity defaults and from what Apply set.
    const Math::Matrix4x4 projection = Math::Matrix4x4::Translation(1.0f, 2.0f, 3.0f);
    const Math::Matrix4x4 view = Math::Matrix4x4::RotationZ(10.0f);
    renderer_->SetProjectionMatrix(projection);
    renderer_->SetViewMatrix(view);

    camera_->Apply(*renderer_, 800, 600);
    EXPECT_TRUE(SameMatrixBits(renderer_->GetProjectionMatrix(),
                             Math::Matrix4x4::Perspective(45.0f, 1.3333334f, 0.5f, 500.0f)));
    EXPECT_TRUE(SameMatrixBits(renderer_->GetViewMatrix(), Math::Matrix4x4::Inverse(parent_->GetStoredWorldMatrix())));

    camera_->Restore(*renderer_);
    EXPECT_TRUE(SameMatrixBits(renderer_->GetProjectionMatrix(), projection));
    EXPECT_TRUE(SameMatrixBits(renderer_->GetViewMatrix(), view));
}

TEST_F(CameraTest, FrustumForOtherSizesLeavesTheCamerasOwn)
{
    // Apply first, so the camera's own frustum holds the 800 by 600 shape before the copy is
    // taken.
    camera_->Apply(*renderer_, 800, 600);
    const Math::Frustum own = camera_->GetFrustum();
    Math::Frustum other;
    // 100 by 400 gives an aspect of 0.25 against 1.33, so the two frusta have to differ if the
    // sizes reach the planes.
    camera_->GetFrustum(other, 100, 400);
    EXPECT_EQ(std::memcmp(&own, &camera_->GetFrustum(), sizeof own), 0);
    EXPECT_NE(std::memcmp(&own, &other, sizeof own), 0);
    // The camera sits at its group's origin, inside its frustum's apex.
    const Math::Vector3D position = camera_->GetWorldPosition();
    EXPECT_FLOAT_EQ(position.x, 3.0f);
    EXPECT_FLOAT_EQ(position.y, -2.0f);
    EXPECT_FLOAT_EQ(position.z, 40.0f);
}

TEST_F(CameraTest, EmptyViewportGivesFiniteMatrices)
{
    // Zero height, zero width and a negative size; each one is expected to fall back to an aspect
    // of 1.
    for (const auto& size : {std::pair{800, 0}, std::pair{0, 600}, std::pair{-5, -5}}) {
        camera_->Apply(*renderer_, size.first, size.second);
        const Math::Matrix4x4& projection = renderer_->GetProjectionMatrix();
        EXPECT_TRUE(SameMatrixBits(projection, Math::Matrix4x4::Perspective(45.0f, 1.0f, 0.5f, 500.0f)));
        // Finite planes show that no division by the zero size reached the frustum.
        for (const Math::Plane& plane : camera_->GetFrustum().planes)
            EXPECT_TRUE(std::isfinite(plane.normal.x) && std::isfinite(plane.normal.y) && std::isfinite(plane.d));
        // Each Apply is paired with a Restore before the next size, as in the first test.
        camera_->Restore(*renderer_);
    }
}

TEST(Camera, BoxStartsTenTimesLargerUntilTheFirstUpdate)
{
    SmartPointer<Engine::Camera> camera(new Engine::Camera(45.0f, 1.0f, 100.0f));
    const Math::BoundingBox& start = camera->GetBoundingVolume().GetWorldBox();
    // Corner 0 is the box's maximum corner and corner 6 its minimum, so before any update the box
    // spans -10 to 10.
    EXPECT_FLOAT_EQ(start.corners[0].x, 10.0f);
    EXPECT_FLOAT_EQ(start.corners[6].z, -10.0f);

    SmartPointer<Engine::TransformationGroup> parent(new Engine::TransformationGroup());
    parent->SetTransformation(Math::Matrix4x4::Translation(100.0f, 0.0f, 0.0f));
    parent->Attach(camera.Get());
    parent->Update(0.0f);
    const Math::BoundingBox& placed = camera->GetBoundingVolume().GetWorldBox();
    // After one update under a translation of 100 along x, the box spans 99 to 101: a half-size of
    // 1 around the group's origin.
    EXPECT_FLOAT_EQ(placed.corners[0].x, 101.0f);
    EXPECT_FLOAT_EQ(placed.corners[6].x, 99.0f);
    EXPECT_FLOAT_EQ(placed.corners[6].z, -1.0f);
    EXPECT_EQ(camera->GetNodeType(), 1);
}

TEST(Camera, CopySharesTheEffectAndCopiesTheFrustumWireframe)
{
    SmartPointer<Engine::Camera> camera(new Engine::Camera(60.0f, 1.0f, 100.0f));
    camera->SetFOV(30.0f);
    SmartPointer<Engine::Camera> copy(static_cast<Engine::Camera*>(camera->CloneNode()));
    EXPECT_EQ(copy->GetEffect(), camera->GetEffect());
    // The effect pointer is shared, but the copy gets its own frustum wireframe mesh with eight
    // vertices.
    EXPECT_NE(copy->GetFrustumMesh().Get(), camera->GetFrustumMesh().Get());
    EXPECT_EQ(copy->GetFrustumMesh()->vertices.size(), 8u);
    // The field of view set after construction, 30, is the one copied, not the 60 the camera was
    // built with.
    EXPECT_EQ(copy->GetFOV(), 30.0f);
    EXPECT_EQ(copy->GetNear(), 1.0f);
    EXPECT_EQ(copy->GetFar(), 100.0f);
}

} // namespace
