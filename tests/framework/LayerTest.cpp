/*
 * Checks a Layer's per-frame pass and its bookkeeping. Objects added to a layer are queued; each
 * pass starts the queued ones, ticks the attached ones in ascending id and releases those removed,
 * and an object is deleted once nothing else holds it. Probes write start, tick, release and
 * delete entries into a shared log, and a table of scenarios compares that log with an expected
 * sequence. Further tests cover name lookups that also see queued objects, the adds and removes
 * that are ignored, node transforms and collision placement on add, the layer's own
 * transformation, one collision layer per level layer, and what a deleted layer does to its queue.
 */
#include "collision/CollisionEngine.h"
#include "collision/DynamicObject.h"
#include "collision/StaticCollisionLineSegment.h"
#include "core/SmartPointer.h"
#include "framework/Layer.h"
#include "math/LineSegment2D.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using FrameworkTesting::ObjectsNamed;
using FrameworkTesting::ObjectsOf;
using FrameworkTesting::Probe;
using Kelvane::GameObject;
using Kelvane::Layer;
using Layers = KelTest::GameTest;
using Log = std::vector<std::string>;

// Probes made on demand, logging into one log; the scenario drops its own
// references so the layer holds the last one.
class Scene
{
public:
    explicit Scene(Log& log)
        : log_(log)
    {
    }

    // Returns a raw pointer while made_ keeps a reference, so the probe lives until DropReferences
    // even if the layer lets go.
    Probe* Make(const std::string& name, float zOrder = 0.0f)
    {
        Core::SmartPointer<Probe> probe = new Probe(name, &log_);
        probe->SetZOrder(zOrder);
        made_.push_back(probe);
        return probe.Get();
    }
    // The layer holds what was queued; everything else goes now.
    void DropReferences() { made_.clear(); }

private:
    Log& log_;
    // References that keep made probes alive; clearing them leaves the layer's reference as the
    // last one, which is what lets a delete entry appear in the log.
    std::vector<Core::SmartPointer<Probe>> made_;
};

// One layer pass per call after the first act.
struct Scenario
{
    const char* name;
    std::function<void(Layer&, Scene&, Log&)> act;
    Log expected;
};

// A probe that can run extra code in the middle of a pass.
class TickingProbe : public Probe
{
public:
    using Probe::Probe;
    void Update(float dt) override
    {
        // The hook runs before Probe::Update logs the tick, so its effects land within the same
        // pass.
        if (onUpdate)
            onUpdate();
        Probe::Update(dt);
    }
    std::function<void()> onUpdate;
};

TEST_F(Layers, PassAttachesStartsReleasesAndTicksInIdOrder)
{
    const std::vector<Scenario> scenarios = {
        {"an object added during a frame starts in the next pass, before any tick",
         [](Layer& layer, Scene& scene, Log&) {
             layer.AddGameObject(scene.Make("A"));
             // The first pass starts and ticks A; B, added after that pass, is started only in the
             // second pass, before that pass ticks A and B.
             layer.Update(0.1f);
             layer.AddGameObject(scene.Make("B"));
             layer.Update(0.1f);
         },
         {"start A", "tick A", "start B", "tick A", "tick B"}},
        {"objects tick in ascending id, not z-order",
         [](Layer& layer, Scene& scene, Log&) {
             // A is made first and ticks first, although its z-order is higher and it was added
             // second; starts follow the order of the adds.
             Probe* a = scene.Make("A", 5.0f);
             Probe* b = scene.Make("B", -5.0f);
             layer.AddGameObject(b);
             layer.AddGameObject(a);
             layer.Update(0.1f);
         },
         {"start B", "start A", "tick A", "tick B"}},
        {"a removed object ticks until the next pass, which releases and deletes it",
         [](Layer& layer, Scene& scene, Log& log) {
             Core::SmartPointer<TickingProbe> a = new TickingProbe("A", &log);
             Probe* b = scene.Make("B");
             // During the first pass A removes B; B has already been started and still ticks in
             // that pass.
             a->onUpdate = [&layer, b] { layer.RemoveGameObject(b); };
             layer.AddGameObject(a.Get());
             layer.AddGameObject(b);
             scene.DropReferences();
             layer.Update(0.1f);
             // Cleared so that A does not remove B again in later passes.
             a->onUpdate = nullptr;
             // The removal takes B out of the name lists at once, though B is released only in the
             // next pass.
             EXPECT_TRUE(ObjectsNamed(layer, "B").empty());
             layer.Update(0.1f);
             layer.RemoveGameObject(a.Get());
             // The third pass releases A; its delete entry comes when this lambda's own reference
             // goes out of scope.
             layer.Update(0.1f);
         },
         {"start A", "start B", "tick A", "tick B", "release B", "delete B", "tick A", "release A", "delete A"}},
        {"an object added and removed before a pass is started and released in it",
         [](Layer& layer, Scene& scene, Log&) {
             Probe* a = scene.Make("A");
             layer.AddGameObject(a);
             layer.RemoveGameObject(a);
             scene.DropReferences();
             // One pass both starts and releases A, because the add and the removal were both
             // queued before it.
             layer.Update(0.1f);
         },
         {"start A", "release A", "delete A"}},
        {"DestroyAll twice releases each object once",
         [](Layer& layer, Scene& scene, Log&) {
             layer.AddGameObject(scene.Make("A"));
             layer.AddGameObject(scene.Make("B"));
             layer.Update(0.1f);
             layer.DestroyAll();
             // The second call releases nothing more, and no delete entries follow because the
             // scene still holds its references when the log is compared.
             layer.DestroyAll();
         },
         {"start A", "start B", "tick A", "tick B", "release A", "release B"}},
        {"Destroy twice queues one removal",
         [](Layer& layer, Scene& scene, Log&) {
             Probe* a = scene.Make("A");
             layer.AddGameObject(a);
             layer.Update(0.1f);
             a->Destroy();
             // The second Destroy queues no second removal, so the next pass releases A once and
             // no longer ticks it.
             a->Destroy();
             layer.Update(0.1f);
         },
         {"start A", "tick A", "release A"}},
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        Log log;
        {
            // Each scenario gets a fresh log, scene and layer. The log is compared inside this
            // block, before the layer and scene are destroyed, so their later releases and deletes
            // are not counted.
            Scene scene(log);
            Layer layer(0.0f);
            scenario.act(layer, scene, log);
            EXPECT_EQ(log, scenario.expected);
        }
    }
}

TEST_F(Layers, QueuedObjectsAreFoundByNameOnly)
{
    Layer layer(0.0f);
    Core::SmartPointer<Probe> a = new Probe("wheel");
    Core::SmartPointer<Probe> b = new Probe("wheel");
    layer.AddGameObject(a.Get());
    layer.AddGameObject(b.Get());
    // The object names the layer as soon as it is queued but is attached only by the pass; name
    // lookups already find queued objects.
    EXPECT_EQ(a->GetLayer(), &layer);
    EXPECT_TRUE(ObjectsOf(layer).empty());
    // Both objects share one name, and the lookup lists a before b.
    EXPECT_EQ(ObjectsNamed(layer, "wheel"), (std::vector<GameObject*>{a.Get(), b.Get()}));
    EXPECT_TRUE(ObjectsNamed(layer, "body").empty());
    layer.Update(0.1f);
    EXPECT_EQ(ObjectsOf(layer), (std::vector<GameObject*>{a.Get(), b.Get()}));
    // The layer's node carries the objects' nodes from the pass on.
    EXPECT_EQ(layer.GetNode()->GetChildren().size(), 2u);
}

TEST_F(Layers, AddAndRemoveIgnoreObjectsThatDoNotQualify)
{
    Layer layer(0.0f);
    Layer other(0.0f);
    Core::SmartPointer<Probe> elsewhere = new Probe("elsewhere");
    Core::SmartPointer<Probe> destroyed = new Probe("destroyed");
    other.AddGameObject(elsewhere.Get());
    // Release marks the probe destroyed, which makes the add below ignore it.
    destroyed->Release();

    layer.AddGameObject(nullptr);
    // An object already in another layer is not taken by this layer, and this layer's remove does
    // not take it from the other one.
    layer.AddGameObject(elsewhere.Get());
    layer.AddGameObject(destroyed.Get());
    layer.RemoveGameObject(nullptr);
    layer.RemoveGameObject(elsewhere.Get());
    EXPECT_EQ(elsewhere->GetLayer(), &other);
    EXPECT_EQ(destroyed->GetLayer(), nullptr);
    EXPECT_TRUE(ObjectsNamed(layer, "elsewhere").empty());
    EXPECT_TRUE(ObjectsNamed(layer, "destroyed").empty());
    EXPECT_EQ(ObjectsNamed(other, "elsewhere").size(), 1u);

    // Added twice, listed and started once.
    Core::SmartPointer<Probe> twice = new Probe("twice");
    layer.AddGameObject(twice.Get());
    // A second add of the same object is ignored.
    layer.AddGameObject(twice.Get());
    EXPECT_EQ(ObjectsNamed(layer, "twice").size(), 1u);

    // A destroyed object stays where it is.
    layer.Update(0.1f);
    // Once released, the object is no longer removed, so it stays attached after the pass.
    twice->Release();
    layer.RemoveGameObject(twice.Get());
    layer.Update(0.1f);
    EXPECT_EQ(ObjectsOf(layer).size(), 1u);

    // The networked add goes to the network layer, which is not running.
    Core::SmartPointer<Probe> networked = new Probe("networked");
    // The second argument routes the add away from this layer, so this layer neither lists the
    // object nor becomes its layer.
    layer.AddGameObject(networked.Get(), true);
    EXPECT_EQ(networked->GetLayer(), nullptr);
    EXPECT_TRUE(ObjectsNamed(layer, "networked").empty());
}

TEST_F(Layers, RenamingMovesTheObjectBetweenNameLists)
{
    Layer layer(0.0f);
    Core::SmartPointer<Probe> a = new Probe("old");
    Core::SmartPointer<Probe> b = new Probe("old");
    layer.AddGameObject(a.Get());
    layer.AddGameObject(b.Get());
    a->SetName("new");
    EXPECT_EQ(a->GetName(), "new");
    // Renaming moves a from the old name's list to the new one at once, without waiting for a
    // pass.
    EXPECT_EQ(ObjectsNamed(layer, "old"), (std::vector<GameObject*>{b.Get()}));
    EXPECT_EQ(ObjectsNamed(layer, "new"), (std::vector<GameObject*>{a.Get()}));
    b->SetName("new");
    EXPECT_TRUE(ObjectsNamed(layer, "old").empty());
    EXPECT_EQ(ObjectsNamed(layer, "new"), (std::vector<GameObject*>{a.Get(), b.Get()}));

    // An object on its way out does not come back under its new name.
    layer.RemoveGameObject(a.Get());
    // A removed object is taken out of the name lists, and renaming it does not put it back.
    a->SetName("gone");
    EXPECT_TRUE(ObjectsNamed(layer, "gone").empty());
}

TEST_F(Layers, PostUpdatesAndTransformsReachEveryAttachedObject)
{
    Layer layer(0.0f);
    Core::SmartPointer<Probe> a = new Probe("A");
    layer.AddGameObject(a.Get());
    layer.Update(0.1f);
    // Node transforms are off while the position is set and back on before the update;
    // UpdateTransforms then writes the position into the node's matrix, where m[12] and m[13] hold
    // the x and y translation.
    a->SetNodeTransform(false);
    a->SetPosition({4.0f, 5.0f});
    a->SetNodeTransform(true);
    layer.UpdateTransforms();
    EXPECT_EQ(a->GetNode()->GetTransformation()->m[12], 4.0f);
    EXPECT_EQ(a->GetNode()->GetTransformation()->m[13], 5.0f);
}

TEST_F(Layers, AddingPlacesTheCollisionObjectWhereTheObjectIs)
{
    Layer layer(0.0f);
    Core::SmartPointer<Probe> a = new Probe("A");
    ASSERT_TRUE(a->AddCollision(new Collision2D::DynamicObject(), layer.GetCollisionId()));
    Collision2D::DynamicObject* moving = a->GetCollisionObject();
    a->SetNodeTransform(false);
    // Values that the add must overwrite.
    moving->position = {100.0f, 100.0f};
    moving->oldPosition = {-100.0f, -100.0f};
    a->SetPosition({1.0f, 2.0f});
    a->SetRotationAngle(30.0f);
    moving->oldOrientation = 0.0f;
    // Written again after SetPosition and SetRotationAngle, so the expected values below can come
    // only from AddGameObject.
    moving->position = {100.0f, 100.0f};
    layer.AddGameObject(a.Get());
    // The add sets both the current and the old position to the object's position, and both
    // orientations to its angle, so the current and old values agree.
    EXPECT_EQ(moving->position, (Math::Vector2D{1.0f, 2.0f}));
    EXPECT_EQ(moving->oldPosition, (Math::Vector2D{1.0f, 2.0f}));
    EXPECT_EQ(moving->orientation, 30.0f);
    EXPECT_EQ(moving->oldOrientation, 30.0f);
}

TEST_F(Layers, TransformationPlacesTheLayerAlongZ)
{
    Layer layer(3.0f);
    EXPECT_EQ(layer.GetZOrder(), 3.0f);
    // The z-order goes into the z translation, m[14].
    EXPECT_EQ(layer.GetNode()->GetTransformation()->m[14], 3.0f);
    layer.SetScale(2.0f, 4.0f);
    layer.SetRotation(90.0f);
    layer.SetZOrder(-1.0f);
    const Math::Matrix4x4& m = *layer.GetNode()->GetTransformation();
    // T(0, 0, z) Rz(90) S(2, 4, 1): x goes to 2 y, y to -4 x.
    EXPECT_NEAR(m.m[0], 0.0f, 1e-6f);
    EXPECT_NEAR(m.m[1], 2.0f, 1e-6f);
    EXPECT_NEAR(m.m[4], -4.0f, 1e-6f);
    EXPECT_NEAR(m.m[5], 0.0f, 1e-6f);
    // The later SetZOrder rewrites the z translation while keeping the rotation and scale.
    EXPECT_EQ(m.m[14], -1.0f);
    layer.SetName("layer1");
    layer.SetIndex(2);
    EXPECT_EQ(layer.GetName(), "layer1");
    EXPECT_EQ(layer.GetIndex(), 2);
}

TEST_F(Layers, EachLevelLayerHasItsOwnCollisionLayer)
{
    Layer first(0.0f);
    Layer second(0.0f);
    // In a fresh game each level layer takes the next collision layer, counting from 0.
    EXPECT_EQ(first.GetCollisionId(), 0);
    EXPECT_EQ(second.GetCollisionId(), 1);
    EXPECT_EQ(Game().GetCollisionEngine()->GetLayerCount(), 2);
    auto* segment = new Collision2D::StaticCollisionLineSegment();
    segment->SetGeometryValues(Math::LineSegment2D({0.0f, 0.0f}, {10.0f, 0.0f}));
    const std::int32_t id = Game().GetCollisionEngine()->AddObject(segment, first.GetCollisionId(), {});
    // A non-zero id means the segment went into collision layer 0.
    ASSERT_NE(id, 0);

    // A layer made for a stream names no collision layer of its own yet; its
    // end leaves layer 0's geometry alone.
    Core::SmartPointer<Core::Object>(new Layer()) = nullptr;
    EXPECT_NE(Game().GetCollisionEngine()->GetObject(id), nullptr);
    // DestroyAll on the owning layer removes its static geometry from the engine but keeps the
    // collision layer itself.
    first.DestroyAll();
    EXPECT_EQ(Game().GetCollisionEngine()->GetObject(id), nullptr);
    EXPECT_EQ(Game().GetCollisionEngine()->GetLayerCount(), 2);
}

TEST_F(Layers, QueuedObjectsOfADeletedLayerAreReleased)
{
    Core::SmartPointer<Probe> a = new Probe("A");
    {
        Layer layer(0.0f);
        layer.AddGameObject(a.Get());
    }
    // Deleting the layer releases its queued object and clears the object's layer; renaming and
    // destroying the object afterwards run with no layer behind it.
    EXPECT_EQ(a->GetLayer(), nullptr);
    EXPECT_TRUE(a->IsDestroyed());
    a->SetName("renamed");
    a->Destroy();
}

} // namespace
