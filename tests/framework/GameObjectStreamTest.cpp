/*
 * Writes game objects through Core::MemoryFile and reads them back. The fixture registers the
 * framework's classes after the game is up, and Written captures the bytes of one object
 * reference. One test checks that a mounted object returns with every field and its mount links
 * while the collision and physics engines are left alone; the other cuts or hand-builds streams
 * and expects the reader to report failure.
 */
#include "collision/CollisionEngine.h"
#include "collision/DynamicObject.h"
#include "core/MemoryFile.h"
#include "core/SmartPointer.h"
#include "framework/GameObject.h"
#include "framework/Layer.h"
#include "framework/RegisterClasses.h"
#include "physics/PhysicsEngine.h"
#include "physics/RigidBody.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using Kelvane::GameObject;
using Object = Core::SmartPointer<GameObject>;

class GameObjectStreams : public KelTest::GameTest
{
protected:
    void SetUp() override
    {
        KelTest::GameTest::SetUp();
        Kelvane::RegisterClasses();
    }

    // The bytes of a reference to object.
    static std::vector<std::uint8_t> Written(GameObject* object)
    {
        Core::MemoryFile file;
        file.WriteObject(object);
        const auto& buffer = file.GetBuffer();
        return {buffer.GetData(), buffer.GetData() + buffer.GetSize()};
    }
};

// The layer is not compared but must be null: the read object belongs to no layer, whichever layer
// the written one had.
void ExpectSameFields(const GameObject& read, const GameObject& written)
{
    EXPECT_EQ(read.GetPosition(), written.GetPosition());
    EXPECT_EQ(read.GetCenter(), written.GetCenter());
    EXPECT_EQ(read.GetRotationAngle(), written.GetRotationAngle());
    EXPECT_EQ(read.GetName(), written.GetName());
    EXPECT_EQ(read.GetScaleX(), written.GetScaleX());
    EXPECT_EQ(read.GetScaleY(), written.GetScaleY());
    EXPECT_EQ(read.GetOpacity(), written.GetOpacity());
    EXPECT_EQ(read.GetModulationColor().r, written.GetModulationColor().r);
    EXPECT_EQ(read.GetModulationColor().g, written.GetModulationColor().g);
    EXPECT_EQ(read.GetModulationColor().b, written.GetModulationColor().b);
    EXPECT_EQ(read.GetModulationColor().a, written.GetModulationColor().a);
    EXPECT_EQ(read.GetVisible(), written.GetVisible());
    EXPECT_EQ(read.GetLifeTime(), written.GetLifeTime());
    EXPECT_EQ(read.GetAge(), written.GetAge());
    EXPECT_EQ(read.GetZOrder(), written.GetZOrder());
    EXPECT_EQ(read.GetID(), written.GetID());
    EXPECT_EQ(read.GetCollisionId(), written.GetCollisionId());
    EXPECT_EQ(read.GetPhysicsId(), written.GetPhysicsId());
    EXPECT_EQ(read.IsDestroyed(), written.IsDestroyed());
    EXPECT_EQ(read.IsDestroyRequested(), written.IsDestroyRequested());
    EXPECT_EQ(read.GetNodeTransform(), written.GetNodeTransform());
    EXPECT_EQ(read.GetLayer(), nullptr);
}

TEST_F(GameObjectStreams, MountedObjectsComeBackWithEveryField)
{
    Kelvane::Layer layer(0.0f);
    Object object = new GameObject();
    Object parent = new GameObject();
    Object first = new GameObject();
    Object second = new GameObject();
    parent->Mount(object.Get());
    object->Mount(first.Get());
    object->Mount(second.Get());
    object->SetName("body");
    object->SetPosition({12.5f, -3.0f});
    object->SetCenter({1.0f, 2.0f});
    object->SetRotationAngle(33.0f);
    object->SetScale(2.0f, 0.5f);
    object->SetOpacity(0.75f);
    object->SetModulationColor({0.1f, 0.2f, 0.3f, 0.4f});
    object->SetVisible(false);
    object->SetLifeTime(8.0f);
    // Ticking after SetLifeTime gives an age of 1.5, so the age written is not a default value.
    object->Tick(1.5f);
    object->SetZOrder(-4.0f);
    object->SetNodeTransform(false);
    object->Destroy();
    // Collision and body come last so their ids are in the stream; ExpectSameFields compares those
    // ids too.
    ASSERT_TRUE(object->AddCollision(new Collision2D::DynamicObject(), layer.GetCollisionId()));
    ASSERT_TRUE(object->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, {}), 3));
    const std::vector<std::uint8_t> bytes = Written(object.Get());
    // Body count before reading, to show afterwards that reading adds no rigid body.
    const std::size_t bodies = Game().GetPhysicsEngine()->GetRigidBodies().size();

    // Objects made since take further ids: the read one gets the stored id.
    GameObject::ResetObjectIdCounter();
    Object kept;
    {
        // The file exists only in this block; the parent and children it read are dropped with it,
        // which the checks after the block rely on.
        Core::MemoryFile file(bytes.data(), static_cast<int>(bytes.size()));
        Object read = file.ReadObjectAs<GameObject>();
        ASSERT_FALSE(file.HasFailed());
        ASSERT_NE(read.Get(), nullptr);
        ExpectSameFields(*read, *object);
        ASSERT_EQ(read->GetMountsCount(), 2);
        ASSERT_NE(read->GetMountSupport(), nullptr);
        EXPECT_EQ(read->GetMountSupport()->GetID(), parent->GetID());
        // The read parent lists the read object as its first mount, so both ends of the mount link
        // agree.
        EXPECT_EQ(read->GetMountSupport()->GetMount(0), read.Get());
        EXPECT_EQ(read->GetMount(0)->GetID(), first->GetID());
        EXPECT_EQ(read->GetMount(1)->GetID(), second->GetID());
        EXPECT_EQ(read->GetMount(1)->GetMountSupport(), read.Get());

        // The engines are restored apart: they still know the written object
        // only.
        EXPECT_EQ(object->GetCollisionObject()->GetUserData(), object.Get());
        EXPECT_EQ(Game().GetPhysicsEngine()->GetRigidBodies().size(), bodies);
        // kept holds the read object past the block, so its links can be checked once the file is
        // gone.
        kept = read;
    }
    // Only the file held the parent and the children: their links went with
    // them.
    EXPECT_EQ(kept->GetMountSupport(), nullptr);
    EXPECT_EQ(kept->GetMountsCount(), 0);
}

TEST_F(GameObjectStreams, DamagedStreamsFailCleanly)
{
    Object object = new GameObject();
    Object parent = new GameObject();
    Object child = new GameObject();
    parent->Mount(object.Get());
    object->Mount(child.Get());
    object->SetName("body");
    const std::vector<std::uint8_t> bytes = Written(object.Get());
    // Every cut from 0 bytes to one short of the whole must set the fail state; a half-read
    // reference must not pass.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        Core::MemoryFile file(bytes.data(), static_cast<int>(length));
        file.ReadObject();
        EXPECT_TRUE(file.HasFailed()) << length;
    }

    // Hand-made object data after the reference's head.
    const auto head = [](Core::MemoryFile& file, std::uint32_t childCount, float x) {
        // Writes a reference head by hand: a byte 1, the class name, a uint32, five floats (the
        // first is the one the NaN case varies) and then the child count.
        file.WriteByte(1);
        Core::WriteString(file, GameObject::kClassName);
        file.WriteUInt32(1);
        for (float value : {x, 0.0f, 0.0f, 0.0f, 0.0f})
            file.WriteFloat(value);
        file.WriteUInt32(childCount);
    };
    // A reference whose class is Layer, placed where the reader expects a game object.
    const auto layerReference = [](Core::MemoryFile& file) {
        file.WriteByte(1);
        Core::WriteString(file, Kelvane::Layer::kClassName);
        file.WriteUInt32(2);
    };
    // Each case must fail: 0x7FFFFFFF children with no child bytes after them, a layer where a
    // child or the parent is read, and a NaN position.
    const std::vector<std::pair<const char*, std::function<void(Core::MemoryFile&)>>> damaged = {
        {"a child count beyond the bytes left", [&](Core::MemoryFile& file) { head(file, 0x7FFFFFFF, 0.0f); }},
        {"a child that is a layer",
         [&](Core::MemoryFile& file) {
             // A count of 1 means the layer reference is read as a child.
             head(file, 1, 0.0f);
             layerReference(file);
         }},
        {"a parent that is a layer",
         [&](Core::MemoryFile& file) {
             // With no children, the layer reference that follows is read as the parent.
             head(file, 0, 0.0f);
             layerReference(file);
         }},
        {"a position that is not a number",
         [&](Core::MemoryFile& file) { head(file, 0, std::numeric_limits<float>::quiet_NaN()); }},
    };
    for (const auto& [name, write] : damaged) {
        Core::MemoryFile written;
        write(written);
        const auto& buffer = written.GetBuffer();
        Core::MemoryFile file(buffer.GetData(), buffer.GetSize());
        file.ReadObject();
        EXPECT_TRUE(file.HasFailed()) << name;
    }
}

} // namespace
