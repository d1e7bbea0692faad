#pragma once

#include "gui/NRectangle.h"
#include "math/Vector2D.h"

#include <array>

namespace GUI {

// A rectangle with the texture coordinates (u, v) of its corners, in the
// order bottom-left, bottom-right, top-right, top-left. The default pairs
// show the whole texture unmirrored.
class TRectangle : public NRectangle
{
public:
    static constexpr int kCorners = 4;

    TRectangle() = default;
    TRectangle(float left, float bottom, float width, float height);
    explicit TRectangle(const NRectangle& rectangle);

    // corner 0 to 3.
    void SetTexturePair(int corner, const Math::Vector2D& pair) { pairs_.at(corner) = pair; }
    const Math::Vector2D& GetTexturePair(int corner) const { return pairs_.at(corner); }

    // The part of quad inside clip, its pairs cut in proportion along the
    // quad's axes. False, with out untouched, when the overlap is not valid.
    static bool ClipTextured(TRectangle& out, const TRectangle& quad, const NRectangle& clip);

    // Stream form: the rectangle, then the eight texture numbers in corner
    // order. Read is all or nothing; a number that is not finite fails the
    // file.
    void Write(Core::File& file) const;
    void Read(Core::File& file);

private:
    std::array<Math::Vector2D, kCorners> pairs_{
        Math::Vector2D{0.0f, 0.0f}, Math::Vector2D{1.0f, 0.0f}, Math::Vector2D{1.0f, 1.0f},
        Math::Vector2D{0.0f, 1.0f}};
};

} // namespace GUI
