/*
 * Runs the layer's object lifecycle. AddGameObject and RemoveGameObject validate an object,
 * register it with the network engine when it is networked, and then only queue it. Update moves
 * queued additions into the id-keyed map and the scene node, releases queued removals, then ticks.
 * The name index changes at queue time, so a name lookup sees an object before Update attaches it
 * and loses it as soon as its removal is queued. The transform setters keep node_'s matrix in step
 * with z-order, rotation and scale.
 */
#include "framework/Layer.h"

#include "collision/CollisionEngine.h"
#include "collision/DynamicObject.h"
#include "framework/Circle.h"
#include "framework/Game.h"
#include "framework/GameObject.h"
#include "framework/Line.h"
#include "math/Matrix4x4.h"

#include <algorithm>
#include <cmath>

namespace Kelvane {

Layer::Layer()
    : node_(new Engine::TransformationGroup())
{
    // The node's first transformation comes from the field defaults: z 0, rotation 0, scale 1.
    UpdateTransformation();
}

Layer::Layer(float zOrder)
    : Layer()
{
    // A z-order that is not finite leaves z at 0.
    if (std::isfinite(zOrder))
        zOrder_ = zOrder;
    if (Collision2D::CollisionEngine* collision = CurrentCollisionEngine()) {
        // The engine's new layer index is stored in 8 bits. ownsCollisionLayer_ lets DestroyAll
        // clear only a layer this instance added.
        collisionLayer_ = static_cast<std::uint8_t>(collision->AddLayer());
        ownsCollisionLayer_ = true;
    }
    // Built again because zOrder_ may have changed since the delegated constructor built it.
    UpdateTransformation();
}

Layer::~Layer()
{
    // destroyed_ keeps this call from releasing the mapped objects a second time after an earlier
    // DestroyAll.
    DestroyAll();
    // Queued objects never reached the objects map, and a stream may list an
    // object in the name index alone; they would keep naming this layer once
    // it is gone.
    const auto releaseNaming = [this](const ObjectList& list) {
        for (const auto& object : list) {
            if (object->GetLayer() == this)
                object->Release();
        }
    };
    releaseNaming(pendingAdditions_);
    releaseNaming(pendingRemovals_);
    for (const auto& [name, objects] : nameIndex_)
        releaseNaming(objects);
}

void Layer::OnUpdate(float) {}

void Layer::DestroyAll()
{
    if (destroyed_)
        return;
    for (const auto& [id, object] : objects_)
        object->Release();
    Collision2D::CollisionEngine* collision = CurrentCollisionEngine();
    if (collision && ownsCollisionLayer_)
        collision->ClearStaticObjects(collisionLayer_);
    destroyed_ = true;
}

void Layer::AddGameObject(GameObject* object, bool networked, KelPlayer* owner)
{
    // Refuses an object already in any layer, this one included, so an object cannot be queued
    // twice.
    if (!object || object->GetLayer() || object->IsDestroyed())
        return;
    if (Collision2D::CollisionEngine* collision = CurrentCollisionEngine()) {
        const auto id = static_cast<std::int32_t>(object->GetCollisionId());
        // The collision pose is set before any network check, so it is updated even when the
        // network layer then refuses the object.
        collision->SetObjectPosition(id, object->GetPosition());
        collision->SetObjectOrientation(id, object->GetRotationAngle());
        // The first sweep starts where the object is put, not where it was.
        if (Collision2D::DynamicObject* moving = object->GetCollisionObject())
            moving->SynchronizePose();
    }
    if (networked) {
        KelNet* network = CurrentNetworkEngine();
        // A refused networked object is neither queued nor given a layer.
        if (!network || !network->AddNetworkObject(object, index_, owner))
            return;
    }
    QueueGameObject(object);
}

void Layer::RemoveGameObject(GameObject* object)
{
    if (!object || object->GetLayer() != this || object->IsDestroyed())
        return;
    if (object->IsNetworkObject()) {
        // Only the server removes networked objects.
        KelNet* network = CurrentNetworkEngine();
        // On a client the call does nothing and the object stays.
        if (!network || !network->IsServer() || !network->RemoveNetworkObject(object))
            return;
    }
    QueueRemoval(object);
}

GameObject* Layer::AddNetworkGameObject(const std::string& typeName, KelPlayer* owner)
{
    KelNet* network = CurrentNetworkEngine();
    if (!network || !network->IsNetworkGame() || !network->IsServer())
        return nullptr;
    const GameObject* templ = network->FindNetworkTemplate(typeName);
    if (!templ)
        return nullptr;
    Core::SmartPointer<GameObject> copy(static_cast<GameObject*>(templ->Clone()));
    copy->SetNetworkTypeName(templ->GetNetworkTypeName());
    AddGameObject(copy.Get(), true, owner);
    // Success is read from the layer the copy names: only a queued copy has this layer set.
    return copy->GetLayer() == this ? copy.Get() : nullptr;
}

void Layer::QueueGameObject(GameObject* object)
{
    // Setting the layer at queue time makes a second AddGameObject return early, and lets
    // RemoveGameObject accept the object before Update attaches it.
    object->SetLayer(this);
    pendingAdditions_.push_back(object);
    nameIndex_[object->GetName()].push_back(object);
}

void Layer::QueueRemoval(GameObject* object)
{
    // The object stays in objects_ and in the scene until Update.
    pendingRemovals_.push_back(object);
    const auto entry = nameIndex_.find(object->GetName());
    if (entry != nameIndex_.end())
        Erase(entry->second, object);
}

void Layer::RenameGameObject(GameObject* object, const std::string& oldName, const std::string& newName)
{
    const auto entry = nameIndex_.find(oldName);
    if (entry == nameIndex_.end())
        return;
    const std::size_t before = entry->second.size();
    Erase(entry->second, object);
    // An object already queued for removal stays out of the index.
    if (entry->second.size() != before)
        nameIndex_[newName].push_back(object);
}

void Layer::Update(float dt)
{
    // By position: an OnStart may queue further objects, which start in this
    // pass too.
    for (std::size_t i = 0; i < pendingAdditions_.size(); ++i) {
        const Core::SmartPointer<GameObject> object = pendingAdditions_[i];
        node_->Attach(object->GetNode());
        // operator[] makes an empty slot for a new id. An object already holding that id is
        // detached and released, then replaced.
        Core::SmartPointer<GameObject>& slot = objects_[object->GetID()];
        if (slot && slot.Get() != object.Get()) {
            node_->Detach(slot->GetNode());
            slot->Release();
        }
        slot = object;
        object->OnStart();
    }
    pendingAdditions_.clear();

    for (std::size_t i = 0; i < pendingRemovals_.size(); ++i) {
        const Core::SmartPointer<GameObject> object = pendingRemovals_[i];
        node_->Detach(object->GetNode());
        const auto entry = objects_.find(object->GetID());
        // Erased only while the map still holds this very object, so a newcomer that reused the id
        // stays. Example: an object added and removed before one Update is attached and started
        // first, then detached and released in the same pass.
        if (entry != objects_.end() && entry->second.Get() == object.Get())
            objects_.erase(entry);
        object->Release();
    }
    pendingRemovals_.clear();

    OnUpdate(dt);
    // Ticks only queue: the map does not change while it is walked.
    for (const auto& [id, object] : objects_)
        object->Tick(dt);
}

void Layer::UpdateTransforms()
{
    for (const auto& [id, object] : objects_)
        object->UpdateTransformation();
}

void Layer::PostUpdateObjects(float dt)
{
    // Remote objects are skipped.
    for (const auto& [id, object] : objects_) {
        if (!object->IsRemote())
            object->PostUpdate(dt);
    }
}

void Layer::PostUpdate2Objects(float dt)
{
    for (const auto& [id, object] : objects_) {
        if (!object->IsRemote())
            object->PostUpdate2(dt);
    }
}

void Layer::GetGameObjects(std::vector<GameObject*>& objects) const
{
    for (const auto& [id, object] : objects_)
        objects.push_back(object.Get());
}

GameObject* Layer::GetGameObject(std::uint32_t id) const
{
    const auto found = objects_.find(id);
    return found == objects_.end() ? nullptr : found->second.Get();
}

void Layer::GetQueuedGameObjects(std::vector<GameObject*>& objects) const
{
    for (const auto& object : pendingAdditions_)
        objects.push_back(object.Get());
}

void Layer::GetGameObjectsByName(const std::string& name, std::vector<GameObject*>& objects) const
{
    const auto entry = nameIndex_.find(name);
    if (entry == nameIndex_.end())
        return;
    for (const auto& object : entry->second)
        objects.push_back(object.Get());
}

void Layer::SetZOrder(float zOrder)
{
    if (!std::isfinite(zOrder))
        return;
    zOrder_ = zOrder;
    UpdateTransformation();
}

void Layer::SetScale(float x, float y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    scaleX_ = x;
    scaleY_ = y;
    UpdateTransformation();
}

void Layer::SetRotation(float degrees)
{
    if (!std::isfinite(degrees))
        return;
    rotation_ = degrees;
    UpdateTransformation();
}

void Layer::UpdateTransformation()
{
    // zOrder_ is carried as the Z translation of node_'s matrix.
    node_->SetTransformation(Math::Matrix4x4::Translation(0.0f, 0.0f, zOrder_) * Math::Matrix4x4::RotationZ(rotation_)
                             * Math::Matrix4x4::Scale(scaleX_, scaleY_, 1.0f));
}

void Layer::Erase(ObjectList& list, const GameObject* object)
{
    // Removes every entry pointing at the object, duplicates included.
    std::erase_if(list, [object](const Core::SmartPointer<GameObject>& entry) { return entry.Get() == object; });
}

} // namespace Kelvane
