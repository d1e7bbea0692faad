/*
 * Wraps an engine viewport rectangle in a scriptable, saveable object. The constructors create the
 * engine rectangle with negative sizes clamped to zero, and the setters write straight into it.
 * Render passes it, with the camera's render camera, to the game's scene graph. Write and Read
 * keep one field order (name, camera, x, y, width, height, clear colour, level name, background
 * base name), so the two must change together. Read applies nothing unless every field was read.
 */
#include "framework/Viewport.h"

#include "core/File.h"
#include "core/String.h"
#include "framework/Game.h"
#include "framework/Level.h"

#include <algorithm>

namespace Kelvane {

namespace {

// The class registry's viewport: the game's default window.
constexpr int kCreatedWidth = 800;
constexpr int kCreatedHeight = 600;

int NonNegative(int size)
{
    // Clamps a size from below only: -5 becomes 0, while 640 stays 640.
    return std::max(size, 0);
}

// The current level's name, which picks the folder of the backgrounds.
std::string CurrentLevelName()
{
    const Game* game = Game::GetInstance();
    const Level* level = game ? game->GetCurrentLevel() : nullptr;
    // Empty when there is no game or no current level, so Write then stores an empty level name.
    return level ? level->GetName() : std::string();
}

} // namespace

Viewport::Viewport()
    : Viewport(0, 0, kCreatedWidth, kCreatedHeight)
{
}

Viewport::Viewport(int x, int y, int width, int height)
    : renderViewport_(new Engine::Viewport(x, y, NonNegative(width), NonNegative(height), 0))
{
}

Camera* Viewport::GetCamera() const
{
    // A camera that is held but destroyed counts as none, so Render draws nothing and Write stores
    // no camera for it.
    return camera_ && !camera_->IsDestroyed() ? camera_.Get() : nullptr;
}

void Viewport::Render(float)
{
    Game* game = Game::GetInstance();
    Camera* camera = GetCamera();
    if (!game || !camera)
        return;
    // Reached only with both a game and a live camera; in every other case the function returns
    // above without drawing.
    game->GetSceneGraph()->Render(camera->GetRenderCamera(), renderViewport_);
}

void Viewport::Set(int x, int y, int width, int height)
{
    // Goes through the single setters so width and height get the same clamping as elsewhere; the
    // position is never clamped.
    SetPosition(x, y);
    SetWidth(width);
    SetHeight(height);
}

void Viewport::SetPosition(int x, int y)
{
    renderViewport_->x = x;
    renderViewport_->y = y;
}

Math::Vector2D Viewport::GetPosition() const
{
    // The integer rectangle is widened to floats; the script bindings cast the values back to int.
    return {static_cast<float>(renderViewport_->x), static_cast<float>(renderViewport_->y)};
}

void Viewport::SetWidth(int width)
{
    renderViewport_->width = NonNegative(width);
}

void Viewport::SetHeight(int height)
{
    renderViewport_->height = NonNegative(height);
}

void Viewport::SetBackground(const std::string& path)
{
    background_ = path;
    renderViewport_->SetBackground(path);
}

void Viewport::Write(Core::File& file)
{
    Core::WriteString(file, name_);
    // Goes through GetCamera, so a destroyed camera is written the same way as no camera.
    file.WriteObject(GetCamera());
    file.WriteInt32(renderViewport_->x);
    file.WriteInt32(renderViewport_->y);
    file.WriteInt32(renderViewport_->width);
    file.WriteInt32(renderViewport_->height);
    Math::WriteColor(file, GetClearColor());
    // The level is the one current at save time, not the one the background came from; Read
    // rebuilds the folder from this name.
    Core::WriteString(file, CurrentLevelName());
    // Only the base name of the background is stored, not its full path.
    Core::WriteString(file, Core::GetFileName(background_));
}

void Viewport::Read(Core::File& file)
{
    std::string name;
    Core::ReadString(file, name);
    Camera* camera = file.ReadObjectAs<Camera>();
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Starts from the current colour; if the read fails, the function returns before using it.
    Math::Color clearColor = GetClearColor();
    std::string levelName;
    std::string backgroundName;
    file.ReadInt32(x);
    file.ReadInt32(y);
    file.ReadInt32(width);
    file.ReadInt32(height);
    Math::ReadColor(file, clearColor);
    Core::ReadString(file, levelName);
    Core::ReadString(file, backgroundName);
    // Every field is read into locals first, so a truncated or failed file leaves the viewport
    // exactly as it was.
    if (file.HasFailed())
        return;
    name_ = name;
    camera_ = camera;
    // Set applies the clamping again, so a stored width of -3 becomes 0.
    Set(x, y, width, height);
    SetClearColor(clearColor);
    // Saved games come from outside: neither name may leave its folder.
    levelName = Core::GetStoredFileName(levelName);
    backgroundName = Core::GetStoredFileName(backgroundName);
    // An empty background name keeps whatever background the viewport already had; otherwise the
    // path is the game directory, then Resources\Viewports Backgrounds, then the level name, then
    // the background name.
    if (!backgroundName.empty())
        SetBackground(Game::GetDirectory() + "\\Resources\\Viewports Backgrounds\\" + levelName + "\\" +
                      backgroundName);
}

} // namespace Kelvane
