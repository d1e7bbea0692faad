#pragma once

#include "core/SmartPointer.h"
#include "engine/Camera.h"
#include "framework/GameObject.h"
#include "math/Frustum.h"

namespace Core {
class File;
}

namespace Kelvane {

// The game object a viewport looks through: a perspective camera under the
// object's scene node, so placing, turning and mounting the object moves the
// view. One camera at a time is the sound listener, which the level places
// at that camera every frame.
class Camera : public GameObject
{
    KEL_CLASS(Camera, "Kelvane::Camera")

    // What the class registry makes: a field of view of 45 degrees.
    Camera();
    // Near plane 0.1, far plane 10000. Becomes the listener when there is
    // none.
    explicit Camera(float fieldOfView);
    // A clone of the source's render camera; never the listener by itself.
    Camera(const Camera& other);

    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();
    // Lets go of the listener role when it still holds it.
    ~Camera() override;

    void Write(Core::File& file) override;
    void Read(Core::File& file) override;
    // The first time: the listener role goes, then the game object's release.
    void Release() override;

    // The listener, or null.
    static Camera* GetActiveListener();
    void MakeActiveListener();
    bool IsActiveListener() const;
    // The listener as an object reference of a saved game; reading one makes
    // it the listener (null allowed). A reference to another class fails the
    // read and leaves the listener alone.
    static void WriteActiveListener(Core::File& file);
    static void ReadActiveListener(Core::File& file);
    // No listener and the keyboard flight back at its start, as at the start
    // of a run.
    static void ResetProcessWideState();

    // The view volume for a viewport of that size.
    void GetFrustum(Math::Frustum& out, int width, int height) const;
    // Degrees; a value that is not finite is ignored.
    void SetFOV(float degrees);
    float GetFOV() const { return fieldOfView_; }
    Engine::Camera* GetRenderCamera() const { return renderCamera_.Get(); }

    // One step of flight with the held keys, in a state all cameras share:
    // arrows, Q, A, Z and X move by 4 units; W, S, Left, Right, V and C turn
    // by 4 degrees; R goes back to the start. The node takes the result.
    void UpdateFromKeyboard();

private:
    Core::SmartPointer<Engine::Camera> renderCamera_;
    float fieldOfView_;
    bool cameraReleased_ = false;
};

} // namespace Kelvane
