#pragma once

#include "game/data/generated/CollisionActors.h"
#include "tools/canvas/Raster.h"
#include "tools/canvas/TextFace.h"

#include <filesystem>
#include <span>
#include <string>
#include <vector>

// The sprite images. A picture's size is its actor rectangle's, and a point
// (x, y) of the actor's frame is pixel (x - left, top - y), so every shape
// is drawn where the collision engine has it. A map's picture is sized to
// what the camera sees of it and placed by its sprite's centre: its frame is
// the world less the sprite's position plus that centre, the picture centred.
namespace Resgen {

// The rectangle a picture covers in its actor's frame.
ActorRectangle PictureRectangle(const CollisionActorDef& actor);

// The ground the override files in overridesDir add to the tracks that show
// the actor's picture as their map, as chains in the picture's frame; none
// for a picture that is no map. Throws std::runtime_error.
std::vector<std::vector<ActorPoint>> AddedGroundOn(const CollisionActorDef& actor,
                                                   const std::filesystem::path& overridesDir);

// The picture of one actor-table row, with the ground chains drawn on a map.
// Throws std::runtime_error when the image has no recipe.
Canvas::Raster DrawImage(const CollisionActorDef& actor, Canvas::TextFace& text,
                         std::span<const std::vector<ActorPoint>> ground);

// Writes every image of the actor table as folder/<image>.png, its words
// drawn from the face and the tracks' added ground on their maps.
void WriteImages(const std::string& folder, const std::string& facePath, const std::filesystem::path& overridesDir);

} // namespace Resgen
