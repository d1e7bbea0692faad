#pragma once

#include "core/Object.h"
#include "core/SmartPointer.h"
#include "engine/TransformationGroup.h"
#include "framework/CollisionResultsHandle.h"
#include "framework/KelComponentManager.h"
#include "framework/NetObjectID.h"
#include "math/Color.h"
#include "math/Vector2D.h"
#include "physics/MassProperties.h"
#include "script/LuaScript.h"

#include <cstdint>
#include <string>
#include <vector>

struct lua_State;

namespace Core::Script {
struct BindingTable;
}

namespace Collision2D {
class DynamicObject;
class MainCollisionObject;
class TileMap;
}

namespace Physics2D {
class Force;
class RigidBody;
}

namespace Input {
class Keyboard;
class Mouse;
}

namespace Kelvane {

class KelPlayer;
class Layer;

// Anything placed in a level: a pose kept in step with its collision object,
// its rigid body, its scene node and the objects mounted on it; timing; an
// identity. Its layer starts it, ticks it once per frame and releases it late,
// never while a frame walks the layer. The engines are reached through the
// game; without one the object keeps its own state only.
class GameObject : public Core::Object
{
    KEL_CLASS(GameObject, "Kelvane::GameObject")

    GameObject();
    // A new id and node, the pose, look, timing and flags of the source; the
    // source's collision object and body copied for the copy; no layer, mount
    // or network identity.
    GameObject(const GameObject& other);
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    // Pushed with the "GameObject" table.
    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();

    // While the script runs, the managed objects' own data and the "Save"
    // and "Load" hooks end the stream form.
    void Write(Core::File& file) override;
    void Read(Core::File& file) override;

    // The late destroy: at most once, through the layer's removal queue.
    virtual void Destroy();
    // Called by the layer when it attaches the object.
    virtual void OnStart();
    // The per-frame step the layer runs: timing, Update, SyncRenderObject.
    virtual void Tick(float dt);
    virtual void Update(float dt);
    // Detaches the object and frees its engine resources; runs once.
    virtual void Release();
    virtual void PostUpdate(float dt);
    virtual void PostUpdate2(float dt);
    // Derived classes copy opacity and colour to their render object here.
    virtual void SyncRenderObject(float dt);

    // The process-wide id counter: each construction takes the next value.
    static void ResetObjectIdCounter();
    static std::uint32_t GetObjectIdCounter();
    static void SetObjectIdCounter(std::uint32_t value);

    const std::string& GetName() const { return name_; }
    // Re-files the object in its layer first.
    void SetName(const std::string& name);
    std::uint32_t GetID() const { return objectId_; }
    float GetLifeTime() const { return lifeTime_; }
    void SetLifeTime(float seconds) { lifeTime_ = seconds; }
    float GetAge() const { return age_; }
    void ResetAge() { age_ = 0.0f; }
    float GetOpacity() const { return opacity_; }
    void SetOpacity(float opacity) { opacity_ = opacity; }
    const Math::Color& GetModulationColor() const { return modulationColor_; }
    void SetModulationColor(const Math::Color& color) { modulationColor_ = color; }
    float GetZOrder() const { return zOrder_; }
    // Stored only: the node takes it at the next transform rebuild. Not finite
    // is ignored.
    void SetZOrder(float zOrder);
    // Recursive over the node's children.
    void SetVisible(bool visible);
    bool GetVisible() const;
    Layer* GetLayer() const { return layer_; }
    bool IsDestroyed() const { return destroyed_; }
    bool IsDestroyRequested() const { return destroyRequested_; }
    bool IsNetworkObject() const { return networkId_.Get() != nullptr; }
    // The object has a network id and this machine is not the server.
    bool IsRemote() const;
    const std::string& GetNetworkTypeName() const { return networkTypeName_; }
    void SetNetworkTypeName(const std::string& typeName) { networkTypeName_ = typeName; }
    NetObjectID* GetNetworkId() const { return networkId_.Get(); }
    void SetNetworkId(NetObjectID* id) { networkId_ = id; }

    // Network state, written and read by the networked game with the network
    // stream set. The full state, as creations and snapshots carry it; the
    // reader takes the pose as current and target pose, drops the body and
    // takes a network id only when the stream holds one.
    virtual void NetworkSave(Core::File& file);
    virtual void NetworkLoad(Core::File& file);
    // The state of each sync tick; the first receive after a load snaps the
    // object to the received pose, later ones only move the target the
    // remote tick smooths toward.
    virtual void NetworkSyncSend(Core::File& file);
    virtual void NetworkSyncReceive(Core::File& file);
    // Readers of peer bytes: a value out of range fails the file, and the
    // script fields from the wire count only when they name this object's own
    // script file, whose failures are reported without a box.
    const Math::Vector2D& GetNetworkTargetPosition() const { return networkTargetPosition_; }
    float GetNetworkTargetAngle() const { return networkTargetAngle_; }
    bool IsSnapToTarget() const { return snapToTarget_; }
    // False without a network id; otherwise a new id of the same number for
    // owner (none: the network layer's local player).
    bool ChangeNetworkOwner(KelPlayer* owner);
    // The owner's input on the server of a network game, when the owner is a
    // player; the application's otherwise.
    Input::Keyboard* GetNetworkKeyboard() const;
    Input::Mouse* GetNetworkMouse() const;
    // The player the network id names, or null.
    KelPlayer* GetNetworkOwner() const;
    // A new, empty component manager; whether this machine is the server.
    bool CreateComponentManager();
    KelComponentManager* GetComponentManager() const { return componentManager_.Get(); }
    Engine::TransformationGroup* GetNode() const { return node_.Get(); }

    // Called by the layer when it queues the object.
    void SetLayer(Layer* layer) { layer_ = layer; }

    // Pose. Each setter pushes the pose to the collision object and the body,
    // carries the mounted objects and rebuilds the node transform. Values
    // that are not finite are ignored.
    const Math::Vector2D& GetPosition() const { return position_; }
    float GetPositionX() const { return position_.x; }
    float GetPositionY() const { return position_.y; }
    void SetPosition(const Math::Vector2D& position);
    void SetPositionX(float x);
    void SetPositionY(float y);
    // The collision object's old position in place of its new one.
    void SetOldPosition(const Math::Vector2D& position);
    float GetRotationAngle() const { return rotationAngle_; }
    void SetRotationAngle(float degrees);
    void SetOldRotationAngle(float degrees);
    // (cos, sin) of the rotation angle.
    Math::Vector2D GetDirection() const;
    void SetDirection(const Math::Vector2D& direction);
    void SetDirectionX(float x);
    void SetDirectionY(float y);
    // Moves the pivot: neither the position nor the mounted objects move.
    const Math::Vector2D& GetCenter() const { return center_; }
    void SetCenter(const Math::Vector2D& center);
    void SetCenterX(float x);
    void SetCenterY(float y);
    float GetScaleX() const { return scaleX_; }
    float GetScaleY() const { return scaleY_; }
    void SetScale(float x, float y);
    void SetScaleX(float x);
    void SetScaleY(float y);
    // While clear, UpdateTransformation leaves the node's transform alone.
    void SetNodeTransform(bool on) { nodeTransform_ = on; }
    bool GetNodeTransform() const { return nodeTransform_; }
    // Carries this object and its mounted tree along with its support's
    // move: turned about pivot by angleChange, then moved by displacement.
    void FollowMount(const Math::Vector2D& pivot, const Math::Vector2D& displacement, float angleChange);
    // The node's transform from the pose.
    void UpdateTransformation();

    // Mounting: child follows this object. Mounting unmounts the child from
    // an earlier support; a child already listed, this object itself or a
    // mount that would close a cycle changes nothing.
    void Mount(GameObject* child);
    void UnMount(GameObject* child);
    bool IsMounted() const { return mountParent_ != nullptr; }
    GameObject* GetMountSupport() const { return mountParent_; }
    int GetMountsCount() const { return static_cast<int>(mountedChildren_.size()); }
    // Null outside the list.
    GameObject* GetMount(int index) const;

    // Collision. The object becomes the collision object's owner; an earlier
    // collision object is removed first. False, the object left with the
    // caller, when the engine does not take it.
    bool AddCollision(Collision2D::MainCollisionObject* object, std::int32_t layerIndex);
    void RemoveCollision();
    // The moving object or the tile map of the collision id, or null.
    Collision2D::DynamicObject* GetCollisionObject() const;
    Collision2D::TileMap* GetTileMapCollisionObject() const;
    CollisionResultsHandle GetCollisionResults() const;
    bool ObjectInCollision() const;
    std::uint32_t GetCollisionId() const { return collisionId_; }

    // Physics through the object's body; false (or 0) without one.
    bool AddPhysicalProperties(const Physics2D::MassProperties& massProperties, std::int32_t integratorKind);
    bool RemovePhysicalProperties();
    bool SetMassProperties(const Physics2D::MassProperties& massProperties);
    // All zero without a body.
    Physics2D::MassProperties GetMassProperties() const;
    bool GetCenterOfMass(Math::Vector2D& centerOfMass) const;
    bool SetVelocity(const Math::Vector2D& velocity);
    bool GetVelocity(Math::Vector2D& velocity) const;
    bool SetAngularVelocity(float degreesPerSecond);
    bool GetAngularVelocity(float& degreesPerSecond) const;
    bool SetSpeed(float speed);
    bool GetSpeed(float& speed) const;
    // Keeps the speed.
    bool SetVelocityDirection(const Math::Vector2D& direction);
    bool GetVelocityDirection(Math::Vector2D& direction) const;
    bool AddForce(Core::SmartPointer<Physics2D::Force> force);
    bool RemoveForce(std::int32_t forceIndex);
    bool RemoveAllForces();
    std::uint32_t GetPhysicsId() const { return physicsId_; }

    // The body's callbacks, data the game object: the body's pose becomes the
    // object's (new pose, or old pose after the collision correction).
    static void OnRigidBodyUpdate(Physics2D::RigidBody* body, void* object);
    static void OnRigidBodyPostCollision(Physics2D::RigidBody* body, void* object);
    // Callbacks are not stored: bodies read from a stream get them again.
    static void SetRigidBodyCallbacks(const std::vector<Core::SmartPointer<Physics2D::RigidBody>>& bodies);

    // Script. The file name is kept only; RunScript attaches the script:
    // a new own script when there is none, "self" set to this object, the
    // chunk of an already loaded script of the same file run (or the file
    // loaded), then "Constructor" unless skipped. A name the host refuses
    // loads nothing and calls no hook.
    void SetScript(const std::string& fileName) { scriptFileName_ = fileName; }
    const std::string& GetScriptFileName() const { return scriptFileName_; }
    // A script started from peer data reports a file that does not compile
    // on stderr only: a peer must not end the game.
    void RunScript(bool skipConstructor,
                   LuaScript::CompileFailure failure = LuaScript::CompileFailure::kShowAndQuit);
    LuaScript* GetScript() const { return ownScript_; }
    lua_State* GetScriptState() override;
    // The own script exists and is loaded; hooks run only then.
    bool IsScriptRunning() const;
    // "OnStart", "Update", "Save" and "Load" run only while it is set; it
    // comes from a stream or a copy.
    bool GetScriptFlag() const { return scriptFlag_; }
    bool IsScriptLoaded() const { return scriptLoaded_; }
    bool IsClonedScript() const { return clonedScript_; }
    // A copy's script runs the source's chunk: "self" is set to this object
    // and the shared script's chunk loaded. Called right after the copy,
    // while the source lives.
    void LoadSharedChunk();

    // Owned for the script from now on: copies carry a clone, streams its
    // data, Release lets it go. Null is ignored.
    void AddManagedObject(Core::Object* object, const std::string& name);
    unsigned GetManagedObjectsCount() const { return static_cast<unsigned>(managedObjects_.size()); }

    // Script rows over the own script (name, result count, arguments) and
    // the network stream (tagged values).
    int ObjectFunction(lua_State* state);
    int SaveNetworkData(lua_State* state);
    int LoadNetworkData(lua_State* state);
    // Set by the networked game around its network operations; not owned.
    void SetNetworkStream(Core::File* stream) { networkStream_ = stream; }
    Core::File* GetNetworkStream() const { return networkStream_; }

protected:
    // "OnClone" with source on the own script, loaded or not: a copy calls
    // it before its chunk runs. Const: copies and Clone call it.
    void CallCloneHook(const GameObject& source) const;

private:
    // The hook on the own script while it runs; a missing or failing hook
    // changes nothing.
    void CallScriptHook(const char* name);
    void CallScriptHook(const char* name, float value);
    // The fields the full and the sync state share, read into locals first so
    // a failed read changes nothing.
    struct NetworkHead
    {
        std::string name;
        Math::Vector2D position;
        Math::Vector2D center;
        float angle = 0.0f;
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        bool visible = true;
    };
    void WriteNetworkHead(Core::File& file) const;
    bool ReadNetworkHead(Core::File& file, NetworkHead& head) const;
    // The head's fields, the pose as the target pose only.
    void TakeNetworkHead(const NetworkHead& head);
    // The script file name of the wire when it is this object's own; false,
    // the script flags cleared, otherwise.
    bool ReadNetworkScriptName(Core::File& file);
    // The pose setters' common part: the collision object takes the new or
    // the old pose.
    void MoveTo(const Math::Vector2D& position, bool oldPose);
    void TurnTo(float degrees, bool oldPose);
    // The body's pose becomes the object's, as its new or its old pose.
    static void TakeBodyPose(const Physics2D::RigidBody* body, GameObject* object, bool oldPose);
    // The object's body in the game's physics engine, or null.
    Physics2D::RigidBody* GetRigidBody() const;
    // Leaves the support's list and forgets the support.
    void UnlinkFromParent();
    // Lets go of the mounted objects and leaves the support.
    void UnlinkMounts();
    // The collision id while the object holds its collision object: a
    // released object's slot may belong to another object by now.
    std::int32_t LiveCollisionId() const;
    // This object carries object, directly or through other supports.
    bool IsSupportOf(const GameObject* object) const;
    // object is among the managed objects, directly or through managed game
    // objects.
    bool Manages(const Core::Object* object) const;

    // Owned on behalf of the object's script.
    std::vector<Core::SmartPointer<Core::Object>> managedObjects_;
    std::vector<std::string> managedNames_;
    bool clonedScript_ = false;
    // The loaded script whose chunk the own script runs; not owned.
    LuaScript* sharedScript_ = nullptr;
    LuaScript* ownScript_ = nullptr;
    std::string scriptFileName_;
    bool scriptFlag_ = false;
    bool scriptLoaded_ = false;
    Core::File* networkStream_ = nullptr;
    Core::SmartPointer<Engine::TransformationGroup> node_;
    Math::Vector2D position_;
    Math::Vector2D center_;
    float rotationAngle_ = 0.0f;
    Core::SmartPointer<NetObjectID> networkId_;
    // Mount links point both ways and are not counted; Release unlinks them.
    std::vector<GameObject*> mountedChildren_;
    GameObject* mountParent_ = nullptr;
    // Not counted: the layer holds the object.
    Layer* layer_ = nullptr;
    std::string name_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float opacity_ = 1.0f;
    Math::Color modulationColor_{1.0f, 1.0f, 1.0f, 1.0f};
    float lifeTime_ = 0.0f;
    float age_ = 0.0f;
    float zOrder_ = 0.0f;
    std::uint32_t objectId_ = 0;
    std::uint32_t collisionId_ = 0;
    std::uint32_t physicsId_ = 0;
    bool destroyed_ = false;
    bool destroyRequested_ = false;
    bool nodeTransform_ = true;
    bool released_ = false;
    Math::Vector2D networkTargetPosition_;
    float networkTargetAngle_ = 0.0f;
    bool snapToTarget_ = false;
    Core::SmartPointer<KelComponentManager> componentManager_;
    std::string networkTypeName_ = "0";
};

} // namespace Kelvane
