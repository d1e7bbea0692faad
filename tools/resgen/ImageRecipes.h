#pragma once

#include "tools/canvas/Raster.h"

#include <span>
#include <string_view>

// What each sprite image shows: the drawing of its category, its label and
// its two colours. The image's size and the shapes that must line up with
// the collision engine come from the collision-actor table.
namespace Resgen {

enum class ImageCategory
{
    Sky,              // sky over sand dunes
    SandTile,         // a seamless sand tile
    PanoramaLeft,     // the left half of one dune panorama
    PanoramaRight,    // its right half
    Frame,            // an opaque border, see-through inside
    PanelBoard,       // a centred translucent board
    Button,           // a rounded button with its label
    LevelButton,      // a rounded square with its number
    Padlock,
    Ring,             // a ring outline
    Highlight,        // an outline over a faint fill
    CrossOut,         // an X
    Words,            // the label on transparency
    CarBody,
    Wheel,
    Ghost,            // the car's faint silhouette
    TrackBar,         // an opaque bar with a lighter top edge
    Curve,            // a band behind the actor's chain
    Flag,             // a flag filling the box
    FinishFlag,       // a chequered flag inside the actor's box
    Chevron,          // pointing +x, inside the actor's box
    DashedOutline,    // along the actor's box
    Plank,            // exactly over the actor's box
    Ball,             // a disc of the actor's circle
    Numeral,          // the label filling the picture
    Medal,            // a disc with ribbons
    Fail,             // a disc with an X
    Arrow,            // pointing +x, or -x mirrored; style 1 to 5
    Pole,
    SignBoard,        // a board with the label
};

struct ImageRecipe
{
    std::string_view image;
    ImageCategory category;
    // Words drawn on the picture; empty for none.
    std::string_view label;
    // The main colour and the label's (or the second colour's).
    Canvas::Rgba fill;
    Canvas::Rgba ink;
    int style = 0;
    // Drawn mirrored left to right: an arrow that points -x.
    bool mirrored = false;
};

// One row per sprite image of the collision-actor table.
std::span<const ImageRecipe> ImageRecipes();
// The row of that image, case included; nullptr for none.
const ImageRecipe* FindImageRecipe(std::string_view image);

} // namespace Resgen
