#pragma once

#include "game/generated/CollisionActors.h"
#include "tools/canvas/Raster.h"
#include "tools/canvas/TextFace.h"

#include <string>

// The sprite images. A picture's size is its actor rectangle's, and a point
// (x, y) of the actor's frame is pixel (x - left, top - y), so every shape
// is drawn where the collision engine has it.
namespace Resgen {

// The picture of one actor-table row. Throws std::runtime_error when the
// image has no recipe.
Canvas::Raster DrawImage(const CollisionActorDef& actor, Canvas::TextFace& text);

// Writes every image of the actor table as folder/<image>.png, its words
// drawn from the face.
void WriteImages(const std::string& folder, const std::string& facePath);

} // namespace Resgen
