/*
 * Serializes a game object for network play in two wire forms. The full state
 * (NetworkSave/NetworkLoad) builds a remote copy, and the shorter sync
 * (NetworkSyncSend/NetworkSyncReceive) updates it. Both forms open with the same head, which
 * WriteNetworkHead writes and ReadNetworkHead reads into a NetworkHead and checks before
 * TakeNetworkHead applies it, so a short or non-finite read leaves the object unchanged. Incoming
 * positions and angles go to network targets, and the first sync after a load snaps the object
 * onto them through snapToTarget_. Each reader must consume fields in its writer's exact order,
 * and the script hooks run after the fixed fields.
 */
#include "framework/GameObject.h"

#include "core/File.h"
#include "framework/Game.h"
#include "framework/KelNet.h"
#include "framework/NetworkString.h"
#include "math/FiniteValues.h"

namespace Kelvane {

namespace {

// The full state's two words that carry nothing.
constexpr int kReservedWords = 2;

// The player whose input drives an object of that id: on the server of a
// network game, the owner when it is a player; else none.
const KelPlayer* InputOwner(const NetObjectID* id)
{
    const KelNet* network = CurrentNetworkEngine();
    if (!id || id->owner == 0 || !network || !network->IsNetworkGame() || !network->IsServer())
        return nullptr;
    return network->FindPlayer(id->owner);
}

} // namespace

// Name, position, center, angle, both scales, then visibility: ReadNetworkHead must read them in
// this same order.
void GameObject::WriteNetworkHead(Core::File& file) const
{
    WriteNetworkString(file, name_);
    file.WriteFloat(position_.x);
    file.WriteFloat(position_.y);
    file.WriteFloat(center_.x);
    file.WriteFloat(center_.y);
    file.WriteFloat(rotationAngle_);
    file.WriteFloat(scaleX_);
    file.WriteFloat(scaleY_);
    file.WriteBool(node_->GetVisible());
}

// Only head is filled; the object changes only if the caller then passes head to TakeNetworkHead.
// Any non-finite float marks the whole file failed, so callers that check HasFailed stop reading
// later fields too.
bool GameObject::ReadNetworkHead(Core::File& file, NetworkHead& head) const
{
    // An empty name on the wire keeps the one the object has.
    head.name = name_;
    ReadNetworkString(file, head.name);
    file.ReadFloat(head.position.x);
    file.ReadFloat(head.position.y);
    file.ReadFloat(head.center.x);
    file.ReadFloat(head.center.y);
    file.ReadFloat(head.angle);
    file.ReadFloat(head.scaleX);
    file.ReadFloat(head.scaleY);
    file.ReadBool(head.visible);
    if (!Math::IsFinite(head.position) || !Math::IsFinite(head.center) || !Math::IsFinite(head.angle)
        || !Math::IsFinite(head.scaleX) || !Math::IsFinite(head.scaleY))
        file.MarkFailed();
    return !file.HasFailed();
}

void GameObject::TakeNetworkHead(const NetworkHead& head)
{
    // The layer's name index is not told: the name only travels along.
    name_ = head.name;
    // Position and angle only become targets here; the caller decides whether the object moves to
    // them at once.
    networkTargetPosition_ = head.position;
    center_ = head.center;
    networkTargetAngle_ = head.angle;
    scaleX_ = head.scaleX;
    scaleY_ = head.scaleY;
    node_->SetVisible(head.visible, true);
}

// True only when the peer sends the same non-empty name the object already holds; a refused name
// also turns scripting off, so no later step runs a script.
bool GameObject::ReadNetworkScriptName(Core::File& file)
{
    // A peer names the script: only the file this object already has from
    // its template may run, so no peer picks a local script.
    std::string name = scriptFileName_;
    // A failed read returns false and leaves the script flags as they were.
    if (!ReadNetworkString(file, name))
        return false;
    if (name.empty() || name != scriptFileName_) {
        scriptFlag_ = false;
        scriptLoaded_ = false;
        return false;
    }
    return true;
}

// Full-state order: head, life time, age, z order, color, two zero words, an id flag with owner
// and number when set, then script flag, file name, cloned flag and loaded flag.
void GameObject::NetworkSave(Core::File& file)
{
    WriteNetworkHead(file);
    file.WriteFloat(lifeTime_);
    file.WriteFloat(age_);
    file.WriteFloat(zOrder_);
    Math::WriteColor(file, modulationColor_);
    for (int i = 0; i < kReservedWords; ++i)
        file.WriteInt32(0);
    file.WriteBool(networkId_.Get() != nullptr);
    if (networkId_) {
        file.WriteInt32(networkId_->owner);
        file.WriteInt32(networkId_->objectNumber);
    }
    file.WriteBool(scriptFlag_);
    WriteNetworkString(file, scriptFileName_);
    file.WriteBool(clonedScript_);
    file.WriteBool(scriptLoaded_);
    // The hook runs after every fixed field, so anything it writes follows them in the stream.
    if (scriptFlag_ && scriptLoaded_ && IsScriptRunning())
        CallScriptHook("NetworkSave");
}

// Every fixed field is read into locals first, and nothing is applied until all of them, the head
// included, have been read and found finite.
void GameObject::NetworkLoad(Core::File& file)
{
    NetworkHead head;
    if (!ReadNetworkHead(file, head))
        return;
    float lifeTime = 0.0f;
    float age = 0.0f;
    float zOrder = 0.0f;
    Math::Color color = modulationColor_;
    std::int32_t reserved = 0;
    bool hasId = false;
    std::int32_t owner = 0;
    std::int32_t number = 0;
    file.ReadFloat(lifeTime);
    file.ReadFloat(age);
    file.ReadFloat(zOrder);
    Math::ReadColor(file, color);
    // The reserved words are read and discarded only to keep the stream aligned with NetworkSave.
    for (int i = 0; i < kReservedWords; ++i)
        file.ReadInt32(reserved);
    file.ReadBool(hasId);
    if (hasId) {
        file.ReadInt32(owner);
        file.ReadInt32(number);
    }
    bool scriptFlag = false;
    bool clonedScript = false;
    bool scriptLoaded = false;
    file.ReadBool(scriptFlag);
    if (!Math::IsFinite(lifeTime) || !Math::IsFinite(age) || !Math::IsFinite(zOrder) || !Math::IsFinite(color))
        file.MarkFailed();
    if (file.HasFailed())
        return;

    TakeNetworkHead(head);
    position_ = head.position;
    rotationAngle_ = head.angle;
    // Makes the next NetworkSyncReceive push its targets through SetPosition and SetRotationAngle
    // once.
    snapToTarget_ = true;
    lifeTime_ = lifeTime;
    age_ = age;
    zOrder_ = zOrder;
    modulationColor_ = color;
    // A copy from the network is moved by its sync messages, not by physics.
    RemovePhysicalProperties();
    // A fresh id replaces any earlier one, using the sender's owner and object number.
    if (hasId)
        networkId_ = new NetObjectID(number, owner, false);
    // Cleared here; RunScript looks the compiled chunk up again when it runs.
    sharedScript_ = nullptr;

    // The two flags after the name are read even when the name is refused, so the stream moves
    // past them.
    const bool ownScript = ReadNetworkScriptName(file);
    file.ReadBool(clonedScript);
    file.ReadBool(scriptLoaded);
    if (!ownScript || file.HasFailed())
        return;
    scriptFlag_ = scriptFlag;
    clonedScript_ = clonedScript;
    scriptLoaded_ = scriptLoaded;
    if (scriptFlag_ && scriptLoaded_) {
        // Starts the script with its constructor; compile failures are only reported.
        RunScript(false, LuaScript::CompileFailure::kReportOnly);
        if (IsScriptRunning())
            CallScriptHook("NetworkLoad");
    }
}

// Head and color go first, then both script flags. The file name and the hook follow only when
// both flags are set, which is the same condition NetworkSyncReceive uses to read the name.
void GameObject::NetworkSyncSend(Core::File& file)
{
    WriteNetworkHead(file);
    Math::WriteColor(file, modulationColor_);
    file.WriteBool(scriptFlag_);
    file.WriteBool(scriptLoaded_);
    if (!scriptFlag_ || !scriptLoaded_)
        return;
    WriteNetworkString(file, scriptFileName_);
    if (IsScriptRunning())
        CallScriptHook("NetworkSyncSend");
}

void GameObject::NetworkSyncReceive(Core::File& file)
{
    NetworkHead head;
    if (!ReadNetworkHead(file, head))
        return;
    Math::Color color = modulationColor_;
    bool scriptFlag = false;
    bool senderLoaded = false;
    Math::ReadColor(file, color);
    file.ReadBool(scriptFlag);
    file.ReadBool(senderLoaded);
    if (!Math::IsFinite(color))
        file.MarkFailed();
    if (file.HasFailed())
        return;

    TakeNetworkHead(head);
    // Only the first sync after NetworkLoad moves the object directly; later syncs only update the
    // targets.
    if (snapToTarget_) {
        position_ = networkTargetPosition_;
        rotationAngle_ = networkTargetAngle_;
        SetPosition(position_);
        SetRotationAngle(rotationAngle_);
        snapToTarget_ = false;
    }
    modulationColor_ = color;
    // Taken before the name check, so a sender with scripting off turns it off here as well.
    scriptFlag_ = scriptFlag;
    if (!scriptFlag || !senderLoaded || !ReadNetworkScriptName(file))
        return;
    // A script that is not yet loaded here is started without its constructor.
    if (!scriptLoaded_)
        RunScript(true, LuaScript::CompileFailure::kReportOnly);
    if (IsScriptRunning())
        CallScriptHook("NetworkSyncReceive");
}

// Rebuilds the id with the same object number and a new owner. A null owner means the local
// player, and the owner becomes 0 when there is no network engine or no local player. Returns
// false for an object without an id.
bool GameObject::ChangeNetworkOwner(KelPlayer* owner)
{
    if (!networkId_)
        return false;
    if (!owner)
        if (const KelNet* network = CurrentNetworkEngine())
            owner = network->GetLocalPlayer();
    networkId_ = new NetObjectID(networkId_->objectNumber, owner ? owner->GetID() : 0, false);
    return true;
}

KelPlayer* GameObject::GetNetworkOwner() const
{
    const KelNet* network = CurrentNetworkEngine();
    return networkId_ && network ? network->FindPlayer(networkId_->owner) : nullptr;
}

// Uses the owning player's keyboard on the server of a network game; otherwise, or when that
// player has no keyboard, this machine's keyboard.
Input::Keyboard* GameObject::GetNetworkKeyboard() const
{
    const KelPlayer* owner = InputOwner(networkId_.Get());
    return owner && owner->GetKeyboard() ? owner->GetKeyboard() : Input::GetKeyboard();
}

Input::Mouse* GameObject::GetNetworkMouse() const
{
    const KelPlayer* owner = InputOwner(networkId_.Get());
    return owner && owner->GetMouse() ? owner->GetMouse() : Input::GetMouse();
}

// Each call makes a new manager; the result only tells whether this machine is the server of a
// network game.
bool GameObject::CreateComponentManager()
{
    componentManager_ = new KelComponentManager();
    const KelNet* network = CurrentNetworkEngine();
    return network && network->IsNetworkGame() && network->IsServer();
}

} // namespace Kelvane
