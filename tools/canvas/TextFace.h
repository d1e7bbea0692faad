#pragma once

#include "tools/canvas/Raster.h"
#include "tools/fontgen/GeneratedFont.h"

#include <map>
#include <string>
#include <string_view>

namespace Canvas {

// Words on pictures, drawn from a TrueType face through the font generator's
// rasteriser. Characters 32 to 126 only.
class TextFace
{
public:
    enum class Fit
    {
        KeepProportions,
        Stretch, // fills the box in both directions
    };

    explicit TextFace(std::string facePath);

    // Draws the text's ink as large as fits the box, centred in it and laid
    // over what is there. Throws std::runtime_error when the face cannot be
    // loaded or the text holds another character.
    void Draw(Raster& raster, std::string_view text, float left, float top, float right, float bottom, Rgba colour,
              Fit fit = Fit::KeepProportions);

private:
    const FontGen::GeneratedFont& At(int pixelSize);

    std::string facePath_;
    std::map<int, FontGen::GeneratedFont> fonts_;
};

} // namespace Canvas
