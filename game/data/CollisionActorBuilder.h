#pragma once

#include "game/data/generated/CollisionActors.h"

namespace Collision2D {
class CollisionActor;
}

// The actor of one table row: one animation holding one frame with the row's
// rectangle and shapes, each with its mirrored variants. The caller owns the
// tree (Collision2D::DeleteCollisionActor, or the game's collision assets).
Collision2D::CollisionActor* MakeCollisionActor(const CollisionActorDef& def);
