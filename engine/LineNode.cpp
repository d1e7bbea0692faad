#include "engine/LineNode.h"

#include "renderer/RenderItem.h"
#include "renderer/RenderQueue.h"

namespace Engine {

// The points go to the renderer as one array of three floats each.
static_assert(sizeof(Math::Vector3D) == 3 * sizeof(float));

void LineNode::Update(float)
{
    worldMatrix_ = GetParentWorldMatrix();
}

void LineNode::Draw()
{
    if (!GetVisible() || points_.empty())
        return;
    Renderer::RenderQueue* queue = Renderer::RenderQueue::GetInstance();
    if (!queue)
        return;
    // No mesh and no effect: the queue draws it with its own line effect.
    Renderer::RenderItem item;
    item.hud = IsHUDObject();
    item.vertexArray = &points_.front().x;
    item.vertexCount = static_cast<int>(points_.size());
    item.worldMatrix = worldMatrix_;
    item.color = {color_.r, color_.g, color_.b, opacity_};
    item.primitiveType = Renderer::PrimitiveType::Lines;
    queue->Add(item);
}

} // namespace Engine
