/*
 * Tests writing and reading node trees through MemoryFile. The writer stores each object with its
 * class name and an id; a separate file over the same bytes rebuilds the objects. A tree read back
 * keeps its names, flags, matrices, child order and parent links. The cases also cover a node
 * written alone, reading into a group that already has children, subclasses coming back as plain
 * nodes, and damaged or self-containing group records that must set the file's failure flag. SetUp
 * registers the engine classes before each test, because reading turns class names into new
 * objects.
 */
#include "core/MemoryFile.h"
#include "engine/Camera.h"
#include "engine/Circle.h"
#include "engine/Group.h"
#include "engine/Lines.h"
#include "engine/Node.h"
#include "engine/RegisterClasses.h"
#include "engine/TransformationGroup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <typeinfo>
#include <vector>

namespace {

using Core::SmartPointer;
using Engine::Group;
using Engine::Node;
using Engine::TransformationGroup;

class NodeStream : public ::testing::Test
{
protected:
    // Runs before each test: without the registered classes, ReadObject could not build an object
    // from a stored class name.
    void SetUp() override { Engine::RegisterClasses(); }
};

// A file holding what another file wrote: a file that wrote an object
// answers its own id with that very object.
std::unique_ptr<Core::MemoryFile> Reopened(const Core::MemoryFile& written)
{
    const Core::ByteBuffer& buffer = written.GetBuffer();
    // The new file reads the writer's bytes on its own, so every object it answers is built fresh
    // rather than found in the writer's id table.
    return std::make_unique<Core::MemoryFile>(buffer.GetData(), buffer.GetSize());
}

void ExpectSameMatrixBits(const Math::Matrix4x4& actual, const Math::Matrix4x4& expected)
{
    EXPECT_EQ(std::memcmp(actual.m, expected.m, sizeof actual.m), 0);
}

TEST_F(NodeStream, TreeComesBackWithNamesFlagsMatricesOrderAndParents)
{
    SmartPointer<Group> root(new Group());
    root->SetName("root");
    SmartPointer<TransformationGroup> middle(new TransformationGroup());
    middle->SetName("middle");
    middle->SetTransformation(Math::Matrix4x4::Translation(1.0f, 2.0f, 3.0f));
    SmartPointer<Node> first(new Node());
    first->SetName("first");
    // Every flag on first is set away from its default while second keeps all defaults, so each
    // flag is checked in both states.
    first->SetVisible(false, false);
    first->SetHUDObject(true);
    first->SetDrawBoundingVolume(true, false);
    first->SetUpdateBoundingVolume(false);
    SmartPointer<Node> second(new Node());
    second->SetName("second");
    root->Attach(middle.Get());
    middle->Attach(first);
    middle->Attach(second);
    // Fills the stored world matrices, which are compared after the read without any update on the
    // read tree.
    root->Update(0.0f);

    Core::MemoryFile written;
    written.WriteObject(root.Get());
    const std::unique_ptr<Core::MemoryFile> file = Reopened(written);
    SmartPointer<Group> read(file->ReadObjectAs<Group>());
    ASSERT_FALSE(file->HasFailed());
    // Zero bytes left shows the read consumed exactly the record that was written, no more and no
    // less.
    EXPECT_EQ(file->GetBytesLeft(), 0);
    ASSERT_NE(read.Get(), nullptr);
    EXPECT_EQ(read->GetName(), "root");
    EXPECT_EQ(read->GetParent(), nullptr);
    ASSERT_EQ(read->GetChildren().size(), 1u);

    auto* readMiddle = dynamic_cast<TransformationGroup*>(read->GetChildren()[0].Get());
    ASSERT_NE(readMiddle, nullptr);
    EXPECT_EQ(readMiddle->GetName(), "middle");
    EXPECT_EQ(readMiddle->GetParent(), read.Get());
    ExpectSameMatrixBits(*readMiddle->GetTransformation(), *middle->GetTransformation());
    // The stored world matrix matches with no update after the read, so it travels in the stream
    // rather than being recomputed.
    ExpectSameMatrixBits(readMiddle->GetStoredWorldMatrix(), middle->GetStoredWorldMatrix());
    ASSERT_EQ(readMiddle->GetChildren().size(), 2u);

    const Node* readFirst = readMiddle->GetChildren()[0].Get();
    const Node* readSecond = readMiddle->GetChildren()[1].Get();
    // A plain Node comes back under its own registered class name.
    EXPECT_STREQ(readFirst->GetClassName(), "Engine::Node");
    EXPECT_EQ(readFirst->GetName(), "first");
    EXPECT_EQ(readSecond->GetName(), "second");
    EXPECT_EQ(readFirst->GetParent(), readMiddle);
    EXPECT_EQ(readSecond->GetParent(), readMiddle);
    EXPECT_FALSE(readFirst->GetVisible());
    EXPECT_TRUE(readFirst->IsHUDObject());
    EXPECT_TRUE(readFirst->GetDrawBoundingVolume());
    EXPECT_FALSE(readFirst->GetUpdateBoundingVolume());
    EXPECT_TRUE(readSecond->GetVisible());
    EXPECT_FALSE(readSecond->IsHUDObject());
    EXPECT_FALSE(readSecond->GetDrawBoundingVolume());
    EXPECT_TRUE(readSecond->GetUpdateBoundingVolume());
    ExpectSameMatrixBits(readFirst->GetStoredWorldMatrix(), first->GetStoredWorldMatrix());
}

TEST_F(NodeStream, NodeReadWithoutItsGroupHasNoParentOnceTheFileIsGone)
{
    // A child written on its own carries its parent group in the stream; the
    // group read with it lives only as long as the file.
    SmartPointer<TransformationGroup> group(new TransformationGroup());
    group->SetTransformation(Math::Matrix4x4::Translation(1.0f, 2.0f, 3.0f));
    SmartPointer<Node> child(new Node());
    group->Attach(child);
    Core::MemoryFile written;
    written.WriteObject(child.Get());

    std::unique_ptr<Core::MemoryFile> file = Reopened(written);
    SmartPointer<Node> read(file->ReadObjectAs<Node>());
    ASSERT_FALSE(file->HasFailed());
    ASSERT_NE(read.Get(), nullptr);
    // Dropping the file releases the group that was read along with the child; after that the
    // child no longer names a parent.
    file.reset();
    EXPECT_EQ(read->GetParent(), nullptr);
    read->Update(0.0f);
    // With no parent, the update takes the world frame, so the translation of the written group is
    // lost.
    ExpectSameMatrixBits(read->GetStoredWorldMatrix(), Math::Matrix4x4());
}

TEST_F(NodeStream, ReadingIntoAGroupAppends)
{
    SmartPointer<Group> source(new Group());
    source->Attach(new Node());
    Core::MemoryFile written;
    // Write stores the group's own record without the object header, and Read below takes exactly
    // that form.
    source->Write(written);

    SmartPointer<Group> target(new Group());
    SmartPointer<Node> kept(new Node());
    target->Attach(kept);
    const std::unique_ptr<Core::MemoryFile> file = Reopened(written);
    target->Read(*file);
    ASSERT_FALSE(file->HasFailed());
    ASSERT_EQ(target->GetChildren().size(), 2u);
    // The child read from the stream comes after the kept one, so Read appends to the children and
    // does not replace them.
    EXPECT_EQ(target->GetChildren()[0].Get(), kept.Get());
}

TEST_F(NodeStream, CameraLinesAndCircleReadBackAsPlainNodes)
{
    SmartPointer<Engine::Camera> camera(new Engine::Camera(45.0f, 0.1f, 100.0f));
    SmartPointer<Engine::Lines> lines(new Engine::Lines());
    lines->AddLine({0, 0, 0}, {1, 1, 0}, 0);
    SmartPointer<Engine::Circle> circle(new Engine::Circle(2.0f, 5));
    // Each node is written to and read from its own pair of files, so ids cannot carry over from
    // one case to the next.
    for (Node* node : std::vector<Node*>{camera.Get(), lines.Get(), circle.Get()}) {
        node->SetName("named");
        Core::MemoryFile written;
        written.WriteObject(node);
        const std::unique_ptr<Core::MemoryFile> file = Reopened(written);
        SmartPointer<Core::Object> read(file->ReadObject());
        ASSERT_FALSE(file->HasFailed());
        ASSERT_NE(read.Get(), nullptr);
        EXPECT_STREQ(read->GetClassName(), "Engine::Node");
        const Core::Object& readObject = *read;
        EXPECT_EQ(typeid(readObject), typeid(Node));
        EXPECT_EQ(static_cast<Node*>(read.Get())->GetName(), "named");
        // Nothing is left after the plain Node is read, so the stream holds no data specific to
        // Camera, Lines or Circle.
        EXPECT_EQ(file->GetBytesLeft(), 0);
    }
}

// Bytes of a group record up to its child count, for a parentless group
// named "g".
std::vector<std::uint8_t> GroupHeader()
{
    Core::MemoryFile file;
    SmartPointer<Group> group(new Group());
    group->SetName("g");
    group->Write(file);
    const Core::ByteBuffer& buffer = file.GetBuffer();
    // The empty group ends with its child count.
    return {buffer.GetData(), buffer.GetData() + buffer.GetSize() - 4};
}

TEST_F(NodeStream, DamagedGroupRecordsFailTheRead)
{
    const std::vector<std::uint8_t> header = GroupHeader();
    // Appends the count 0x7FFFFFFF in little-endian order.
    std::vector<std::uint8_t> hugeCount = header;
    for (std::uint8_t byte : {0xFF, 0xFF, 0xFF, 0x7F})
        hugeCount.push_back(byte);
    std::vector<std::uint8_t> nullChild = header;
    // One child, stored as a null reference.
    for (std::uint8_t byte : {1, 0, 0, 0, 0})
        nullChild.push_back(byte);
    // Cuts into the header itself, so the record ends in the middle of a field before the count is
    // reached.
    std::vector<std::uint8_t> truncated(header.begin(), header.end() - 3);

    for (std::vector<std::uint8_t>* bytes : {&hugeCount, &nullChild, &truncated}) {
        Core::MemoryFile file(bytes->data(), static_cast<int>(bytes->size()));
        // A fresh group for each case, so the empty check sees only what this read added.
        SmartPointer<Group> group(new Group());
        group->Read(file);
        EXPECT_TRUE(file.HasFailed());
        EXPECT_TRUE(group->GetChildren().empty());
        // Nothing was sized from the count.
        if (bytes == &hugeCount) {
            // A capacity of 0 shows the read did not reserve space from the stored count before
            // the children failed to arrive.
            EXPECT_EQ(group->GetChildren().capacity(), 0u);
        }
    }
}

TEST_F(NodeStream, GroupThatHoldsItselfIsRefused)
{
    // A group whose child reference names the group being read (id 1): the
    // tree would be a cycle.
    SmartPointer<Group> group(new Group());
    Core::MemoryFile written;
    written.WriteObject(group.Get());
    // WriteObject gives the group the first id, 1; the final 4 bytes are the empty group's child
    // count, and they are dropped here so a new count can be appended.
    std::vector<std::uint8_t> bytes(written.GetBuffer().GetData(),
                                    written.GetBuffer().GetData() + written.GetBuffer().GetSize() - 4);
    // Count 1, then a reference: flag, class name length and name, id 1.
    for (std::uint8_t byte : {1, 0, 0, 0, 1, 13, 0, 0, 0})
        bytes.push_back(byte);
    // Its 13 bytes match the length byte written just above.
    const char* name = "Engine::Group";
    bytes.insert(bytes.end(), name, name + std::strlen(name));
    for (std::uint8_t byte : {1, 0, 0, 0})
        bytes.push_back(byte);

    Core::MemoryFile file(bytes.data(), static_cast<int>(bytes.size()));
    SmartPointer<Group> read(file.ReadObjectAs<Group>());
    // Only the failure flag is checked; what the read returns is not.
    EXPECT_TRUE(file.HasFailed());
}

} // namespace
