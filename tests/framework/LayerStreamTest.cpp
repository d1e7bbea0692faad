// Layers in saved games: what a layer's stream brings back, and that only
// the layer that holds an object is ever named by it.
#include "core/MemoryFile.h"
#include "framework/GameObject.h"
#include "framework/Layer.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/framework/StreamTestSupport.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

namespace {

using FrameworkTesting::ObjectsNamed;
using FrameworkTesting::ObjectsOf;
using Kelvane::GameObject;
using Kelvane::Layer;

class LayerStreams : public KelTest::GameTest
{
};

GameObject* Named(const std::string& name)
{
    auto* object = new GameObject();
    object->SetName(name);
    return object;
}

TEST_F(LayerStreams, LayerComesBackWithItsObjectsQueuesAndNames)
{
    const Core::SmartPointer<Layer> layer = new Layer(3.0f);
    layer->SetName("ground");
    layer->SetScale(2.0f, 0.5f);
    GameObject* mapped = Named("a");
    GameObject* leaving = Named("b");
    layer->AddGameObject(mapped);
    layer->AddGameObject(leaving);
    layer->Update(0.0f);
    layer->RemoveGameObject(leaving);
    layer->AddGameObject(Named("a"));
    const FrameworkTesting::Bytes bytes = FrameworkTesting::Written(layer.Get());

    const Core::SmartPointer<Layer> read = FrameworkTesting::ReadBack<Layer>(bytes);
    ASSERT_NE(read.Get(), nullptr);
    EXPECT_EQ(read->GetName(), "ground");
    EXPECT_EQ(read->GetZOrder(), 3.0f);
    EXPECT_EQ(read->GetScaleX(), 2.0f);
    EXPECT_EQ(read->GetCollisionId(), layer->GetCollisionId());
    const std::vector<GameObject*> objects = ObjectsOf(*read);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]->GetID(), mapped->GetID());
    EXPECT_EQ(objects[0]->GetNode()->GetParent(), read->GetNode());
    EXPECT_EQ(ObjectsNamed(*read, "a").size(), 2u);
    EXPECT_TRUE(ObjectsNamed(*read, "b").empty());
    for (GameObject* object : objects)
        EXPECT_EQ(object->GetLayer(), read.Get());
    // The pass empties the read queues: the removed one goes, the queued one
    // joins.
    read->Update(0.0f);
    const std::vector<GameObject*> after = ObjectsOf(*read);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0]->GetName(), "a");
    EXPECT_EQ(after[1]->GetName(), "a");
    EXPECT_EQ(after[1]->GetLayer(), read.Get());
}

TEST_F(LayerStreams, ObjectNamingALayerThatDoesNotHoldItNamesNoneAfterTheRead)
{
    // A stream may name any layer; one that only the stream holds goes with
    // it, and the object must not be left pointing at it.
    const Core::SmartPointer<Layer> layer = new Layer(0.0f);
    const Core::SmartPointer<GameObject> object = Named("stray");
    object->SetLayer(layer.Get());
    const FrameworkTesting::Bytes bytes = FrameworkTesting::Written(object.Get());
    object->SetLayer(nullptr);

    const Core::SmartPointer<GameObject> read = FrameworkTesting::ReadBack<GameObject>(bytes);
    ASSERT_NE(read.Get(), nullptr);
    EXPECT_EQ(read->GetLayer(), nullptr);
    read->Destroy();
    read->SetName("renamed");
}

TEST_F(LayerStreams, ObjectHeldByTwoLayersFailsTheStream)
{
    const Core::SmartPointer<Layer> first = new Layer(0.0f);
    const Core::SmartPointer<Layer> second = new Layer(0.0f);
    GameObject* shared = Named("shared");
    first->AddGameObject(shared);
    second->QueueGameObject(shared);
    Core::MemoryFile written;
    written.WriteObject(first.Get());
    written.WriteObject(second.Get());
    const auto& buffer = written.GetBuffer();

    Core::MemoryFile file(buffer.GetData(), static_cast<int>(buffer.GetSize()));
    file.ReadObjectAs<Layer>();
    file.ReadObjectAs<Layer>();
    EXPECT_TRUE(file.HasFailed());
    // Leaves the shared object to the first layer alone.
    second->QueueRemoval(shared);
}

} // namespace
