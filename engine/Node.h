#pragma once

#include "core/Object.h"
#include "core/SmartPointer.h"
#include "engine/BoundingVolume.h"
#include "engine/Controller.h"
#include "math/Frustum.h"
#include "math/Matrix4x4.h"

#include <string>
#include <vector>

namespace Renderer {
class Effect;
}

namespace Engine {

class Node;

// Called at the start of a node's update with the node and the frame time.
using NodeUpdateCallback = void (*)(Core::SmartPointer<Node> node, float dt);

// Element of the scene graph: a world matrix, a back link to the group that
// holds it, a box, a few flags, a name, an update callback and controllers.
// Every frame the tree is updated once from its root and submitted once per
// viewport. Nodes are held through counted references: the update and
// FindByName hand out references to the node itself. Main thread only.
class Node : public Core::Object
{
    KEL_CLASS(Node, "Engine::Node")

    // Node types answered by GetNodeType.
    static constexpr int kLeafType = 0;
    static constexpr int kCameraType = 1;
    static constexpr int kGroupType = 3;
    static constexpr int kTransformationGroupType = 4;
    static constexpr int kSceneGraphType = 5;

    Node();
    // The copy sits in no group, so it has no parent until one adopts it;
    // its controllers are clones that target the copy.
    Node(const Node& other);
    Node& operator=(const Node&) = delete;
    // Controllers lose their target before they are released.
    ~Node() override;

    void Write(Core::File& file) override;
    void Read(Core::File& file) override;

    virtual int GetNodeType() const { return kLeafType; }
    virtual bool IsLeaf() const { return true; }
    // Groups pass the object on to every child; nothing else happens.
    virtual void Traverse(Core::Object* object);
    // The stored world matrix.
    virtual Math::Matrix4x4& GetWorldMatrix(Math::Matrix4x4& out) const;
    // This node when its name is exactly name, else null.
    virtual Core::SmartPointer<Node>& FindByName(Core::SmartPointer<Node>& out, const std::string& name);
    virtual void TraverseAll() {}
    // Callback, controllers, world matrix from the parent, box merged into
    // the parent's.
    virtual void Update(float dt);
    // Queues the node's items on the current render queue.
    virtual void Submit(const Math::Frustum& frustum);
    // Refreshes the box's wireframe when it is shown; queues nothing.
    virtual void Draw();
    virtual void DrawTree() {}
    virtual void OnAttach() {}
    virtual void OnDetach() {}
    virtual void SetVisibleRecursively(bool visible);
    virtual void SetDrawBoundingVolumeRecursively(bool draw);
    virtual void UpdateControllers(float dt);

    // Recursive: the node and, for groups, everything below.
    void SetVisible(bool visible, bool recursive);
    bool GetVisible() const { return visible_; }
    void SetDrawBoundingVolume(bool draw, bool recursive);
    bool GetDrawBoundingVolume() const { return drawBoundingVolume_; }
    // When set, the update grows the parent's box around this node's.
    void SetUpdateBoundingVolume(bool update) { updateBoundingVolume_ = update; }
    bool GetUpdateBoundingVolume() const { return updateBoundingVolume_; }
    // Head-up display nodes are not culled and are drawn only in the last
    // viewport of a frame.
    void SetHUDObject(bool hud) { hudObject_ = hud; }
    bool IsHUDObject() const { return hudObject_; }
    void SetName(const std::string& name) { name_ = name; }
    std::string GetName() const { return name_; }

    // The group that attached or read this node, while that group exists
    // and lists it; null otherwise.
    Node* GetParent() const { return parent_; }
    // The world matrix of the latest update.
    const Math::Matrix4x4& GetStoredWorldMatrix() const { return worldMatrix_; }
    BoundingVolume& GetBoundingVolume() { return boundingVolume_; }
    const BoundingVolume& GetBoundingVolume() const { return boundingVolume_; }

    void SetUpdateCallback(NodeUpdateCallback callback) { updateCallback_ = callback; }
    // Appended unless already there; the controller then targets this node.
    void AddController(Core::SmartPointer<Controller> controller);
    const std::vector<Core::SmartPointer<Controller>>& GetControllers() const { return controllers_; }

    // Drops the reference it is given.
    static void DefaultUpdateCallback(Core::SmartPointer<Node> node, float dt);

    // A copy of the node and its subtree, with a count of 0.
    Node* CloneNode() const { return static_cast<Node*>(Clone()); }

protected:
    friend class Group;

    // The parent's stored world matrix; identity without a parent.
    const Math::Matrix4x4& GetParentWorldMatrix() const;
    void RunUpdateCallback(float dt);
    // The first steps of every update: the callback, then the controllers.
    void BeginUpdate(float dt);
    // Grows the parent's box around this node's when the flag asks for it.
    void MergeIntoParent();
    // Queues the box's wireframe with the effect when the box is shown.
    void QueueBoundingBox(Renderer::Effect* effect);

    Math::Matrix4x4 worldMatrix_;
    Node* parent_ = nullptr;
    BoundingVolume boundingVolume_;

private:
    // Copied and streamed, never read.
    bool unusedFlag_ = true;
    bool updateBoundingVolume_ = true;
    bool drawBoundingVolume_ = false;
    bool visible_ = true;
    bool hudObject_ = false;
    NodeUpdateCallback updateCallback_ = &Node::DefaultUpdateCallback;
    std::string name_;
    std::vector<Core::SmartPointer<Controller>> controllers_;
};

} // namespace Engine
