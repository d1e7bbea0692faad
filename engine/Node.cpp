#include "engine/Node.h"

#include "core/File.h"
#include "core/String.h"
#include "renderer/Effect.h"
#include "renderer/RenderItem.h"
#include "renderer/RenderQueue.h"

#include <algorithm>

namespace Engine {

Node::Node() = default;

Node::Node(const Node& other)
    : Core::Object(other)
    , worldMatrix_(other.worldMatrix_)
    , boundingVolume_(other.boundingVolume_)
    , unusedFlag_(other.unusedFlag_)
    , updateBoundingVolume_(other.updateBoundingVolume_)
    , drawBoundingVolume_(other.drawBoundingVolume_)
    , visible_(other.visible_)
    , hudObject_(other.hudObject_)
    , updateCallback_(other.updateCallback_)
    , name_(other.name_)
{
    for (const Core::SmartPointer<Controller>& controller : other.controllers_) {
        const Core::SmartPointer<Core::Object> clone(controller->Clone());
        // A controller class without a clone of its own makes a plain object.
        if (auto* cloned = dynamic_cast<Controller*>(clone.Get()))
            AddController(cloned);
    }
}

Node::~Node()
{
    for (const Core::SmartPointer<Controller>& controller : controllers_)
        controller->SetTarget(nullptr);
}

void Node::Write(Core::File& file)
{
    Math::WriteMatrix4x4(file, worldMatrix_);
    file.WriteObject(parent_);
    file.WriteBool(unusedFlag_);
    file.WriteBool(updateBoundingVolume_);
    file.WriteBool(drawBoundingVolume_);
    file.WriteBool(visible_);
    file.WriteBool(hudObject_);
    Core::WriteString(file, name_);
}

void Node::Read(Core::File& file)
{
    Math::ReadMatrix4x4(file, worldMatrix_);
    // The stored parent is read past, not kept: the link is uncounted, and
    // the group that lists this node sets it when it reads its children. It
    // names the group being read, so it is read as a back-reference.
    file.ReadBackReferenceAs<Node>();
    file.ReadBool(unusedFlag_);
    file.ReadBool(updateBoundingVolume_);
    file.ReadBool(drawBoundingVolume_);
    file.ReadBool(visible_);
    file.ReadBool(hudObject_);
    Core::ReadString(file, name_);
}

void Node::Traverse(Core::Object*)
{
}

Math::Matrix4x4& Node::GetWorldMatrix(Math::Matrix4x4& out) const
{
    out = worldMatrix_;
    return out;
}

Core::SmartPointer<Node>& Node::FindByName(Core::SmartPointer<Node>& out, const std::string& name)
{
    out = name_ == name ? this : nullptr;
    return out;
}

void Node::Update(float dt)
{
    BeginUpdate(dt);
    worldMatrix_ = GetParentWorldMatrix();
    MergeIntoParent();
}

void Node::Submit(const Math::Frustum&)
{
}

void Node::Draw()
{
    if (drawBoundingVolume_)
        boundingVolume_.UpdateMesh();
}

void Node::SetVisibleRecursively(bool visible)
{
    visible_ = visible;
}

void Node::SetDrawBoundingVolumeRecursively(bool draw)
{
    drawBoundingVolume_ = draw;
}

void Node::UpdateControllers(float dt)
{
    for (const Core::SmartPointer<Controller>& controller : controllers_)
        controller->Update(dt);
}

void Node::SetVisible(bool visible, bool recursive)
{
    if (recursive)
        SetVisibleRecursively(visible);
    else
        visible_ = visible;
}

void Node::SetDrawBoundingVolume(bool draw, bool recursive)
{
    if (recursive)
        SetDrawBoundingVolumeRecursively(draw);
    else
        drawBoundingVolume_ = draw;
}

void Node::AddController(Core::SmartPointer<Controller> controller)
{
    if (!controller)
        return;
    const auto held = [&controller](const Core::SmartPointer<Controller>& entry) {
        return entry.Get() == controller.Get();
    };
    if (std::none_of(controllers_.begin(), controllers_.end(), held))
        controllers_.push_back(controller);
    controller->SetTarget(this);
}

void Node::DefaultUpdateCallback(Core::SmartPointer<Node>, float)
{
}

const Math::Matrix4x4& Node::GetParentWorldMatrix() const
{
    // Only the root is updated without a parent in a tree; a loose node
    // takes the world frame.
    static const Math::Matrix4x4 identity;
    return parent_ ? parent_->worldMatrix_ : identity;
}

void Node::RunUpdateCallback(float dt)
{
    updateCallback_(this, dt);
}

void Node::BeginUpdate(float dt)
{
    RunUpdateCallback(dt);
    UpdateControllers(dt);
}

void Node::MergeIntoParent()
{
    if (updateBoundingVolume_ && parent_)
        parent_->boundingVolume_.Include(boundingVolume_);
}

void Node::QueueBoundingBox(Renderer::Effect* effect)
{
    if (!drawBoundingVolume_)
        return;
    boundingVolume_.UpdateMesh();
    Renderer::RenderQueue* queue = Renderer::RenderQueue::GetInstance();
    if (!queue)
        return;
    // The wireframe's vertices are in world space already: the item keeps
    // the identity world matrix. Its range is transparent, so it is drawn
    // with the blended items.
    Renderer::RenderItem item;
    item.effect = effect;
    item.mesh = boundingVolume_.GetMesh();
    item.meshRangeIndex = 0;
    item.primitiveType = Renderer::PrimitiveType::Triangles;
    queue->Add(item);
}

} // namespace Engine
