/*
 * Tests the scene graph's core rules. These are name search order, Group's attach and detach with
 * duplicates and parent links, detach notifications, and parents cleared when a group goes away.
 * They also cover deep clones, flags that reach children only when asked to, and controllers.
 * TransformationGroup's world matrices chain parent times local: GetWorldMatrix computes one on
 * demand from the parent's stored matrix, while stored matrices and bounding boxes change only on
 * Update. The default box is a cube from -5 to 5 around a node's frame, which gives the expected
 * corner numbers.
 */
#include "engine/Camera.h"
#include "engine/Group.h"
#include "engine/Node.h"
#include "engine/TransformationGroup.h"
#include "math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Core::SmartPointer;
using Engine::Group;
using Engine::Node;
using Engine::TransformationGroup;

// Sets the name on a fresh node and hands it back already held by a smart pointer.
SmartPointer<Node> Named(Node* node, const std::string& name)
{
    node->SetName(name);
    return node;
}

void ExpectMatrixEq(const Math::Matrix4x4& actual, const Math::Matrix4x4& expected)
{
    // Compares element by element within gtest's float tolerance, unlike the bit-exact checks used
    // for serialized matrices.
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(actual.m[i], expected.m[i]) << "element " << i;
}

void ExpectCornersEq(const Math::BoundingBox& actual, const Math::BoundingBox& expected)
{
    for (int i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(actual.corners[i].x, expected.corners[i].x) << "corner " << i;
        EXPECT_FLOAT_EQ(actual.corners[i].y, expected.corners[i].y) << "corner " << i;
        EXPECT_FLOAT_EQ(actual.corners[i].z, expected.corners[i].z) << "corner " << i;
    }
}

// The box from (x0, y0, z0) to (x1, y1, z1), corners in box order.
Math::BoundingBox Box(float x0, float y0, float z0, float x1, float y1, float z1)
{
    Math::BoundingBox box;
    // Corners 0 to 3 lie on the top face at y1 and corners 4 to 7 on the bottom at y0, so corner 0
    // is the maximum and corner 6 the minimum.
    const Math::Vector3D corners[8] = {{x1, y1, z1}, {x0, y1, z1}, {x0, y1, z0}, {x1, y1, z0},
                                       {x1, y0, z1}, {x0, y0, z1}, {x0, y0, z0}, {x1, y0, z0}};
    for (int i = 0; i < 8; ++i)
        box.corners[i] = corners[i];
    return box;
}

TEST(Node, FindByNameSearchesDepthFirstParentsFirst)
{
    // root "a" holds: x "b" (holding y "target"), z "target", w "a".
    SmartPointer<Group> root(new Group());
    root->SetName("a");
    SmartPointer<Group> x(new Group());
    x->SetName("b");
    SmartPointer<Node> y = Named(new Node(), "target");
    x->Attach(y);
    SmartPointer<Node> z = Named(new Node(), "target");
    SmartPointer<Node> w = Named(new Node(), "a");
    root->Attach(x.Get());
    root->Attach(z);
    root->Attach(w);

    const struct
    {
        Node* from;
        const char* name;
        Node* expected;
    } cases[] = {
        {root.Get(), "a", root.Get()},       // own name wins over a child's
        {root.Get(), "target", y.Get()},     // earlier child's whole subtree first
        {root.Get(), "b", x.Get()},
        {root.Get(), "none", nullptr},
        {root.Get(), "", nullptr},
        {z.Get(), "target", z.Get()},
        {z.Get(), "TARGET", nullptr},        // byte for byte
    };
    for (const auto& c : cases) {
        // A fresh node for each case is passed in as the holder; only the node that FindByName
        // returns is compared.
        SmartPointer<Node> found(new Node());
        EXPECT_EQ(c.from->FindByName(found, c.name).Get(), c.expected) << c.name;
    }
}

// A global count, because the callback is a plain function; each check resets it first.
int updates = 0;

void CountUpdate(SmartPointer<Node>, float)
{
    ++updates;
}

TEST(Group, AttachKeepsDuplicatesAndDetachRemovesTheFirst)
{
    SmartPointer<Group> group(new Group());
    SmartPointer<Node> node(new Node());
    SmartPointer<Node> other(new Node());
    node->SetUpdateCallback(&CountUpdate);
    group->Attach(node);
    group->Attach(other);
    group->Attach(node);
    group->Attach(nullptr);
    // The null attach adds nothing, while the node attached twice fills two entries: three in all.
    ASSERT_EQ(group->GetChildren().size(), 3u);
    EXPECT_EQ(node->GetParent(), group.Get());

    updates = 0;
    group->Update(0.1f);
    // The callback runs once for each entry, so the node attached twice counts 2.
    EXPECT_EQ(updates, 2);

    group->Detach(node);
    ASSERT_EQ(group->GetChildren().size(), 2u);
    // Detach removes only the first entry, so other moves up and the node's second entry stays,
    // along with its parent link.
    EXPECT_EQ(group->GetChildren()[0].Get(), other.Get());
    EXPECT_EQ(group->GetChildren()[1].Get(), node.Get());
    EXPECT_EQ(node->GetParent(), group.Get());
    updates = 0;
    group->Update(0.1f);
    EXPECT_EQ(updates, 1);

    group->Detach(new Node());
    EXPECT_EQ(group->GetChildren().size(), 2u);

    // The last entry gone, the node no longer names the group.
    group->Detach(node);
    EXPECT_EQ(node->GetParent(), nullptr);
    // A node another group attached later keeps that group.
    SmartPointer<Group> second(new Group());
    group->Attach(other);
    second->Attach(other);
    group->Detach(other);
    // Trace: group holds other twice, then second adopts it, then group drops one entry; the
    // parent stays second because it no longer names group.
    EXPECT_EQ(other->GetParent(), second.Get());
}

// Records, at each OnDetach, how many children its group still held.
class DetachWatcher : public Node
{
public:
    // Records -1 when the node has no parent at the time of the call.
    void OnDetach() override { childrenSeen.push_back(GetParent() ? CountSiblings() : -1); }

    std::vector<int> childrenSeen;

private:
    int CountSiblings() const { return static_cast<int>(static_cast<Group*>(GetParent())->GetChildren().size()); }
};

TEST(Group, DetachAllTellsEveryChildBeforeRemovingAny)
{
    SmartPointer<Group> group(new Group());
    SmartPointer<DetachWatcher> first(new DetachWatcher());
    SmartPointer<DetachWatcher> second(new DetachWatcher());
    group->Attach(first.Get());
    group->Attach(second.Get());
    group->DetachAll();
    EXPECT_TRUE(group->GetChildren().empty());
    // Each watcher saw 2 children, so every OnDetach ran while both were still attached; both
    // parents are cleared afterwards.
    EXPECT_EQ(first->childrenSeen, std::vector<int>{2});
    EXPECT_EQ(second->childrenSeen, std::vector<int>{2});
    EXPECT_EQ(first->GetParent(), nullptr);
    EXPECT_EQ(second->GetParent(), nullptr);
}

TEST(Group, ChildrenThatOutliveTheirGroupLoseTheirParent)
{
    // A level torn down with DetachAll, or a group simply released, while
    // its camera is still held: the camera follows the world frame.
    SmartPointer<TransformationGroup> emptied(new TransformationGroup());
    SmartPointer<TransformationGroup> released(new TransformationGroup());
    SmartPointer<Engine::Camera> first(new Engine::Camera(45.0f, 0.1f, 100.0f));
    SmartPointer<Engine::Camera> second(new Engine::Camera(45.0f, 0.1f, 100.0f));
    for (TransformationGroup* group : {emptied.Get(), released.Get()})
        group->SetTransformation(Math::Matrix4x4::Translation(1.0f, 2.0f, 3.0f));
    emptied->Attach(first.Get());
    released->Attach(second.Get());
    emptied->Update(0.0f);
    released->Update(0.0f);
    // The update placed the camera at the group's translation, 1 along x.
    EXPECT_FLOAT_EQ(first->GetWorldPosition().x, 1.0f);

    // One group is emptied and then dropped; the other is dropped with its camera still attached.
    emptied->DetachAll();
    emptied = nullptr;
    released = nullptr;
    for (Engine::Camera* camera : {first.Get(), second.Get()}) {
        EXPECT_EQ(camera->GetParent(), nullptr);
        EXPECT_FLOAT_EQ(camera->GetWorldPosition().x, 0.0f);
        // The update must run without a parent and take the world frame.
        camera->Update(0.0f);
    }
}

TEST(Node, CopyHasNoParentUntilAGroupAdoptsIt)
{
    SmartPointer<Group> group(new Group());
    SmartPointer<Node> node(new Node());
    group->Attach(node);
    SmartPointer<Node> copy(node->CloneNode());
    // A copy is not attached anywhere, even though the original has a group.
    EXPECT_EQ(copy->GetParent(), nullptr);
    group = nullptr;
    // Runs after the group is gone, with the copy still having no parent.
    copy->Update(0.0f);
}

TEST(Group, VisibilityReachesChildrenOnlyWhenRecursive)
{
    SmartPointer<Group> group(new Group());
    SmartPointer<Group> inner(new Group());
    SmartPointer<Node> leaf(new Node());
    inner->Attach(leaf);
    group->Attach(inner.Get());

    group->SetVisible(false, false);
    EXPECT_FALSE(group->GetVisible());
    // A non-recursive call changes only the group itself.
    EXPECT_TRUE(inner->GetVisible());
    EXPECT_TRUE(leaf->GetVisible());

    group->SetVisible(true, false);
    // The group is made visible again first, so the recursive call is the one that hides it along
    // with inner and leaf.
    group->SetVisible(false, true);
    EXPECT_FALSE(group->GetVisible());
    EXPECT_FALSE(inner->GetVisible());
    EXPECT_FALSE(leaf->GetVisible());

    group->SetDrawBoundingVolume(true, true);
    EXPECT_TRUE(leaf->GetDrawBoundingVolume());
    // Flags follow the same rule: the non-recursive call leaves inner with the value the recursive
    // call gave it.
    group->SetDrawBoundingVolume(false, false);
    EXPECT_FALSE(group->GetDrawBoundingVolume());
    EXPECT_TRUE(inner->GetDrawBoundingVolume());
}

TEST(TransformationGroup, WorldMatricesChainParentTimesLocal)
{
    SmartPointer<TransformationGroup> outer(new TransformationGroup());
    SmartPointer<TransformationGroup> inner(new TransformationGroup());
    SmartPointer<Node> leaf(new Node());
    outer->Attach(inner.Get());
    inner->Attach(leaf);
    // a translates by 10 after a quarter turn about z; b moves up by 3.
    const Math::Matrix4x4 a = Math::Matrix4x4::Translation(10.0f, 0.0f, 0.0f) * Math::Matrix4x4::RotationZ(90.0f);
    const Math::Matrix4x4 b = Math::Matrix4x4::Translation(0.0f, 3.0f, 0.0f);
    outer->SetTransformation(a);
    inner->SetTransformation(b);

    // Without a parent the world matrix is the local transform.
    Math::Matrix4x4 out;
    ExpectMatrixEq(outer->GetWorldMatrix(out), a);
    // With one, the parent's stored matrix, which is still identity.
    ExpectMatrixEq(inner->GetWorldMatrix(out), b);
    ExpectMatrixEq(inner->GetStoredWorldMatrix(), Math::Matrix4x4());

    outer->Update(0.0f);
    ExpectMatrixEq(outer->GetStoredWorldMatrix(), a);
    ExpectMatrixEq(inner->GetStoredWorldMatrix(), a * b);
    // A plain node has no transform of its own, so its stored matrix equals its parent's, a times
    // b.
    ExpectMatrixEq(leaf->GetStoredWorldMatrix(), a * b);
    ExpectMatrixEq(inner->GetWorldMatrix(out), a * b);
    ExpectMatrixEq(*inner->GetTransformation(), b);
}

TEST(TransformationGroup, NewTransformationWaitsForTheUpdate)
{
    SmartPointer<TransformationGroup> group(new TransformationGroup());
    group->SetTransformation(Math::Matrix4x4::Translation(1.0f, 0.0f, 0.0f));
    group->Update(0.0f);
    const Math::BoundingBox box = group->GetBoundingVolume().GetWorldBox();

    group->SetTransformation(Math::Matrix4x4::Translation(50.0f, 0.0f, 0.0f));
    // SetTransformation alone leaves the stored matrix and the box where the last update put them,
    // while GetWorldMatrix already answers the new transform.
    ExpectMatrixEq(group->GetStoredWorldMatrix(), Math::Matrix4x4::Translation(1.0f, 0.0f, 0.0f));
    ExpectCornersEq(group->GetBoundingVolume().GetWorldBox(), box);
    Math::Matrix4x4 out;
    ExpectMatrixEq(group->GetWorldMatrix(out), Math::Matrix4x4::Translation(50.0f, 0.0f, 0.0f));

    group->Update(0.0f);
    // The default box from -5 to 5, moved 50 along x, spans 45 to 55.
    ExpectCornersEq(group->GetBoundingVolume().GetWorldBox(), Box(45, -5, -5, 55, 5, 5));
}

TEST(Group, BoxEnclosesItsOwnAndTheMergingChildren)
{
    SmartPointer<TransformationGroup> root(new TransformationGroup());
    SmartPointer<TransformationGroup> far(new TransformationGroup());
    SmartPointer<TransformationGroup> ignored(new TransformationGroup());
    far->SetTransformation(Math::Matrix4x4::Translation(20.0f, 0.0f, 0.0f));
    ignored->SetTransformation(Math::Matrix4x4::Translation(0.0f, -100.0f, 0.0f));
    ignored->SetUpdateBoundingVolume(false);
    root->Attach(far.Get());
    root->Attach(ignored.Get());
    root->SetTransformation(Math::Matrix4x4::Translation(0.0f, 10.0f, 0.0f));
    root->Update(0.0f);
    // root's box spans y 5 to 15 around (0, 10, 0), and far's spans x 15 to 25 around (20, 10, 0),
    // which together give -5 to 25 on x. ignored, at y -90, merges nothing because its bounding
    // volume update is off.
    ExpectCornersEq(root->GetBoundingVolume().GetWorldBox(), Box(-5, 5, -5, 25, 15, 5));

    // A plain node keeps its default box at the world origin and merges it.
    root->Attach(new Node());
    root->Update(0.0f);
    // The plain node's box from -5 to 5 at the origin lowers the minimum y from 5 to -5.
    ExpectCornersEq(root->GetBoundingVolume().GetWorldBox(), Box(-5, -5, -5, 25, 15, 5));
}

TEST(Node, UpdateWithoutParentTakesTheWorldFrame)
{
    SmartPointer<Node> node(new Node());
    node->Update(0.5f);
    // A node with no parent takes identity as its stored world matrix.
    ExpectMatrixEq(node->GetStoredWorldMatrix(), Math::Matrix4x4());
    SmartPointer<Group> group(new Group());
    group->Update(0.5f);
    ExpectMatrixEq(group->GetStoredWorldMatrix(), Math::Matrix4x4());
}

TEST(Group, CloneCopiesTheWholeSubtree)
{
    SmartPointer<TransformationGroup> root(new TransformationGroup());
    root->SetName("root");
    root->SetTransformation(Math::Matrix4x4::Translation(1.0f, 2.0f, 3.0f));
    SmartPointer<Group> inner(new Group());
    inner->SetName("inner");
    inner->Attach(Named(new Node(), "leaf"));
    root->Attach(inner.Get());

    SmartPointer<TransformationGroup> copy(static_cast<TransformationGroup*>(root->CloneNode()));
    EXPECT_EQ(copy->GetName(), "root");
    // The clone has no effect even though the original has one.
    EXPECT_EQ(copy->GetEffect(), nullptr);
    EXPECT_NE(root->GetEffect(), nullptr);
    ExpectMatrixEq(*copy->GetTransformation(), *root->GetTransformation());
    ASSERT_EQ(copy->GetChildren().size(), 1u);
    const Node* innerCopy = copy->GetChildren()[0].Get();
    EXPECT_NE(innerCopy, inner.Get());
    // Each copied child names its own copied parent, not the original's.
    EXPECT_EQ(innerCopy->GetParent(), copy.Get());
    EXPECT_EQ(innerCopy->GetName(), "inner");
    const auto& leaves = static_cast<const Group*>(innerCopy)->GetChildren();
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_EQ(leaves[0]->GetParent(), innerCopy);
    EXPECT_EQ(leaves[0]->GetName(), "leaf");
    // The bounding volume's mesh is a new one in the copy, not shared with the original.
    EXPECT_NE(copy->GetBoundingVolume().GetMesh().Get(), root->GetBoundingVolume().GetMesh().Get());
}

// Counts its updates and clones itself.
class CountingController : public Engine::Controller
{
public:
    explicit CountingController(std::vector<std::string>* log, std::string name)
        : log_(log)
        , name_(std::move(name))
    {
    }
    // A clone keeps the log and adds a prime to its name, so the log shows whether an original or
    // a clone ran.
    Core::Object* Clone() const override { return new CountingController(log_, name_ + "'"); }
    void Update(float) override { log_->push_back(name_); }

private:
    std::vector<std::string>* log_;
    std::string name_;
};

TEST(Node, ControllersRunInOrderAndAreClonedForCopies)
{
    std::vector<std::string> log;
    SmartPointer<Node> node(new Node());
    SmartPointer<Engine::Controller> first(new CountingController(&log, "first"));
    node->AddController(first);
    node->AddController(new CountingController(&log, "second"));
    node->AddController(first);
    // Adding first a second time leaves the count at 2: one entry per distinct controller.
    ASSERT_EQ(node->GetControllers().size(), 2u);
    EXPECT_EQ(first->GetTarget(), node.Get());

    node->Update(0.0f);
    // Update runs the controllers in the order they were added.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));

    SmartPointer<Node> copy(node->CloneNode());
    ASSERT_EQ(copy->GetControllers().size(), 2u);
    EXPECT_EQ(copy->GetControllers()[0]->GetTarget(), copy.Get());
    // Cloning points the clones at the copy and leaves the original controllers aimed at the
    // original node.
    EXPECT_EQ(first->GetTarget(), node.Get());
    log.clear();
    copy->UpdateControllers(0.0f);
    // Runs only the copy's controllers, and they are its clones.
    EXPECT_EQ(log, (std::vector<std::string>{"first'", "second'"}));

    node = nullptr;
    // Releasing the node clears the target of a controller that is still held elsewhere.
    EXPECT_EQ(first->GetTarget(), nullptr);
}

} // namespace
