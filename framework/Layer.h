#pragma once

#include "core/Object.h"
#include "core/SmartPointer.h"
#include "engine/TransformationGroup.h"
#include "math/Color.h"
#include "math/Vector2D.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Core {
struct FileError;
}

namespace Kelvane {

class Circle;
class GameObject;
class KelPlayer;
class Line;

// An ordered container of game objects inside a level, with its own scene
// node and collision layer. Objects join and leave through queues that the
// layer's pass empties once per frame, before it ticks every object in
// ascending id; by name they can be found from the moment they are queued.
class Layer : public Core::Object
{
    KEL_CREATABLE_CLASS(Layer, "Kelvane::Layer")

    // Z-order 0, no collision layer: what a stream fills.
    Layer();
    // The levels' layer: its own new collision layer.
    explicit Layer(float zOrder);
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();
    // Releases every object that still names this layer.
    ~Layer() override;

    // Saved games. Read rebuilds the transformation, attaches the mapped
    // objects' nodes, refills the queues and makes this layer the layer of
    // every object it holds; the display lists start empty.
    void Write(Core::File& file) override;
    void Read(Core::File& file) override;

    // The layer's own per-frame hook, after the queues and before the ticks.
    virtual void OnUpdate(float dt);
    // Releases every object once and clears the layer's static geometry.
    virtual void DestroyAll();

    // Queues the object. Nothing for none, an object of any layer or a
    // destroyed object, or a networked object the network layer refuses.
    void AddGameObject(GameObject* object, bool networked = false, KelPlayer* owner = nullptr);
    // Queues the object's removal; it leaves the name index at once. Nothing
    // for none, an object of another layer or a destroyed object.
    void RemoveGameObject(GameObject* object);
    // On the server of a network game: a copy of the network template of that
    // type name, added as networked for owner. Null elsewhere, for a type name
    // without template, or when the network layer refuses the copy.
    GameObject* AddNetworkGameObject(const std::string& typeName, KelPlayer* owner);
    // The queueing alone, for objects the network layer creates and removes.
    void QueueGameObject(GameObject* object);
    void QueueRemoval(GameObject* object);
    // Moves the object from the old name's list to the new one's; the old
    // name stays listed.
    void RenameGameObject(GameObject* object, const std::string& oldName, const std::string& newName);

    // The pass: queued objects attached and started, removed objects
    // released, OnUpdate, every object ticked in ascending id.
    void Update(float dt);
    void UpdateTransforms();
    // On every object that is not remote.
    void PostUpdateObjects(float dt);
    void PostUpdate2Objects(float dt);

    // Appends the attached objects in ascending id.
    void GetGameObjects(std::vector<GameObject*>& objects) const;
    // The attached object of that id, or null.
    GameObject* GetGameObject(std::uint32_t id) const;
    // Appends the objects queued to join at the next pass, in queue order.
    void GetQueuedGameObjects(std::vector<GameObject*>& objects) const;
    // Appends the objects of that name in the order they were added.
    void GetGameObjectsByName(const std::string& name, std::vector<GameObject*>& objects) const;

    Engine::TransformationGroup* GetNode() const { return node_.Get(); }
    // Each setter rebuilds the node's transformation; values that are not
    // finite are ignored.
    void SetZOrder(float zOrder);
    float GetZOrder() const { return zOrder_; }
    void SetScale(float x, float y);
    float GetScaleX() const { return scaleX_; }
    float GetScaleY() const { return scaleY_; }
    void SetRotation(float degrees);
    float GetRotation() const { return rotation_; }
    void SetName(const std::string& name) { name_ = name; }
    const std::string& GetName() const { return name_; }
    void SetIndex(std::int32_t index) { index_ = index; }
    std::int32_t GetIndex() const { return index_; }
    std::uint8_t GetCollisionId() const { return collisionLayer_; }
    bool IsDestroyed() const { return destroyed_; }

    // Static geometry in world coordinates, added to the layer's collision
    // layer; each returns the collision object id (0 when the engine refuses
    // or a number is not finite).
    std::uint32_t AddStaticLineSegment(const Math::Vector2D& a, const Math::Vector2D& b, std::uint8_t z,
                                       std::uint32_t userId);
    std::uint32_t AddStaticCircle(const Math::Vector2D& centre, float radius, std::uint8_t z, std::uint32_t userId);
    // Adds the shapes of a static collision file (engine path) in file order;
    // false when the file cannot be read, and error (when given) says why.
    bool ReadInformation_StaticCollision(const std::string& path, Core::FileError* error = nullptr);
    // The collision layer's grid (the engine enforces its smallest cell); the
    // values are kept as given. An origin that is not finite is ignored.
    void SetCollisionProperties(const Math::Vector2D& origin, std::int32_t width, std::int32_t height,
                                std::int32_t cellSize);
    const Math::Vector2D& GetPartitionOrigin() const { return partitionOrigin_; }
    std::int32_t GetPartitionWidth() const { return partitionWidth_; }
    std::int32_t GetPartitionHeight() const { return partitionHeight_; }
    std::int32_t GetPartitionCellSize() const { return partitionCellSize_; }

    // Shows the static geometry as circle and line objects of this layer:
    // each call makes objects for the statics added since the last; hiding
    // destroys them all.
    void SetVisibleCollisionData(bool visible);
    bool GetVisibleCollisionData() const { return collisionDataVisible_; }
    void SetCollisionDataColor(const Math::Color& color);
    const Math::Color& GetCollisionDataColor() const { return collisionDataColor_; }
    void SetLayerPartitionColor(const Math::Color& color) { layerPartitionColor_ = color; }
    const Math::Color& GetLayerPartitionColor() const { return layerPartitionColor_; }
    // The display objects shown, for tests and tools.
    const std::vector<Core::SmartPointer<Circle>>& GetCircleDisplays() const { return circleDisplays_; }
    const std::vector<Core::SmartPointer<Line>>& GetLineDisplays() const { return lineDisplays_; }

private:
    using ObjectList = std::vector<Core::SmartPointer<GameObject>>;

    void UpdateTransformation();
    // The stream's collision-layer index, checked against the running
    // collision engine, which a saved game restores first.
    bool ReadCollisionLayer(Core::File& file);
    // False when an object it holds names another layer.
    bool AdoptObjects();
    static void Erase(ObjectList& list, const GameObject* object);

    Core::SmartPointer<Engine::TransformationGroup> node_;
    ObjectList pendingAdditions_;
    ObjectList pendingRemovals_;
    std::map<std::uint32_t, Core::SmartPointer<GameObject>> objects_;
    std::map<std::string, ObjectList> nameIndex_;
    std::string name_;
    float zOrder_ = 0.0f;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    std::int32_t index_ = 0;
    bool destroyed_ = false;
    std::uint8_t collisionLayer_ = 0;
    // Counted: any code may destroy a display object, which later calls
    // then skip.
    std::vector<Core::SmartPointer<Line>> lineDisplays_;
    std::vector<Core::SmartPointer<Circle>> circleDisplays_;
    bool collisionDataVisible_ = false;
    Math::Color collisionDataColor_{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Color layerPartitionColor_{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Vector2D partitionOrigin_;
    std::int32_t partitionWidth_ = 1;
    std::int32_t partitionHeight_ = 1;
    std::int32_t partitionCellSize_ = 1;
    // Only a layer that added its collision layer clears it: a layer made
    // for a stream names layer 0 until it is read.
    bool ownsCollisionLayer_ = false;
};

} // namespace Kelvane
