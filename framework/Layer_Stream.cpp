/*
 * Saves and restores a layer. Write emits the name, transform, index, destroyed flag and collision
 * layer byte, then the name index, the objects by id, the pending addition and removal lists and
 * the collision display settings; Read takes them back in the same order. Read stages most groups
 * in locals and commits them only when the file has not failed, so a bad transform or collision
 * layer leaves the name and transform unchanged. Once the references are in, AdoptObjects binds
 * every object reached through them to this layer, and a refusal marks the file failed.
 */
#include "collision/CollisionEngine.h"
#include "core/File.h"
#include "core/ReferenceList.h"
#include "framework/Game.h"
#include "framework/GameObject.h"
#include "framework/Layer.h"
#include "math/Color.h"

#include <algorithm>
#include <cmath>

namespace Kelvane {

namespace {

// Every entry must be an object: the layer's passes call into each.
GameObject* ReadObject(Core::File& file)
{
    // A null result marks the file failed, so the caller's HasFailed checks stop the read at this
    // entry.
    GameObject* object = file.ReadObjectAs<GameObject>();
    if (!object)
        file.MarkFailed();
    return object;
}

} // namespace

void Layer::Write(Core::File& file)
{
    Core::WriteString(file, name_);
    file.WriteFloat(zOrder_);
    file.WriteFloat(scaleX_);
    file.WriteFloat(scaleY_);
    file.WriteFloat(rotation_);
    file.WriteInt32(index_);
    file.WriteBool(destroyed_);
    file.WriteByte(collisionLayer_);
    // Counts go out as 32-bit values; Read passes each through CheckCount before looping over the
    // entries.
    file.WriteUInt32(static_cast<std::uint32_t>(nameIndex_.size()));
    for (const auto& [name, objects] : nameIndex_) {
        Core::WriteString(file, name);
        Core::WriteReferenceList(file, objects);
    }
    file.WriteUInt32(static_cast<std::uint32_t>(objects_.size()));
    for (const auto& [id, object] : objects_) {
        file.WriteUInt32(id);
        file.WriteObject(object.Get());
    }
    Core::WriteReferenceList(file, pendingAdditions_);
    Core::WriteReferenceList(file, pendingRemovals_);
    file.WriteBool(collisionDataVisible_);
    // The layer partition is never shown.
    file.WriteBool(false);
    Math::WriteColor(file, collisionDataColor_);
    Math::WriteColor(file, layerPartitionColor_);
    partitionOrigin_.Write(file);
    file.WriteInt32(partitionWidth_);
    file.WriteInt32(partitionHeight_);
    file.WriteInt32(partitionCellSize_);
}

void Layer::Read(Core::File& file)
{
    std::string name;
    float zOrder = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float rotation = 0.0f;
    Core::ReadString(file, name);
    file.ReadFloat(zOrder);
    file.ReadFloat(scaleX);
    file.ReadFloat(scaleY);
    file.ReadFloat(rotation);
    file.ReadInt32(index_);
    file.ReadBool(destroyed_);
    // Non-finite values only mark the file failed here; ReadCollisionLayer then sees HasFailed and
    // returns false, so a NaN scale stops Read before name_ and the transform are assigned.
    if (!std::isfinite(zOrder) || !std::isfinite(scaleX) || !std::isfinite(scaleY) || !std::isfinite(rotation))
        file.MarkFailed();
    if (!ReadCollisionLayer(file))
        return;
    name_ = name;
    zOrder_ = zOrder;
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    rotation_ = rotation;
    // Runs only after all four values are committed, so the transformation is rebuilt from the
    // read values.
    UpdateTransformation();

    std::uint32_t count = 0;
    if (!file.ReadUInt32(count) || !file.CheckCount(count, 8))
        return;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string objectName;
        Core::ReadString(file, objectName);
        // Each name's list is filled in place in nameIndex_; a null reference in a list is refused
        // and ends the read.
        if (file.HasFailed() ||
            !Core::ReadReferenceList(file, nameIndex_[objectName], Core::NullReferences::kRefused))
            return;
    }
    if (!file.ReadUInt32(count) || !file.CheckCount(count, 5))
        return;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t id = 0;
        file.ReadUInt32(id);
        // No object is read once reading the id has failed.
        GameObject* object = file.HasFailed() ? nullptr : ReadObject(file);
        if (!object)
            return;
        // A repeated id replaces the earlier map entry; each object's node goes under the layer's
        // node as soon as it is read.
        objects_[id] = object;
        node_->Attach(object->GetNode());
    }
    if (!Core::ReadReferenceList(file, pendingAdditions_, Core::NullReferences::kRefused)
        || !Core::ReadReferenceList(file, pendingRemovals_, Core::NullReferences::kRefused))
        return;
    // Runs after both pending lists, the name index and the held objects are in, because it walks
    // all of them.
    if (!AdoptObjects()) {
        file.MarkFailed();
        return;
    }

    bool partitionVisible = false;
    Math::Color dataColor = collisionDataColor_;
    Math::Color partitionColor = layerPartitionColor_;
    Math::Vector2D origin;
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::int32_t cellSize = 1;
    // The partition flag is read only to keep the stream in step with Write, and is then dropped.
    file.ReadBool(collisionDataVisible_);
    file.ReadBool(partitionVisible);
    Math::ReadColor(file, dataColor);
    Math::ReadColor(file, partitionColor);
    origin.Read(file);
    file.ReadInt32(width);
    file.ReadInt32(height);
    file.ReadInt32(cellSize);
    // Width, height and cell size are taken as read; only the origin is checked for finiteness
    // before the settings are committed.
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y))
        file.MarkFailed();
    if (file.HasFailed())
        return;
    collisionDataColor_ = dataColor;
    layerPartitionColor_ = partitionColor;
    partitionOrigin_ = origin;
    partitionWidth_ = width;
    partitionHeight_ = height;
    partitionCellSize_ = cellSize;
}

bool Layer::ReadCollisionLayer(Core::File& file)
{
    std::uint8_t collisionLayer = 0;
    if (!file.ReadByte(collisionLayer))
        return false;
    const Collision2D::CollisionEngine* collision = CurrentCollisionEngine();
    // Without a collision engine every byte is refused; with an engine reporting 4 layers, bytes 0
    // to 3 pass and 4 fails.
    if (!collision || collisionLayer >= collision->GetLayerCount())
        file.MarkFailed();
    if (file.HasFailed())
        return false;
    collisionLayer_ = collisionLayer;
    ownsCollisionLayer_ = true;
    return true;
}

// The objects' own streams do not decide their layer: only the layer that
// holds an object may be named by it, since the layer releases it when it
// goes. An object held by two layers makes the stream invalid.
bool Layer::AdoptObjects()
{
    // Accepts an object with no layer, or one already on this layer, and claims it; an object of
    // any other layer is refused.
    const auto adopt = [this](GameObject* object) {
        if (object->GetLayer() && object->GetLayer() != this)
            return false;
        object->SetLayer(this);
        return true;
    };
    std::vector<GameObject*> held;
    for (const ObjectList* list : {&pendingAdditions_, &pendingRemovals_}) {
        for (const auto& object : *list)
            held.push_back(object.Get());
    }
    for (const auto& [objectName, objects] : nameIndex_) {
        for (const auto& object : objects)
            held.push_back(object.Get());
    }
    // Appended to the same vector, so objects held by id are checked along with those reached by
    // name or pending list; an object met twice passes the second time because its layer is now
    // this one.
    GetGameObjects(held);
    // std::all_of stops at the first refusal, so objects checked before it keep this layer as
    // theirs.
    return std::all_of(held.begin(), held.end(), adopt);
}

} // namespace Kelvane
