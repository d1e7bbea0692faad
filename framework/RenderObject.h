#pragma once

#include "engine/LineNode.h"
#include "engine/Node.h"

namespace Kelvane {

class GameObject;

// Hangs a game object's render object under its scene node in place of the
// previous one (none allowed), and gives the new one the node's visibility.
void ReplaceRenderObject(GameObject& owner, Engine::Node* previous, Engine::Node* replacement);

// The owner's modulation colour and opacity onto its lines or outline; none
// is allowed.
void SyncLineLook(const GameObject& owner, Engine::LineNode* lines);

} // namespace Kelvane
