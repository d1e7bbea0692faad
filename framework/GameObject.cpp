#include "framework/GameObject.h"

#include "collision/CollisionEngine.h"
#include "core/File.h"
#include "framework/Game.h"
#include "framework/Layer.h"
#include "framework/ScriptProtocol.h"
#include "math/Color.h"
#include "physics/PhysicsEngine.h"
#include "script/LuaScript.h"

#include <cmath>

namespace Kelvane {

namespace {

std::uint32_t objectIdCounter = 0;

// The remote smoothing moves this part of the remaining way each tick.
constexpr float kRemoteSmoothing = 0.5f;

bool AllFinite(std::initializer_list<float> values)
{
    for (float value : values) {
        if (!std::isfinite(value))
            return false;
    }
    return true;
}

} // namespace

GameObject::GameObject()
    : node_(new Engine::TransformationGroup())
    , objectId_(objectIdCounter++)
{
}

GameObject::GameObject(const GameObject& other)
    : Core::Object(other)
    , sharedScript_(other.ownScript_)
    , scriptFileName_(other.scriptFileName_)
    , scriptFlag_(other.scriptFlag_)
    , scriptLoaded_(other.scriptLoaded_)
    , node_(new Engine::TransformationGroup())
    , position_(other.position_)
    , center_(other.center_)
    , rotationAngle_(other.rotationAngle_)
    , name_(other.name_)
    , scaleX_(other.scaleX_)
    , scaleY_(other.scaleY_)
    , opacity_(other.opacity_)
    , modulationColor_(other.modulationColor_)
    , lifeTime_(other.lifeTime_)
    , age_(other.age_)
    , zOrder_(other.zOrder_)
    , objectId_(objectIdCounter++)
    , destroyed_(other.destroyed_)
    , destroyRequested_(other.destroyRequested_)
    , nodeTransform_(other.nodeTransform_)
    , released_(other.released_)
{
    node_->SetVisible(other.node_->GetVisible(), true);
    // The copy runs the source's chunk in a script of its own, with a clone
    // of every managed object under the same global name; the derived
    // classes' Clone rows load the chunk.
    if (other.scriptFlag_ && other.ownScript_) {
        clonedScript_ = true;
        ownScript_ = LuaScript::CreateLuaScript();
        for (std::size_t i = 0; i < other.managedObjects_.size(); ++i) {
            Core::Object* clone = other.managedObjects_[i] ? other.managedObjects_[i]->Clone() : nullptr;
            managedNames_.push_back(other.managedNames_[i]);
            managedObjects_.emplace_back(clone);
            if (clone)
                ownScript_->SetGlobal(other.managedNames_[i].c_str(), clone);
        }
    }
    // A released source's ids may name slots other objects took since; the
    // copy, released too, would never give back what it copied from them.
    if (other.released_)
        return;
    if (Collision2D::CollisionEngine* collision = CurrentCollisionEngine())
        collisionId_ = static_cast<std::uint32_t>(
            collision->AddObjectCopy(static_cast<std::int32_t>(other.collisionId_), position_, this));
    if (Physics2D::PhysicsEngine* physics = CurrentPhysicsEngine())
        physicsId_ = static_cast<std::uint32_t>(physics->CloneRigidBody(static_cast<std::int32_t>(other.physicsId_), this));
}

GameObject::~GameObject()
{
    Release();
    // A stream may have marked the object released while mounting it, or
    // after its script ran.
    UnlinkMounts();
    LuaScript::DestroyLuaScript(ownScript_);
}

void GameObject::ResetObjectIdCounter()
{
    objectIdCounter = 0;
}

std::uint32_t GameObject::GetObjectIdCounter()
{
    return objectIdCounter;
}

void GameObject::SetObjectIdCounter(std::uint32_t value)
{
    objectIdCounter = value;
}

void GameObject::SetName(const std::string& name)
{
    if (name == name_)
        return;
    if (layer_)
        layer_->RenameGameObject(this, name_, name);
    name_ = name;
}

void GameObject::SetZOrder(float zOrder)
{
    if (std::isfinite(zOrder))
        zOrder_ = zOrder;
}

void GameObject::SetVisible(bool visible)
{
    node_->SetVisible(visible, true);
}

bool GameObject::GetVisible() const
{
    return node_->GetVisible();
}

bool GameObject::IsRemote() const
{
    const KelNet* network = CurrentNetworkEngine();
    return networkId_ && network && network->IsNetworkGame() && !network->IsServer();
}

void GameObject::Destroy()
{
    if (destroyed_ || destroyRequested_)
        return;
    // Set before the hook, so a hook that destroys its object again runs
    // once only.
    destroyRequested_ = true;
    CallScriptHook("Destroy");
    if (layer_)
        layer_->RemoveGameObject(this);
}

void GameObject::OnStart()
{
    if (scriptFlag_)
        CallScriptHook("OnStart");
}

void GameObject::Tick(float dt)
{
    if (IsRemote()) {
        // Half of the remaining way to the last received pose; the setters
        // then push the pose on, the mounted objects getting no change.
        const Math::Vector2D offset = networkTargetPosition_ - position_;
        if (offset.Length() > 0.0f)
            position_ = position_ + offset * kRemoteSmoothing;
        const float turn = networkTargetAngle_ - rotationAngle_;
        if (std::fabs(turn) > 0.0f)
            rotationAngle_ += turn * kRemoteSmoothing;
        SetRotationAngle(rotationAngle_);
        SetPosition(position_);
    } else {
        if (lifeTime_ > 0.0f) {
            age_ += dt;
            if (age_ > lifeTime_) {
                Destroy();
                return;
            }
        }
        Update(dt);
    }
    SyncRenderObject(dt);
}

void GameObject::Update(float dt)
{
    if (scriptFlag_)
        CallScriptHook("Update", dt);
}

void GameObject::PostUpdate(float) {}

void GameObject::PostUpdate2(float) {}

void GameObject::SyncRenderObject(float) {}

void GameObject::Release()
{
    if (released_)
        return;
    layer_ = nullptr;
    destroyed_ = true;
    UnlinkMounts();
    if (Collision2D::CollisionEngine* collision = CurrentCollisionEngine())
        collision->RemoveObject(static_cast<std::int32_t>(collisionId_));
    if (physicsId_ != 0) {
        if (Physics2D::PhysicsEngine* physics = CurrentPhysicsEngine())
            physics->RemoveRigidBody(static_cast<std::int32_t>(physicsId_));
        physicsId_ = 0;
    }
    if (ownScript_) {
        LuaScript::DestroyLuaScript(ownScript_);
        ownScript_ = nullptr;
    }
    // Others may still hold the managed objects: only this object's
    // references go.
    managedObjects_.clear();
    managedNames_.clear();
    released_ = true;
}

void GameObject::Write(Core::File& file)
{
    position_.Write(file);
    center_.Write(file);
    file.WriteFloat(rotationAngle_);
    file.WriteUInt32(static_cast<std::uint32_t>(mountedChildren_.size()));
    for (GameObject* child : mountedChildren_)
        file.WriteObject(child);
    file.WriteObject(mountParent_);
    file.WriteObject(layer_);
    Core::WriteString(file, name_);
    file.WriteFloat(scaleX_);
    file.WriteFloat(scaleY_);
    file.WriteFloat(opacity_);
    Math::WriteColor(file, modulationColor_);
    file.WriteBool(node_->GetVisible());
    file.WriteFloat(lifeTime_);
    file.WriteFloat(age_);
    file.WriteFloat(zOrder_);
    file.WriteUInt32(objectId_);
    file.WriteUInt32(collisionId_);
    file.WriteUInt32(physicsId_);
    file.WriteBool(destroyed_);
    file.WriteBool(destroyRequested_);
    file.WriteBool(nodeTransform_);
    file.WriteBool(released_);
    file.WriteBool(scriptFlag_);
    Core::WriteString(file, scriptFileName_);
    file.WriteBool(clonedScript_);
    file.WriteBool(scriptLoaded_);
    if (scriptFlag_ && scriptLoaded_ && IsScriptRunning()) {
        ScriptProtocol::WriteManagedData(file, managedObjects_);
        CallScriptHook("Save");
    }
}

void GameObject::Read(Core::File& file)
{
    Math::Vector2D position;
    Math::Vector2D center;
    float angle = 0.0f;
    std::uint32_t childCount = 0;
    position.Read(file);
    center.Read(file);
    file.ReadFloat(angle);
    file.ReadUInt32(childCount);
    if (!AllFinite({position.x, position.y, center.x, center.y, angle}))
        file.MarkFailed();
    if (file.HasFailed() || !file.CheckCount(childCount, 1))
        return;
    position_ = position;
    center_ = center;
    rotationAngle_ = angle;

    // The links are made by mounting, whatever order the objects of the
    // stream are read in, so both sides always agree.
    UnlinkMounts();
    for (std::uint32_t i = 0; i < childCount; ++i) {
        GameObject* child = file.ReadObjectAs<GameObject>();
        if (file.HasFailed())
            return;
        Mount(child);
    }
    // The support and the layer are what this object is read inside of.
    GameObject* parent = file.ReadBackReferenceAs<GameObject>();
    if (parent)
        parent->Mount(this);
    // The link is not counted: only the layer that holds the object sets
    // it, so a layer the stream alone held cannot be left named.
    file.ReadBackReferenceAs<Layer>();
    if (file.HasFailed())
        return;

    Core::ReadString(file, name_);
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    bool visible = true;
    float zOrder = 0.0f;
    file.ReadFloat(scaleX);
    file.ReadFloat(scaleY);
    file.ReadFloat(opacity_);
    Math::ReadColor(file, modulationColor_);
    file.ReadBool(visible);
    file.ReadFloat(lifeTime_);
    file.ReadFloat(age_);
    file.ReadFloat(zOrder);
    file.ReadUInt32(objectId_);
    file.ReadUInt32(collisionId_);
    file.ReadUInt32(physicsId_);
    file.ReadBool(destroyed_);
    file.ReadBool(destroyRequested_);
    file.ReadBool(nodeTransform_);
    file.ReadBool(released_);
    file.ReadBool(scriptFlag_);
    Core::ReadString(file, scriptFileName_);
    file.ReadBool(clonedScript_);
    file.ReadBool(scriptLoaded_);
    if (!AllFinite({scaleX, scaleY, zOrder}))
        file.MarkFailed();
    if (file.HasFailed())
        return;
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    zOrder_ = zOrder;
    sharedScript_ = nullptr;
    node_->SetVisible(visible, true);
    // "Constructor" adds the managed objects again; their data follows.
    if (scriptFlag_ && !scriptFileName_.empty() && scriptLoaded_) {
        RunScript(false);
        if (IsScriptRunning()) {
            ScriptProtocol::ReadManagedData(file, managedObjects_);
            CallScriptHook("Load");
        }
    }
}

} // namespace Kelvane
