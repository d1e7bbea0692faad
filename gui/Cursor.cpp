/*
 * A mouse cursor drawn by the GUI itself: a texture fetched from the registry by path, drawn as a
 * kSide square offset by the hot spot, at the greatest depth. Each cursor owns a draw item that
 * Draw fills and submits every frame. Write stores the hot spot and the path; Read reloads the
 * picture by name from the cursors folder.
 */
#include "gui/Cursor.h"

#include "core/File.h"
#include "core/String.h"
#include "gui/FiniteValues.h"
#include "gui/Graphics.h"
#include "gui/ResourcePaths.h"
#include "gui/TRectangle.h"
#include "renderer/TextureRegistry.h"

#include <limits>

namespace GUI {

Cursor::Cursor(const std::string& imagePath)
{
    LoadImage(imagePath);
}

// The texture and the hot spot are shared, but the copy gets a fresh draw item, so two cursors
// never fill the same item.
Cursor::Cursor(const Cursor& other)
    : Core::Object(other)
    , hotSpot_(other.hotSpot_)
    , imageName_(other.imageName_)
    , texture_(other.texture_)
    , drawItem_(new Engine::TextRenderContext())
{
}

Core::SmartPointer<Cursor> Cursor::MakeArrow()
{
    // A hot spot of (0, kSide) puts the quad's bottom at the mouse y minus 32, so the picture's
    // top-left corner sits on the mouse.
    Core::SmartPointer<Cursor> arrow(new Cursor(GetCursorPath("Arrow.png")));
    arrow->SetHotSpot({0.0f, kSide});
    return arrow;
}

void Cursor::SetHotSpot(const Math::Vector2D& hotSpot)
{
    StoreIfFinite(hotSpot_, hotSpot);
}

void Cursor::LoadImage(const std::string& imagePath)
{
    imageName_ = imagePath;
    texture_ = Renderer::TextureRegistry::GetTexture(imageName_, true);
    // Each load starts a new draw item along with the new texture.
    drawItem_ = new Engine::TextRenderContext();
}

void Cursor::Draw(const Math::Vector2D& mousePosition, float)
{
    Graphics* graphics = GetGraphics();
    if (!graphics)
        return;
    graphics->Reset();
    // The greatest depth keeps the cursor in front of every control drawn in the same pass.
    graphics->SetDepth(std::numeric_limits<float>::max());
    const TRectangle quad(mousePosition.x - hotSpot_.x, mousePosition.y - hotSpot_.y, kSide, kSide);
    graphics->DrawImage(*drawItem_, quad, texture_.Get());
    Graphics::Submit(*drawItem_);
}

void Cursor::Write(Core::File& file)
{
    Math::WriteVector2D(file, hotSpot_);
    Core::WriteString(file, imageName_);
}

void Cursor::Read(Core::File& file)
{
    // Both values are read into locals first, so a failed or non-finite read leaves the cursor as
    // it was.
    Math::Vector2D hotSpot = hotSpot_;
    std::string storedName;
    Math::ReadVector2D(file, hotSpot);
    Core::ReadString(file, storedName);
    if (!IsFinite(hotSpot))
        file.MarkFailed();
    if (file.HasFailed())
        return;
    hotSpot_ = hotSpot;
    // Only the stored name is kept and then looked up in the cursors folder; an empty name loads
    // an empty path.
    const std::string name = Core::GetStoredFileName(storedName);
    LoadImage(name.empty() ? std::string() : GetCursorPath(name));
}

} // namespace GUI
