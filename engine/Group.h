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

    void Write(Core::File& file) override;
    // Appends the children read to those already held.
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
    // Removes the first entry of that node; its parent link stays.
    void Detach(Core::SmartPointer<Node> child);
    // Tells every child before removing any; the parent links stay.
    void DetachAll();

    const std::vector<Core::SmartPointer<Node>>& GetChildren() const { return children_; }

protected:
    // The steps after the world matrix: own box moved by it, children
    // updated, box merged into the parent's.
    void FinishGroupUpdate(float dt);
    void UpdateChildren(float dt);

private:
    std::vector<Core::SmartPointer<Node>> children_;
};

} // namespace Engine
