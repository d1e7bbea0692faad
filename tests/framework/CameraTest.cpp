/*
 * Tests three roles of the game camera: the single static active listener that cameras claim and
 * give up, keyboard flight that moves and turns the camera's scene node, and streaming of the
 * field of view and the listener through a memory file. The fixture updates the keyboard once at
 * setup. FlyWith releases all keys, presses the given ones, updates the keyboard and then the
 * camera, so each call is one step with exactly those keys. Translation and Forward read the
 * node's transformation matrix to check where flight left the camera.
 */
#include "core/MemoryFile.h"
#include "core/SmartPointer.h"
#include "framework/Camera.h"
#include "math/Matrix4x4.h"
#include "math/Vector3D.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <vector>

namespace {

using Core::SmartPointer;
using Kelvane::Camera;

class Cameras : public KelTest::GameTest
{
protected:
    void SetUp() override
    {
        KelTest::GameTest::SetUp();
        // A new keyboard reads keys once it has seen them all up.
        Game().GetKeyboard()->Update();
    }

    // One flight step with exactly these engine keys held.
    void FlyWith(std::initializer_list<int> keys, Camera& camera)
    {
        // Releasing first keeps keys from an earlier step from staying held into this one.
        Input().ReleaseAll();
        for (int key : keys)
            Input().SetEngineKey(key, true);
        Game().GetKeyboard()->Update();
        camera.UpdateFromKeyboard();
    }

    static Math::Vector3D Translation(const Camera& camera)
    {
        // Elements 12 to 14 of the matrix hold the translation.
        const float* m = camera.GetNode()->GetTransformation()->m;
        return {m[12], m[13], m[14]};
    }
    // Where the node's rotation turns the view direction.
    static Math::Vector3D Forward(const Camera& camera)
    {
        Math::Matrix4x4 rotation = *camera.GetNode()->GetTransformation();
        // Zeroing the translation leaves only the rotation, so transforming (0, 0, -1) gives a
        // direction rather than a moved point.
        rotation.m[12] = rotation.m[13] = rotation.m[14] = 0.0f;
        return Math::TransformPoint3D(rotation, {0.0f, 0.0f, -1.0f});
    }
};

// Engine key indices.
constexpr int kLeft = 32;
constexpr int kUp = 33;
constexpr int kW = 75;
constexpr int kS = 71;
constexpr int kX = 76;
constexpr int kR = 70;

void ExpectNear(const Math::Vector3D& actual, const Math::Vector3D& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(Cameras, FirstCameraListensUntilAnotherIsMadeTheListener)
{
    const SmartPointer<Camera> first = new Camera(45.0f);
    const SmartPointer<Camera> second = new Camera(60.0f);
    // The first camera made becomes the listener without being asked.
    EXPECT_EQ(Camera::GetActiveListener(), first.Get());
    EXPECT_TRUE(first->IsActiveListener());
    EXPECT_FALSE(second->IsActiveListener());

    second->MakeActiveListener();
    EXPECT_EQ(Camera::GetActiveListener(), second.Get());
    EXPECT_FALSE(first->IsActiveListener());

    // A copy, even of the listener, only listens when made to.
    const SmartPointer<Camera> copy = static_cast<Camera*>(second->Clone());
    EXPECT_EQ(Camera::GetActiveListener(), second.Get());
    // Releasing the listener clears the role, and the clone made before it does not take the role
    // up.
    second->Release();
    EXPECT_EQ(Camera::GetActiveListener(), nullptr);
    const SmartPointer<Camera> lateCopy = static_cast<Camera*>(first->Clone());
    EXPECT_EQ(Camera::GetActiveListener(), nullptr);
}

TEST_F(Cameras, AReleasedListenerNeverTouchesALaterOne)
{
    SmartPointer<Camera> first = new Camera(45.0f);
    first->Release();
    ASSERT_EQ(Camera::GetActiveListener(), nullptr);
    const SmartPointer<Camera> later = new Camera(45.0f);
    ASSERT_EQ(Camera::GetActiveListener(), later.Get());
    // A second release of an already released camera must not clear the later listener, and
    // neither must dropping its last reference below.
    first->Release();
    EXPECT_EQ(Camera::GetActiveListener(), later.Get());
    first = nullptr;
    EXPECT_EQ(Camera::GetActiveListener(), later.Get());

    // Destroyed without a release, the listener lets go too.
    Camera* last = new Camera(45.0f);
    last->MakeActiveListener();
    delete last;
    EXPECT_EQ(Camera::GetActiveListener(), nullptr);
}

TEST_F(Cameras, KeyboardFlightMovesTurnsAndResets)
{
    const SmartPointer<Camera> camera = new Camera(45.0f);
    FlyWith({kUp, kX}, *camera);
    // Up and X together moved the camera to (4, 0, -4).
    ExpectNear(Translation(*camera), {4.0f, 0.0f, -4.0f}, 1e-5f);
    // The state is shared: another camera goes on from there.
    const SmartPointer<Camera> other = new Camera(45.0f);
    FlyWith({kUp}, *other);
    // Up alone then adds (0, 0, -4) to where the first camera ended, reaching (4, 0, -8).
    ExpectNear(Translation(*other), {4.0f, 0.0f, -8.0f}, 1e-5f);
    // Reset after the moves of the same step.
    FlyWith({kUp, kX, kR}, *camera);
    ExpectNear(Translation(*camera), {0.0f, 0.0f, 0.0f}, 0.0f);

    const Math::Vector3D start = Forward(*camera);
    FlyWith({kW}, *camera);
    const Math::Vector3D turned = Forward(*camera);
    // The clamp stops rounding from pushing the dot product of the two unit vectors just past 1,
    // which would make acos return NaN.
    const double degrees = std::acos(std::clamp(static_cast<double>(Math::Dot(start, turned)), -1.0, 1.0)) *
                           180.0 / std::numbers::pi;
    EXPECT_NEAR(degrees, 4.0, 1e-4);
    // Turned about the right direction: no sideways part.
    EXPECT_NEAR(turned.x, 0.0f, 1e-6f);

    // W and S cancel out, from any orientation.
    FlyWith({kLeft}, *camera);
    const Math::Matrix4x4 before = *camera->GetNode()->GetTransformation();
    FlyWith({kW, kS}, *camera);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(camera->GetNode()->GetTransformation()->m[i], before.m[i], 1e-6f) << i;
}

TEST_F(Cameras, StreamsKeepTheFieldOfViewAndTheListener)
{
    const SmartPointer<Camera> camera = new Camera(45.0f);
    camera->SetFOV(70.0f);
    // A NaN field of view is refused, so 70 stays and is the value that gets written.
    camera->SetFOV(std::numeric_limits<float>::quiet_NaN());
    camera->SetName("camera0");
    Core::MemoryFile written;
    written.WriteObject(camera.Get());
    // The listener is written twice: first while this camera holds the role, then after the
    // release has cleared it. It must be read back in the same order.
    Camera::WriteActiveListener(written);
    camera->Release();
    // Without a listener the stream restores none.
    Camera::WriteActiveListener(written);
    const auto& buffer = written.GetBuffer();

    Core::MemoryFile file(buffer.GetData(), buffer.GetSize());
    const SmartPointer<Camera> read = file.ReadObjectAs<Camera>();
    ASSERT_NE(read.Get(), nullptr);
    EXPECT_EQ(read->GetFOV(), 70.0f);
    EXPECT_EQ(read->GetRenderCamera()->GetFOV(), 70.0f);
    EXPECT_EQ(read->GetName(), "camera0");
    // Reading the reference resolves it to the camera just read from the same file.
    Camera::ReadActiveListener(file);
    EXPECT_EQ(Camera::GetActiveListener(), read.Get());
    Camera::ReadActiveListener(file);
    // An empty listener entry reads without failing and clears the role.
    EXPECT_FALSE(file.HasFailed());
    EXPECT_EQ(Camera::GetActiveListener(), nullptr);

    // The released flag comes back: a released camera gives up no role, but
    // its destruction does, so no pointer outlives it.
    Core::MemoryFile releasedWritten;
    releasedWritten.WriteObject(camera.Get());
    const auto& releasedBuffer = releasedWritten.GetBuffer();
    {
        Core::MemoryFile releasedFile(releasedBuffer.GetData(), releasedBuffer.GetSize());
        const SmartPointer<Camera> released = releasedFile.ReadObjectAs<Camera>();
        ASSERT_NE(released.Get(), nullptr);
        released->MakeActiveListener();
        released->Release();
        // Releasing after the role was taken leaves the role in place.
        EXPECT_EQ(Camera::GetActiveListener(), released.Get());
    }
    // Leaving the block destroys the read camera, and that clears the listener.
    EXPECT_EQ(Camera::GetActiveListener(), nullptr);
}

// The game object accepts what its render camera can draw, at the setter
// and in a stream alike.
TEST_F(Cameras, FieldsOfViewTheRenderCameraRefusesAreRefusedAtEveryDoor)
{
    const SmartPointer<Camera> camera = new Camera(45.0f);
    const float inf = std::numeric_limits<float>::infinity();
    for (const float refused : {0.0f, -10.0f, 180.0f, 200.0f, inf, std::numeric_limits<float>::quiet_NaN()}) {
        camera->SetFOV(70.0f);
        // Each refused value leaves the field of view of both the camera and its render camera at
        // the 70 set just before.
        camera->SetFOV(refused);
        EXPECT_EQ(camera->GetFOV(), 70.0f) << refused;
        EXPECT_EQ(camera->GetRenderCamera()->GetFOV(), 70.0f) << refused;

        // The field of view is the last field a camera writes.
        Core::MemoryFile written;
        written.WriteObject(camera.Get());
        const Core::ByteBuffer& buffer = written.GetBuffer();
        std::vector<std::uint8_t> bytes(buffer.GetData(), buffer.GetData() + buffer.GetSize());
        // Overwrites the trailing float of the stream with the refused value, so the read, not the
        // setter, has to reject it.
        std::memcpy(bytes.data() + bytes.size() - sizeof(float), &refused, sizeof(float));
        Core::MemoryFile file(bytes.data(), static_cast<int>(bytes.size()));
        const SmartPointer<Camera> read = file.ReadObjectAs<Camera>();
        EXPECT_TRUE(file.HasFailed()) << refused;
    }
    // Values just inside 0 and 180 are accepted, while 0 and 180 themselves are refused above.
    for (const float accepted : {0.5f, 179.5f}) {
        camera->SetFOV(accepted);
        EXPECT_EQ(camera->GetFOV(), accepted);
        EXPECT_EQ(camera->GetRenderCamera()->GetFOV(), accepted);
    }
}

TEST_F(Cameras, ListenerReferenceOfAnotherClassFailsTheRead)
{
    const SmartPointer<Kelvane::GameObject> object = new Kelvane::GameObject();
    const SmartPointer<Camera> camera = new Camera(45.0f);
    Core::MemoryFile written;
    written.WriteObject(object.Get());
    const auto& buffer = written.GetBuffer();
    Core::MemoryFile file(buffer.GetData(), buffer.GetSize());
    // The stream holds a plain game object where a camera is expected, so the read fails and the
    // existing listener is kept.
    Camera::ReadActiveListener(file);
    EXPECT_TRUE(file.HasFailed());
    EXPECT_EQ(Camera::GetActiveListener(), camera.Get());
}

} // namespace
