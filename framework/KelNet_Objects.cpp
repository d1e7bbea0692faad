/*
 * Keeps the list of networked game objects and the templates they are cloned from. On the server,
 * AddNetworkObject stamps an object with a new id, saves its state and broadcasts a create
 * message; SendSnapshot and SendObjectSyncs stream the list to one player or to everyone. On a
 * client, OnSnapshot rebuilds the list by cloning templates named in the snapshot and loading
 * their state. OnCreateObject adds one object, OnObjectSync feeds state into an existing one and
 * OnRemoveObject takes one out. Objects are found by owner player id and object number, and a
 * template must be registered with AddBaseNetObject before copies of its type can be made.
 */
#include "framework/KelNet.h"

#include "framework/Game.h"
#include "framework/Layer.h"
#include "framework/Level.h"
#include "framework/NetworkString.h"

#include <algorithm>
#include <atomic>

namespace Kelvane {

namespace {

// Shared by every instance; the atomic pre-increment gives each caller a distinct number starting
// at 1.
std::atomic<std::int32_t> lastObjectNumber{0};

bool Listed(const std::vector<Core::SmartPointer<GameObject>>& list, const GameObject* object)
{
    return std::any_of(list.begin(), list.end(), [object](const auto& entry) { return entry.Get() == object; });
}

} // namespace

std::int32_t KelNet::NextObjectNumber()
{
    return ++lastObjectNumber;
}

bool KelNet::InSession() const
{
    // Both conditions are needed, because EndSession clears localPlayer_.
    return localPlayer_ && IsNetworkGame();
}

bool KelNet::SendLevelChanged()
{
    // Only a client asks; the request carries the local id that the server's BoundSender check
    // requires.
    if (server_ || !InSession())
        return false;
    return Send(GameMessages::kSnapshotRequest, GameMessages::BuildInt32(localPlayer_->GetID()), nullptr, true);
}

bool KelNet::AddNetworkObject(GameObject* object, std::int32_t layerIndex, KelPlayer* owner)
{
    // Server only, and an object already listed is rejected. The owner defaults to the local
    // player.
    if (!object || !InSession() || !server_ || Listed(networkObjects_, object))
        return false;
    object->SetNetworkId(
        new NetObjectID(NextObjectNumber(), owner ? owner->GetID() : localPlayer_->GetID(), true));
    NetworkFile state;
    state.Run(*object, &GameObject::NetworkSave);
    Send(GameMessages::kCreateObject,
         GameMessages::BuildCreateObject({layerIndex, object->GetNetworkTypeName(), state.GetBytes()}), nullptr, true);
    networkObjects_.emplace_back(object);
    return true;
}

// Used for copies built from incoming messages: no id is assigned and nothing is sent.
bool KelNet::AddNetworkObjectLocal(GameObject* object)
{
    if (!object || !InSession())
        return false;
    networkObjects_.emplace_back(object);
    return true;
}

bool KelNet::RemoveNetworkObject(GameObject* object)
{
    // Either side sends the removal, but only the server also drops the object from its list. A
    // client forgets it when the server's kRemoveObject comes back.
    if (!object || !InSession() || !object->IsNetworkObject())
        return false;
    const NetObjectID& id = *object->GetNetworkId();
    Send(GameMessages::kRemoveObject, GameMessages::BuildRemoveObject({id.owner, id.objectNumber}), nullptr, true);
    return server_ && ForgetNetworkObject(object);
}

bool KelNet::ForgetNetworkObject(GameObject* object)
{
    if (!InSession())
        return false;
    std::erase_if(networkObjects_, [object](const auto& entry) { return entry.Get() == object; });
    return true;
}

// Works regardless of session state: live objects still on a layer are queued for removal, then
// the list is emptied.
void KelNet::RemoveAllNetworkObjects()
{
    for (const auto& object : networkObjects_)
        if (Layer* layer = object->GetLayer(); layer && !object->IsDestroyed())
            layer->QueueRemoval(object.Get());
    networkObjects_.clear();
}

void KelNet::RemoveNetObjectsControlledBy(const KelPlayer* player)
{
    if (!player)
        return;
    // Removal edits the list.
    const std::vector<Core::SmartPointer<GameObject>> listed = networkObjects_;
    for (const auto& object : listed) {
        const NetObjectID* id = object->GetNetworkId();
        // Matches by owner alone, so every object of that player is removed from its layer.
        if (Layer* layer = object->GetLayer(); layer && id && id->owner == player->GetID())
            layer->RemoveGameObject(object.Get());
    }
}

bool KelNet::AddBaseNetObject(GameObject* templ, const std::string& typeName)
{
    // Type names are unique; a second template with the same name is rejected and keeps its own
    // type name.
    if (!templ || FindNetworkTemplate(typeName))
        return false;
    templ->SetNetworkTypeName(typeName);
    networkTemplates_.emplace_back(templ);
    return true;
}

GameObject* KelNet::FindNetworkTemplate(const std::string& typeName) const
{
    for (const auto& templ : networkTemplates_)
        if (templ->GetNetworkTypeName() == typeName)
            return templ.Get();
    return nullptr;
}

void KelNet::ClearNetworkTemplates()
{
    networkTemplates_.clear();
}

// Collected into a set, so templates of the same class appear once.
Core::File::ClassNameSet KelNet::GetNetworkClasses() const
{
    Core::File::ClassNameSet classes;
    for (const auto& templ : networkTemplates_)
        classes.insert(templ->GetClassName());
    return classes;
}

GameObject* KelNet::FindNetworkObject(std::int32_t owner, std::int32_t number) const
{
    for (const auto& object : networkObjects_) {
        const NetObjectID* id = object->GetNetworkId();
        // Destroyed objects and objects pending destruction are skipped, so a late sync or removal
        // for them finds nothing.
        if (id && id->owner == owner && id->objectNumber == number && !object->IsDestroyed()
            && !object->IsDestroyRequested())
            return object.Get();
    }
    return nullptr;
}

void KelNet::PruneNetworkObjects()
{
    // A level change releases its objects without removing them: they have
    // no layer to name any more.
    std::erase_if(networkObjects_, [](const auto& object) { return object->IsDestroyed(); });
}

bool KelNet::SendSnapshot(KelPlayer* player)
{
    if (!player || !server_ || !InSession())
        return false;
    PruneNetworkObjects();
    NetworkFile entries;
    std::int32_t count = 0;
    // Each entry is a layer index, the type name, then the saved state, in the order OnSnapshot
    // reads them. Objects without a layer are skipped and not counted.
    for (const auto& object : networkObjects_) {
        if (!object->GetLayer())
            continue;
        entries.WriteInt32(object->GetLayer()->GetIndex());
        WriteNetworkString(entries, object->GetNetworkTypeName());
        entries.Run(*object, &GameObject::NetworkSave);
        ++count;
    }
    // Sent even with no object: the client takes 7 and 9 only after its
    // first snapshot.
    return SendToPlayer(GameMessages::kSnapshot, GameMessages::BuildSnapshot({count, entries.GetBytes()}), player,
                        true);
}

void KelNet::SendObjectSyncs()
{
    PruneNetworkObjects();
    const auto count = static_cast<std::int32_t>(networkObjects_.size());
    for (const auto& object : networkObjects_) {
        const NetObjectID* id = object->GetNetworkId();
        if (!id)
            continue;
        NetworkFile data;
        data.Run(*object, &GameObject::NetworkSyncSend);
        Send(GameMessages::kObjectSync, GameMessages::BuildObjectSync({count, id->owner, id->objectNumber, data.GetBytes()}),
             nullptr, false);
    }
}

void KelNet::OnRemoveObjectFromClient(const KelPlayer& sender, const GameMessages::RemoveObject& request)
{
    // A client may take back only what its own player owns.
    if (request.owner != sender.GetID())
        return;
    GameObject* object = FindNetworkObject(request.owner, request.number);
    if (!object)
        return;
    if (Layer* layer = object->GetLayer())
        layer->RemoveGameObject(object);
    else
        RemoveNetworkObject(object);
}

bool KelNet::CreateNetworkCopy(std::int32_t layerIndex, const std::string& typeName, NetworkFile& file)
{
    const GameObject* templ = FindNetworkTemplate(typeName);
    if (!templ)
        return false;
    // The copy starts from the template's clone, and the snapshot or create message supplies its
    // state.
    Core::SmartPointer<GameObject> copy(static_cast<GameObject*>(templ->Clone()));
    file.Run(*copy, &GameObject::NetworkLoad);
    copy->SetNetworkTypeName(templ->GetNetworkTypeName());
    if (file.HasFailed())
        return false;
    const Game* game = Game::GetInstance();
    const Level* level = game ? game->GetCurrentLevel() : nullptr;
    // A negative index never reaches the unsigned conversion. With no level or layer, the copy is
    // dropped and not listed, yet the call still reports success.
    Layer* layer = level && layerIndex >= 0 ? level->GetLayer(static_cast<unsigned>(layerIndex)) : nullptr;
    if (!layer)
        return true;
    layer->QueueGameObject(copy.Get());
    AddNetworkObjectLocal(copy.Get());
    return true;
}

void KelNet::OnCreateObject(const GameMessages::CreateObject& entry)
{
    NetworkFile state(entry.state);
    CreateNetworkCopy(entry.layerIndex, entry.typeName, state);
}

void KelNet::OnSnapshot(const GameMessages::Snapshot& snapshot)
{
    // The objects belong to the level being replaced; only the list goes.
    networkObjects_.clear();
    NetworkFile entries(snapshot.entries);
    // Reading stops at the first entry that fails, but the snapshot is still marked as received.
    for (std::int32_t i = 0; i < snapshot.count; ++i) {
        std::int32_t layerIndex = 0;
        std::string typeName;
        entries.ReadInt32(layerIndex);
        if (!ReadNetworkString(entries, typeName) || !CreateNetworkCopy(layerIndex, typeName, entries))
            break;
    }
    localPlayer_->SetSnapshotReceived(true);
}

void KelNet::OnObjectSync(const GameMessages::ObjectSync& sync)
{
    // A sync for an object that is not known is ignored.
    if (GameObject* object = FindNetworkObject(sync.owner, sync.number)) {
        NetworkFile data(sync.data);
        data.Run(*object, &GameObject::NetworkSyncReceive);
    }
}

void KelNet::OnRemoveObject(const GameMessages::RemoveObject& request)
{
    GameObject* object = FindNetworkObject(request.owner, request.number);
    if (!object)
        return;
    if (Layer* layer = object->GetLayer())
        layer->QueueRemoval(object);
    // Forgotten immediately, so later syncs no longer reach it while its removal is queued.
    ForgetNetworkObject(object);
}

} // namespace Kelvane
