#pragma once

#include "core/SmartPointer.h"
#include "engine/Node.h"

#include <vector>

namespace Engine {

// A node with an ordered list of children, each held by a counted reference.
// A group's box encloses its own and those of the children that merge into
// it. Groups draw nothing themselves and never test their visible flag.
class Group : public Node
{
    KEL_CLASS(Group, "Engine::Group")

    Group() = default;
    // Clones every child: the copy holds a cloned subtree.
    Group(const Group& other);
    // Children that outlive the group lose their link to it.
    ~Group() override;

    void Write(Core::File& file) override;
    // Appends the children read to those already held and becomes their
    // parent.
    void Read(Core::File& file) override;

    int GetNodeType() const override { return kGroupType; }
    bool IsLeaf() const override { return false; }
    void Traverse(Core::Object* object) override;
    // This group first, then each child's subtree in order.
    Core::SmartPointer<Node>& FindByName(Core::SmartPointer<Node>& out, const std::string& name) override;
    void TraverseAll() override;
    void Update(float dt) override;
    void Submit(const Math::Frustum& frustum) override;
    void Draw() override {}
    // The group's own Draw, then each child's DrawTree.
    void DrawTree() override;
    void SetVisibleRecursively(bool visible) override;
    void SetDrawBoundingVolumeRecursively(bool draw) override;

    // Null is ignored. No duplicate check: a node attached twice is listed,
    // updated and drawn twice.
    void Attach(Core::SmartPointer<Node> child);
    // Removes the first entry of that node; its link to this group goes
    // once no entry is left.
    void Detach(Core::SmartPointer<Node> child);
    // Tells every child before removing any; their links to this group go.
    void DetachAll();

    const std::vector<Core::SmartPointer<Node>>& GetChildren() const { return children_; }

protected:
    // The steps after the world matrix: own box moved by it, children
    // updated, box merged into the parent's.
    void FinishGroupUpdate(float dt);
    void UpdateChildren(float dt);

private:
    // Clears the node's link when it points to this group: a node that
    // another group attached later keeps its link to that one.
    void ReleaseParentLink(Node& child) const;

    std::vector<Core::SmartPointer<Node>> children_;
};

} // namespace Engine
