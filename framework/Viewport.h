#pragma once

#include "core/Object.h"
#include "core/SmartPointer.h"
#include "engine/Viewport.h"
#include "framework/Camera.h"
#include "math/Color.h"
#include "math/Vector2D.h"

#include <string>

namespace Kelvane {

// A rectangle of the window into which the game's scene is drawn through one
// camera, with a clear colour and an optional background image. Levels own
// their viewports and render them in order every frame. Sizes are never
// negative: a negative width or height becomes 0.
class Viewport : public Core::Object
{
    KEL_CREATABLE_CLASS(Viewport, "Kelvane::Viewport")

    // What the class registry makes: (0, 0) and 800 x 600.
    Viewport();
    Viewport(int x, int y, int width, int height);
    Viewport(const Viewport&) = delete;
    Viewport& operator=(const Viewport&) = delete;

    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();

    void Write(Core::File& file) override;
    // Stored level and background names are reduced to their base names:
    // the background comes from the level's folder of viewport backgrounds.
    void Read(Core::File& file) override;

    // Draws the game's scene through the camera into the rectangle; nothing,
    // not even the clear colour, without a camera.
    void Render(float dt);

    // Held with a reference, so a camera released first leaves no dangling
    // pointer.
    void SetCamera(Camera* camera) { camera_ = camera; }
    // Null without a camera, or when the camera was destroyed.
    Camera* GetCamera() const;

    void Set(int x, int y, int width, int height);
    void SetPosition(int x, int y);
    Math::Vector2D GetPosition() const;
    void SetWidth(int width);
    void SetHeight(int height);
    int GetWidth() const { return renderViewport_->width; }
    int GetHeight() const { return renderViewport_->height; }
    void SetClearColor(const Math::Color& color) { renderViewport_->SetClearColor(color); }
    const Math::Color& GetClearColor() const { return *renderViewport_->GetClearColor(); }
    void SetName(const std::string& name) { name_ = name; }
    const std::string& GetName() const { return name_; }
    // The image path as given, loaded without mipmaps.
    void SetBackground(const std::string& path);
    const std::string& GetBackground() const { return background_; }
    Engine::Viewport* GetRenderViewport() const { return renderViewport_.Get(); }

private:
    Core::SmartPointer<Engine::Viewport> renderViewport_;
    std::string name_;
    std::string background_;
    Core::SmartPointer<Camera> camera_;
};

} // namespace Kelvane
