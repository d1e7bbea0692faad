#pragma once

#include "core/Object.h"
#include "core/SmartPointer.h"
#include "math/Vector2D.h"
#include "renderer/ITexture.h"
#include "renderer/TextRenderContext.h"

#include <string>

namespace GUI {

// A mouse cursor the GUI draws itself: a 32 by 32 picture whose hot spot
// (from its bottom-left corner, y upwards) stands at the mouse position,
// above every control.
class Cursor : public Core::Object
{
    KEL_CLASS(Cursor, "GUI::Cursor")

    // The side of the drawn picture, whatever its file's size.
    static constexpr float kSide = 32.0f;

    // What the class registry makes: an empty image path.
    Cursor()
        : Cursor(std::string())
    {
    }
    // The picture from the texture registry, with mipmaps.
    explicit Cursor(const std::string& imagePath);
    // The copy draws through an item of its own.
    Cursor(const Cursor& other);

    // The toolkit's cursor: "Arrow.png" of the cursors folder, its top-left
    // corner at the mouse.
    static Core::SmartPointer<Cursor> MakeArrow();

    // A hot spot that is not finite is refused.
    void SetHotSpot(const Math::Vector2D& hotSpot);
    const Math::Vector2D& GetHotSpot() const { return hotSpot_; }
    const std::string& GetImageName() const { return imageName_; }
    Renderer::ITexture* GetTexture() const { return texture_.Get(); }
    Engine::TextRenderContext* GetDrawItem() const { return drawItem_.Get(); }

    // Fills the item at the position through the toolkit's drawing state
    // (reset, above everything) and queues it; nothing without a drawing
    // state.
    void Draw(const Math::Vector2D& mousePosition, float dt);

    // Hot spot, then the image path.
    void Write(Core::File& file) override;
    // The stored path only names the picture: it is looked for in the
    // cursors folder. A hot spot that is not finite fails the file.
    void Read(Core::File& file) override;

private:
    void LoadImage(const std::string& imagePath);

    Math::Vector2D hotSpot_;
    std::string imageName_;
    Core::SmartPointer<Renderer::ITexture> texture_;
    Core::SmartPointer<Engine::TextRenderContext> drawItem_;
};

} // namespace GUI
