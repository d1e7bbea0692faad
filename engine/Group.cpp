/*
 * Keeps a node's children as counted references, each child pointing back through a plain parent
 * link that detaching and destruction clear only when it still names this group. Copying clones
 * each child's subtree under the copy. Read appends children from a stream and fails the stream on
 * a null child or on a group that would close a cycle, checking both the groups whose reads are
 * still open and the candidate's own subtree. Update takes the parent's world matrix, moves the
 * box, updates the children in order and merges into the parent.
 */
#include "engine/Group.h"

#include "core/File.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

namespace Engine {

namespace {

// Lists a group as reading its children while it exists. A stream that
// makes one of the listed groups its own descendant would make the tree a
// cycle.
class ReadingChildren
{
public:
    // The constructor pushes and the destructor pops, so nested Group::Read calls list every group
    // whose children are still being read.
    explicit ReadingChildren(const Group* group) { Groups().push_back(group); }
    ~ReadingChildren() { Groups().pop_back(); }
    ReadingChildren(const ReadingChildren&) = delete;
    ReadingChildren& operator=(const ReadingChildren&) = delete;

    static bool Contains(const Group* group)
    {
        return std::find(Groups().begin(), Groups().end(), group) != Groups().end();
    }

private:
    // Innermost last.
    static std::vector<const Group*>& Groups()
    {
        static std::vector<const Group*> groups;
        return groups;
    }
};

// Smallest stored child: a null reference's flag byte.
constexpr int kMinChildBytes = 1;

// Whether node is root or lies below it. Each group is searched once, so a
// subtree listed many times costs no more than its size.
bool SubtreeContains(const Group& root, const Node* node)
{
    // The search is depth-first with an explicit stack, so a deep tree does not deepen the call
    // stack.
    std::vector<const Group*> pending{&root};
    std::unordered_set<const Group*> searched;
    while (!pending.empty()) {
        const Group* group = pending.back();
        pending.pop_back();
        if (group == node)
            return true;
        // A group reached again through another parent is skipped.
        if (!searched.insert(group).second)
            continue;
        for (const Core::SmartPointer<Node>& child : group->GetChildren()) {
            if (const auto* childGroup = dynamic_cast<const Group*>(child.Get()))
                pending.push_back(childGroup);
            else if (child.Get() == node)
                return true;
        }
    }
    return false;
}

} // namespace

Group::Group(const Group& other)
    : Node(other)
{
    children_.reserve(other.children_.size());
    for (const Core::SmartPointer<Node>& child : other.children_) {
        Core::SmartPointer<Node> clone(child->CloneNode());
        // The clone's parent is the copy, not the group it was cloned from.
        clone->parent_ = this;
        children_.push_back(std::move(clone));
    }
}

Group::~Group()
{
    for (const Core::SmartPointer<Node>& child : children_)
        ReleaseParentLink(*child);
}

void Group::Write(Core::File& file)
{
    Node::Write(file);
    file.WriteUInt32(static_cast<std::uint32_t>(children_.size()));
    for (const Core::SmartPointer<Node>& child : children_)
        file.WriteObject(child.Get());
}

void Group::Read(Core::File& file)
{
    Node::Read(file);
    std::uint32_t count = 0;
    // On a bad count no child is read, and the node data read above stays.
    if (!file.ReadUInt32(count) || !file.CheckCount(count, kMinChildBytes))
        return;
    const ReadingChildren reading(this);
    children_.reserve(children_.size() + count);
    for (std::uint32_t i = 0; i < count; ++i) {
        Node* child = file.ReadObjectAs<Node>();
        if (file.HasFailed())
            break;
        // A writer never stores a null child nor a group inside itself.
        const auto* group = dynamic_cast<const Group*>(child);
        // Example: while A reads its children, a stream child B that already holds A below it is
        // caught by the subtree search, and a child that is A itself, or any group whose Read is
        // still open, is caught by Contains.
        const bool cycle = group && (ReadingChildren::Contains(group) || SubtreeContains(*group, this));
        if (!child || cycle) {
            file.MarkFailed();
            break;
        }
        // The parent link is set only once the checks pass; children accepted before a failure
        // stay attached.
        child->parent_ = this;
        children_.emplace_back(child);
    }
}

void Group::Traverse(Core::Object* object)
{
    for (const Core::SmartPointer<Node>& child : children_)
        child->Traverse(object);
}

Core::SmartPointer<Node>& Group::FindByName(Core::SmartPointer<Node>& out, const std::string& name)
{
    if (Node::FindByName(out, name))
        return out;
    for (const Core::SmartPointer<Node>& child : children_) {
        if (child->FindByName(out, name))
            return out;
    }
    return out;
}

void Group::TraverseAll()
{
    for (const Core::SmartPointer<Node>& child : children_)
        child->TraverseAll();
}

void Group::Update(float dt)
{
    BeginUpdate(dt);
    worldMatrix_ = GetParentWorldMatrix();
    FinishGroupUpdate(dt);
}

void Group::Submit(const Math::Frustum&)
{
    // The frustum is not used: the whole subtree is drawn.
    DrawTree();
}

void Group::DrawTree()
{
    Draw();
    for (const Core::SmartPointer<Node>& child : children_)
        child->DrawTree();
}

void Group::SetVisibleRecursively(bool visible)
{
    Node::SetVisibleRecursively(visible);
    for (const Core::SmartPointer<Node>& child : children_)
        child->SetVisibleRecursively(visible);
}

void Group::SetDrawBoundingVolumeRecursively(bool draw)
{
    Node::SetDrawBoundingVolumeRecursively(draw);
    for (const Core::SmartPointer<Node>& child : children_)
        child->SetDrawBoundingVolumeRecursively(draw);
}

void Group::Attach(Core::SmartPointer<Node> child)
{
    if (!child)
        return;
    child->parent_ = this;
    children_.push_back(child);
    child->OnAttach();
}

void Group::Detach(Core::SmartPointer<Node> child)
{
    const auto same = [&child](const Core::SmartPointer<Node>& entry) { return entry.Get() == child.Get(); };
    const auto found = std::find_if(children_.begin(), children_.end(), same);
    if (found == children_.end())
        return;
    children_.erase(found);
    // Example: a node attached twice and detached once keeps one entry and its link.
    if (std::none_of(children_.begin(), children_.end(), same))
        ReleaseParentLink(*child);
}

void Group::DetachAll()
{
    // Two passes let every OnDetach run while all the children are still listed and linked.
    for (const Core::SmartPointer<Node>& child : children_)
        child->OnDetach();
    for (const Core::SmartPointer<Node>& child : children_)
        ReleaseParentLink(*child);
    children_.clear();
}

void Group::ReleaseParentLink(Node& child) const
{
    if (child.parent_ == this)
        child.parent_ = nullptr;
}

void Group::FinishGroupUpdate(float dt)
{
    // Transform resets the world corners from the local box, so it must come before the children
    // update and merge in, or their boxes would be overwritten.
    boundingVolume_.Transform(worldMatrix_);
    UpdateChildren(dt);
    MergeIntoParent();
}

void Group::UpdateChildren(float dt)
{
    // By index: a child's callback may attach nodes to this group.
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->Update(dt);
}

} // namespace Engine
