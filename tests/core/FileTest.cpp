/*
 * Tests Core::File serialization through MemoryFile: fixed-width little-endian fields,
 * length-prefixed strings and object references. A reference is written as a flag byte, a class
 * name and an id, and a repeated id reads back as the same object. A reader creates objects by
 * registered class name and owns what it created until it is destroyed. It must refuse malformed
 * input by failing the stream, handing out nothing, ignoring later reads and freeing everything it
 * made. Live object counts and TestNode::constructed are compared before and after each case to
 * show that nothing leaks.
 */
#include "core/File.h"
#include "core/MemoryFile.h"
#include "tests/support/HexBytes.h"
#include "tests/support/TestNode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using KelTest::HexBytes;
using KelTest::TestNode;

// Copies the whole buffer from start to size, whatever the read position, so it shows everything
// written so far.
std::vector<std::uint8_t> Contents(const Core::MemoryFile& file)
{
    const Core::ByteBuffer& buffer = file.GetBuffer();
    return {buffer.GetData(), buffer.GetData() + buffer.GetSize()};
}

// A memory file over only the first count bytes, so a test can give the reader a truncated stream,
// such as 40 of the 61 golden bytes.
Core::MemoryFile FileOver(const std::vector<std::uint8_t>& bytes, int count)
{
    return Core::MemoryFile(bytes.data(), count);
}

Core::MemoryFile FileOver(const std::vector<std::uint8_t>& bytes)
{
    return FileOver(bytes, static_cast<int>(bytes.size()));
}

// The head of an object reference: flag, class name and id.
std::vector<std::uint8_t> Reference(const std::string& className, std::uint32_t id)
{
    Core::MemoryFile file;
    // Flag 1 marks a non-null reference; a lone 0 byte is a null reference, as the golden bytes
    // for nullptr show.
    file.WriteByte(1);
    Core::WriteString(file, className);
    file.WriteUInt32(id);
    return Contents(file);
}

// Lets byte sequences be built up piece by piece; head is taken by value and extended.
std::vector<std::uint8_t> operator+(std::vector<std::uint8_t> head, const std::vector<std::uint8_t>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// TestNodes 1..depth, each the child of the one before.
std::vector<std::uint8_t> NestedNodes(int depth)
{
    Core::MemoryFile file;
    // Each header and value is followed directly by the next header, which the reader takes as the
    // node's child reference, so every node nests one level deeper.
    for (int id = 1; id <= depth; ++id) {
        file.WriteByte(1);
        Core::WriteString(file, TestNode::kClassName);
        file.WriteUInt32(static_cast<std::uint32_t>(id));
        file.WriteInt32(id);
    }
    for (int node = 0; node < depth; ++node) {
        file.WriteByte(0); // no child
        file.WriteByte(0); // no parent
    }
    return Contents(file);
}

// The bytes WriteObject gives for the first Object written to a file: flag, length-prefixed class
// name "Object", id 1.
constexpr const char* kPlainObjectBytes = "01 06 00 00 00 4F 62 6A 65 63 74 01 00 00 00";

class FileTest : public ::testing::Test
{
protected:
    // Registration lets ReadObject create TestNodes by class name; the unregistered-class row
    // shows that other names are refused.
    void SetUp() override { KelTest::RegisterStreamClasses(); }
};

TEST_F(FileTest, WritesGoldenBytes)
{
    Core::Object a, b;
    struct Case
    {
        const char* name;
        std::function<void(Core::File&)> write;
        std::string hex;
    };
    // Writing an object a second time repeats only its head with the same id. A plain Object
    // writes no body at all.
    const Case cases[] = {
        {"null reference", [](Core::File& f) { f.WriteObject(nullptr); }, "00"},
        {"empty string", [](Core::File& f) { Core::WriteString(f, ""); }, "00 00 00 00"},
        {"string ab", [](Core::File& f) { Core::WriteString(f, "ab"); }, "02 00 00 00 61 62"},
        {"A, B, A",
         [&](Core::File& f) {
             f.WriteObject(&a);
             f.WriteObject(&b);
             f.WriteObject(&a);
         },
         "01 06 00 00 00 4F 62 6A 65 63 74 01 00 00 00"
         "01 06 00 00 00 4F 62 6A 65 63 74 02 00 00 00"
         "01 06 00 00 00 4F 62 6A 65 63 74 01 00 00 00"},
        {"parent and child", [](Core::File& f) { f.WriteObject(KelTest::MakeParentAndChild().Get()); },
         KelTest::kParentAndChildBytes},
    };
    for (const Case& c : cases) {
        Core::MemoryFile file;
        c.write(file);
        EXPECT_EQ(Contents(file), HexBytes(c.hex)) << c.name;
        EXPECT_FALSE(file.HasFailed()) << c.name;
    }
    // Writing takes no references: a stack Object written three times still has a count of zero.
    EXPECT_EQ(a.GetReferenceCount(), 0);
}

TEST_F(FileTest, FieldsAreFixedWidthLittleEndian)
{
    Core::MemoryFile file;
    file.WriteInt32(-2);
    file.WriteUInt32(0x01020304u);
    file.WriteFloat(1.5f);
    file.WriteByte(0xAB);
    file.WriteBool(true);
    file.WriteBool(false);
    // -2 is written as FE FF FF FF, 1.5f as its IEEE-754 bits with the low byte first, and each
    // bool as one byte.
    ASSERT_EQ(Contents(file), HexBytes("FE FF FF FF  04 03 02 01  00 00 C0 3F  AB 01 00"));

    std::int32_t i = 0;
    std::uint32_t u = 0;
    float f = 0.0f;
    std::uint8_t byte = 0;
    bool yes = false, no = true;
    EXPECT_TRUE(file.ReadInt32(i) && file.ReadUInt32(u) && file.ReadFloat(f) && file.ReadByte(byte) &&
                file.ReadBool(yes) && file.ReadBool(no));
    EXPECT_EQ(i, -2);
    EXPECT_EQ(u, 0x01020304u);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(byte, 0xAB);
    EXPECT_TRUE(yes);
    EXPECT_FALSE(no);
    EXPECT_EQ(file.GetBytesLeft(), 0);
    EXPECT_FALSE(file.HasFailed());
}

TEST_F(FileTest, ReadsSharedObjectsAndCyclesBack)
{
    // Ids 1, 2, 1: the third reference repeats id 1 and must give back the first object, not a new
    // one.
    Core::MemoryFile plain = FileOver(HexBytes(std::string(kPlainObjectBytes) +
                                               "01 06 00 00 00 4F 62 6A 65 63 74 02 00 00 00" + kPlainObjectBytes));
    Core::Object* first = plain.ReadObject();
    Core::Object* second = plain.ReadObject();
    Core::Object* third = plain.ReadObject();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first, third);
    EXPECT_NE(first, second);
    EXPECT_STREQ(second->GetClassName(), "Object");
    EXPECT_FALSE(plain.HasFailed());

    // Allowing the stream's class changes nothing for it.
    for (bool restricted : {false, true}) {
        Core::MemoryFile file = FileOver(HexBytes(KelTest::kParentAndChildBytes));
        // The allow-list holds only TestNode's class, and every object in this stream is a
        // TestNode, so the stream still reads.
        if (restricted)
            file.SetAllowedClasses({TestNode::kClassName});
        TestNode* parent = file.ReadObjectAs<TestNode>();
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(parent->value, 7);
        EXPECT_EQ(parent->parent, nullptr);
        ASSERT_TRUE(parent->child);
        EXPECT_EQ(parent->child->value, 9);
        EXPECT_EQ(parent->child->parent, parent);
        EXPECT_FALSE(parent->child->child);
        EXPECT_EQ(file.GetBytesLeft(), 0);
        EXPECT_FALSE(file.HasFailed());
    }
}

// A memory file read after it was written reads copies with their data, and
// what a file read it writes in full.
TEST_F(FileTest, AFileReadAfterItsWritesReadsCopiesAndWritesWhatItRead)
{
    const Core::SmartPointer<TestNode> original = KelTest::MakeParentAndChild();
    Core::MemoryFile file;
    // The first write carries the full graph; the second repeats only the head with the id already
    // used.
    file.WriteObject(original.Get());
    file.WriteObject(original.Get());
    // The read builds new objects from the bytes instead of returning the written originals.
    TestNode* copy = file.ReadObjectAs<TestNode>();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original.Get());
    EXPECT_EQ(copy->value, 7);
    ASSERT_TRUE(copy->child);
    EXPECT_EQ(copy->child->value, 9);
    EXPECT_EQ(copy->child->parent, copy);
    // The second reference repeats id 1, so it gives back the copy already read.
    EXPECT_EQ(file.ReadObjectAs<TestNode>(), copy);
    EXPECT_EQ(file.GetBytesLeft(), 0);
    EXPECT_FALSE(file.HasFailed());

    // This write is appended after the bytes already read, and reading it builds yet another
    // separate graph.
    file.WriteObject(copy);
    TestNode* again = file.ReadObjectAs<TestNode>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, copy);
    EXPECT_EQ(again->value, 7);
    ASSERT_TRUE(again->child);
    EXPECT_EQ(again->child->value, 9);
    EXPECT_EQ(file.GetBytesLeft(), 0);
    EXPECT_FALSE(file.HasFailed());
}

// A back-reference may create the object it names; that object may then
// count the node that refers to it, as no counted chain leads back.
TEST_F(FileTest, ObjectsMadeThroughABackReferenceMayCountTheirReferrer)
{
    const int live = Core::Object::GetLiveObjectCount();
    {
        // Node 1 (value 7) has as its child node 2 (value 9, no child). Node 2's parent reference
        // creates node 3 (value 5). Node 3's child is a back-reference to node 2, and node 3's
        // parent and node 1's parent are null.
        Core::MemoryFile file = FileOver(Reference(TestNode::kClassName, 1) + HexBytes("07 00 00 00") +
                                         Reference(TestNode::kClassName, 2) + HexBytes("09 00 00 00 00") +
                                         Reference(TestNode::kClassName, 3) + HexBytes("05 00 00 00") +
                                         Reference(TestNode::kClassName, 2) + HexBytes("00 00"));
        TestNode* top = file.ReadObjectAs<TestNode>();
        ASSERT_NE(top, nullptr);
        TestNode* child = top->child.Get();
        ASSERT_NE(child, nullptr);
        ASSERT_NE(child->parent, nullptr);
        EXPECT_EQ(child->parent->value, 5);
        EXPECT_EQ(child->parent->child.Get(), child);
        EXPECT_FALSE(file.HasFailed());
    }
    // Once the file is destroyed, all three nodes are freed.
    EXPECT_EQ(Core::Object::GetLiveObjectCount(), live);
}

TEST_F(FileTest, StringsKeepTargetWhenEmptyAndStopAtZero)
{
    Core::MemoryFile file;
    Core::WriteString(file, "");
    Core::WriteString(file, std::string("a\0b", 3));
    Core::WriteString(file, "ab");
    std::string text = "kept";
    // A zero-length string leaves the target as it was.
    Core::ReadString(file, text);
    EXPECT_EQ(text, "kept");
    Core::ReadString(file, text);
    // Characters after an embedded zero are dropped, but all three bytes are consumed, so the next
    // string still starts in the right place.
    EXPECT_EQ(text, "a");
    Core::ReadString(file, text);
    EXPECT_EQ(text, "ab");
    EXPECT_FALSE(file.HasFailed());
}

TEST_F(FileTest, FileOwnsWhatItCreatedUntilDestroyed)
{
    const int live = Core::Object::GetLiveObjectCount();
    const auto golden = HexBytes(KelTest::kParentAndChildBytes);
    Core::SmartPointer<TestNode> kept;
    {
        Core::MemoryFile file = FileOver(golden);
        kept = file.ReadObjectAs<TestNode>();
        ASSERT_TRUE(kept);
        // Two references to the parent: kept and the file's hold on what it created.
        EXPECT_EQ(kept->GetReferenceCount(), 2);
    }
    // Once the file is destroyed only kept holds the parent, and the child stays alive through the
    // parent's counted child link.
    EXPECT_EQ(kept->GetReferenceCount(), 1);
    EXPECT_EQ(kept->child->parent, kept.Get());
    kept = nullptr;
    EXPECT_EQ(Core::Object::GetLiveObjectCount(), live);

    {
        // With 40 of the 61 bytes, the read fails partway through, after two TestNodes exist; the
        // file holds them until it is destroyed.
        Core::MemoryFile file = FileOver(golden, 40);
        EXPECT_EQ(file.ReadObject(), nullptr);
        EXPECT_TRUE(file.HasFailed());
        EXPECT_EQ(Core::Object::GetLiveObjectCount(), live + 2);
    }
    EXPECT_EQ(Core::Object::GetLiveObjectCount(), live);

    Core::MemoryFile plain = FileOver(HexBytes(std::string("00") + kPlainObjectBytes));
    EXPECT_EQ(plain.ReadObjectAs<TestNode>(), nullptr); // a null reference is no failure
    EXPECT_FALSE(plain.HasFailed());
    // The next reference is a plain Object, which ReadObjectAs<TestNode> refuses, failing the
    // stream.
    EXPECT_EQ(plain.ReadObjectAs<TestNode>(), nullptr);
    EXPECT_TRUE(plain.HasFailed());
}

// Every row is refused: nothing is handed out, the file is failed, later reads
// do nothing, and everything the row created is freed with the file.
TEST_F(FileTest, RefusesHostileInput)
{
    // Reads references until failure or end of input, and reports whether the last read gave a
    // non-null object; every refused row must end with nothing.
    const auto readObjects = [](Core::File& file) {
        Core::Object* last = nullptr;
        do
            last = file.ReadObject();
        while (!file.HasFailed() && file.GetBytesLeft() > 0);
        return last != nullptr;
    };
    struct Row
    {
        std::string name;
        std::vector<std::uint8_t> bytes;
        std::function<bool(Core::File&)> read; // true when something came out
        int constructed = -1;                  // TestNodes made, when it matters
    };
    std::vector<Row> rows;
    const auto golden = HexBytes(KelTest::kParentAndChildBytes);
    // Every proper prefix of the golden bytes, the empty one included, must fail.
    for (std::size_t size = 0; size < golden.size(); ++size)
        rows.push_back({"prefix of " + std::to_string(size), {golden.begin(), golden.begin() + size}, readObjects});
    // A length of FF FF FF FF far exceeds the ten bytes left, so ReadString must fail and leave
    // the target unchanged.
    rows.push_back({"string longer than the file", HexBytes("FF FF FF FF 30 31 32 33 34 35 36 37 38 39"),
                    [](Core::File& file) {
                        std::string text = "kept";
                        Core::ReadString(file, text);
                        return text != "kept";
                    }});
    // A class name 300 bytes long must be refused.
    rows.push_back({"class name of 300 bytes", Reference(std::string(300, 'A'), 1), readObjects});
    // Flag byte 2 is neither a null reference (0) nor a reference (1).
    rows.push_back({"flag byte 2", HexBytes(std::string("02") + (kPlainObjectBytes + 2)), readObjects});
    // Id 1 first names a TestNode and then comes back as an Object; a reused id must keep its
    // class.
    rows.push_back({"known id under another class name",
                    Reference(TestNode::kClassName, 1) + HexBytes("07 00 00 00 00 00") + Reference("Object", 1),
                    readObjects});
    // A counted child that is the node itself or the node it is nested in
    // would keep both alive for ever.
    rows.push_back({"node that is its own counted child",
                    Reference(TestNode::kClassName, 1) + HexBytes("07 00 00 00") + Reference(TestNode::kClassName, 1) +
                        HexBytes("00"),
                    readObjects, 1});
    // Node 1 has as its child node 2, whose own child is a back-reference to node 1, the node it
    // sits inside; both nodes are made before the refusal.
    rows.push_back({"child that counts the node it is nested in",
                    Reference(TestNode::kClassName, 1) + HexBytes("07 00 00 00") + Reference(TestNode::kClassName, 2) +
                        HexBytes("09 00 00 00") + Reference(TestNode::kClassName, 1) + HexBytes("00 00"),
                    readObjects, 2});
    // No class is registered under "Nope".
    rows.push_back({"unregistered class", Reference("Nope", 1) + HexBytes("00 07 00 00 00"), readObjects});
    // TestNode is outside an allow-list that holds only "Object", so no node is made at all.
    rows.push_back({"class outside the allow-list", golden,
                    [&](Core::File& file) {
                        file.SetAllowedClasses({"Object"});
                        return readObjects(file);
                    },
                    0});
    // The input nests 100000 nodes; reading must stop after kMaxObjectDepth nodes have been made.
    rows.push_back({"nesting past the limit", NestedNodes(100000), readObjects, Core::File::kMaxObjectDepth});
    // One million items of 4 bytes need far more than the 100 bytes here.
    rows.push_back({"count larger than what is left", std::vector<std::uint8_t>(100),
                    [](Core::File& file) { return file.CheckCount(1000000, 4); }});

    for (const Row& row : rows) {
        const int live = Core::Object::GetLiveObjectCount();
        const int constructed = TestNode::constructed;
        {
            Core::MemoryFile file = FileOver(row.bytes);
            EXPECT_FALSE(row.read(file)) << row.name;
            EXPECT_TRUE(file.HasFailed()) << row.name;

            // After a refusal the file must ignore further reads: no value is written, no object
            // is given and no bytes are consumed.
            const std::int64_t left = file.GetBytesLeft();
            std::int32_t value = 0x5A5A5A5A;
            EXPECT_FALSE(file.ReadInt32(value)) << row.name;
            EXPECT_EQ(value, 0x5A5A5A5A) << row.name;
            EXPECT_EQ(file.ReadObject(), nullptr) << row.name;
            EXPECT_EQ(file.GetBytesLeft(), left) << row.name;
            if (row.constructed >= 0) {
                EXPECT_EQ(TestNode::constructed - constructed, row.constructed) << row.name;
            }
        }
        // Destroying the file frees everything the row created, bringing the live count back to
        // where it started.
        EXPECT_EQ(Core::Object::GetLiveObjectCount(), live) << row.name;
    }
}

} // namespace
