/*
 * Helpers that swap a game object's render node under its scene node and copy the object's colour
 * and opacity onto line nodes.
 */
#include "framework/RenderObject.h"

#include "framework/GameObject.h"

namespace Kelvane {

void ReplaceRenderObject(GameObject& owner, Engine::Node* previous, Engine::Node* replacement)
{
    if (previous)
        owner.GetNode()->Detach(previous);
    owner.GetNode()->Attach(replacement);
    // Setting the visibility again to its current value applies it to the newly attached node.
    owner.SetVisible(owner.GetVisible());
}

void SyncLineLook(const GameObject& owner, Engine::LineNode* lines)
{
    if (!lines)
        return;
    lines->SetColor(owner.GetModulationColor());
    lines->SetOpacity(owner.GetOpacity());
}

} // namespace Kelvane
