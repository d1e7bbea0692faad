#include "framework/Camera.h"

#include "core/File.h"
#include "engine/RenderingApplication.h"
#include "math/Matrix4x4.h"
#include "math/Quaternion.h"
#include "math/Vector3D.h"
#include "platform/EngineKeyTable.h"
#include "platform/Keyboard.h"

#include <array>

namespace Kelvane {

namespace {

// The class registry's camera.
constexpr float kCreatedFieldOfView = 45.0f;
constexpr float kNearPlane = 0.1f;
constexpr float kFarPlane = 10000.0f;

// Keyboard flight: units per move, degrees per turn.
constexpr float kFlightMove = 4.0f;
constexpr float kFlightTurn = 4.0f;

// Engine key indices: the arrows follow Left; the letters follow A.
constexpr int kLeftKey = Input::EngineKey::kLeft;
constexpr int kUpKey = kLeftKey + 1;
constexpr int kRightKey = kLeftKey + 2;
constexpr int kDownKey = kLeftKey + 3;

constexpr int LetterKey(char letter)
{
    return Input::EngineKey::kA + (letter - 'A');
}

static_assert(LetterKey('Z') == Input::EngineKey::kZ);

// The camera's axes under the flight orientation.
struct FlightAxes
{
    Math::Vector3D forward;
    Math::Vector3D right;
    Math::Vector3D up;
};

// A held key moves or turns along or about one axis, by the step times sign.
struct FlightKey
{
    int key;
    Math::Vector3D FlightAxes::*axis;
    float sign;
};

// In the order the keys are tested.
constexpr std::array kMoveKeys{
    FlightKey{kUpKey, &FlightAxes::forward, 1.0f},  FlightKey{kDownKey, &FlightAxes::forward, -1.0f},
    FlightKey{LetterKey('Q'), &FlightAxes::up, 1.0f}, FlightKey{LetterKey('A'), &FlightAxes::up, -1.0f},
    FlightKey{LetterKey('Z'), &FlightAxes::right, -1.0f}, FlightKey{LetterKey('X'), &FlightAxes::right, 1.0f},
};
constexpr std::array kTurnKeys{
    FlightKey{LetterKey('W'), &FlightAxes::right, -1.0f},  FlightKey{LetterKey('S'), &FlightAxes::right, 1.0f},
    FlightKey{kRightKey, &FlightAxes::up, 1.0f},           FlightKey{kLeftKey, &FlightAxes::up, -1.0f},
    FlightKey{LetterKey('V'), &FlightAxes::forward, 1.0f}, FlightKey{LetterKey('C'), &FlightAxes::forward, -1.0f},
};
constexpr int kResetKey = LetterKey('R');

// The flight starts as a turn of 0 degrees about the view direction.
Math::Quaternion StartOrientation()
{
    Math::Vector3D axis{0.0f, 0.0f, -1.0f};
    return Math::Quaternion::FromAxisAngle(axis, 0.0f);
}

// Shared by every camera for the whole run.
struct FlightState
{
    Math::Vector3D position;
    Math::Quaternion orientation = StartOrientation();
};

FlightState flight;

// Not counted: a camera lets go of the role when it is released or destroyed.
Camera* activeListener = nullptr;

Math::Vector3D Direction(const Math::Matrix4x4& rotation, const Math::Vector3D& point)
{
    Math::Vector3D direction =
        Math::TransformPoint3D(rotation, point) - Math::TransformPoint3D(rotation, Math::Vector3D());
    direction.Normalize();
    return direction;
}

} // namespace

Camera::Camera()
    : Camera(kCreatedFieldOfView)
{
}

Camera::Camera(float fieldOfView)
    : renderCamera_(new Engine::Camera(fieldOfView, kNearPlane, kFarPlane))
    , fieldOfView_(fieldOfView)
{
    GetNode()->Attach(renderCamera_.Get());
    if (!activeListener)
        activeListener = this;
}

Camera::Camera(const Camera& other)
    : GameObject(other)
    , renderCamera_(new Engine::Camera(*other.renderCamera_))
    , fieldOfView_(other.fieldOfView_)
    , cameraReleased_(other.cameraReleased_)
{
    GetNode()->Attach(renderCamera_.Get());
    if (IsClonedScript())
        CallCloneHook(other);
}

Camera::~Camera()
{
    Release();
    // A stream may have marked the camera released while it listened.
    if (activeListener == this)
        activeListener = nullptr;
}

void Camera::Release()
{
    if (!cameraReleased_) {
        if (activeListener == this)
            activeListener = nullptr;
        cameraReleased_ = true;
    }
    GameObject::Release();
}

Camera* Camera::GetActiveListener()
{
    return activeListener;
}

void Camera::MakeActiveListener()
{
    activeListener = this;
}

bool Camera::IsActiveListener() const
{
    return activeListener == this;
}

void Camera::WriteActiveListener(Core::File& file)
{
    file.WriteObject(activeListener);
}

void Camera::ReadActiveListener(Core::File& file)
{
    Camera* listener = file.ReadObjectAs<Camera>();
    if (!file.HasFailed())
        activeListener = listener;
}

void Camera::ResetProcessWideState()
{
    activeListener = nullptr;
    flight = FlightState();
}

void Camera::GetFrustum(Math::Frustum& out, int width, int height) const
{
    renderCamera_->GetFrustum(out, width, height);
}

void Camera::SetFOV(float degrees)
{
    // The render camera refuses what it cannot draw; so does the game
    // object, or it would keep and save a value the picture never shows.
    if (!Engine::Camera::IsValidFieldOfView(degrees))
        return;
    fieldOfView_ = degrees;
    renderCamera_->SetFOV(degrees);
}

void Camera::UpdateFromKeyboard()
{
    const Engine::RenderingApplication* application = Engine::RenderingApplication::GetInstance();
    const Input::Keyboard* keyboard = application ? application->GetKeyboard() : nullptr;
    if (!keyboard)
        return;
    Math::Matrix4x4 rotation;
    Math::Quaternion::ToMatrix(flight.orientation, rotation);
    const FlightAxes axes{Direction(rotation, {0.0f, 0.0f, -1.0f}), Direction(rotation, {1.0f, 0.0f, 0.0f}),
                          Direction(rotation, {0.0f, 1.0f, 0.0f})};
    for (const FlightKey& move : kMoveKeys) {
        if (keyboard->IsPressed(move.key))
            flight.position += axes.*move.axis * (kFlightMove * move.sign);
    }
    for (const FlightKey& turn : kTurnKeys) {
        if (!keyboard->IsPressed(turn.key))
            continue;
        Math::Vector3D axis = axes.*turn.axis;
        flight.orientation *= Math::Quaternion::FromAxisAngle(axis, kFlightTurn * turn.sign);
        flight.orientation.Normalize();
    }
    if (keyboard->IsPressed(kResetKey))
        flight = FlightState();

    Math::Quaternion::ToMatrix(flight.orientation, rotation);
    GetNode()->SetTransformation(
        Math::Matrix4x4::Translation(flight.position.x, flight.position.y, flight.position.z) * rotation);
}

void Camera::Write(Core::File& file)
{
    GameObject::Write(file);
    file.WriteBool(cameraReleased_);
    file.WriteFloat(fieldOfView_);
}

void Camera::Read(Core::File& file)
{
    GameObject::Read(file);
    bool released = false;
    float fieldOfView = 0.0f;
    file.ReadBool(released);
    file.ReadFloat(fieldOfView);
    if (!Engine::Camera::IsValidFieldOfView(fieldOfView))
        file.MarkFailed();
    if (file.HasFailed())
        return;
    cameraReleased_ = released;
    SetFOV(fieldOfView);
}

} // namespace Kelvane
