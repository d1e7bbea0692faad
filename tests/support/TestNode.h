#pragma once

#include "core/File.h"
#include "core/SmartPointer.h"

#include <cstdint>

namespace KelTest {

// Object-stream test class: a value, a counted child and an uncounted parent,
// so one small graph has nesting, a cycle and null references.
class TestNode : public Core::Object
{
    KEL_CLASS(TestNode, "TestNode")

    TestNode() { ++constructed; }
    TestNode(const TestNode& other)
        : Core::Object(other)
        , value(other.value)
        , child(other.child)
        , parent(other.parent)
    {
        ++constructed;
    }

    void Write(Core::File& file) override
    {
        file.WriteInt32(value);
        file.WriteObject(child.Get());
        file.WriteObject(parent);
    }
    void Read(Core::File& file) override
    {
        file.ReadInt32(value);
        child = file.ReadObjectAs<TestNode>();
        parent = file.ReadBackReferenceAs<TestNode>();
    }

    // Constructions so far, to show which reads create nothing.
    static inline int constructed = 0;

    std::int32_t value = 0;
    Core::SmartPointer<TestNode> child;
    TestNode* parent = nullptr;
};

// The classes object-stream tests read: "Object" and "TestNode".
inline void RegisterStreamClasses()
{
    Core::RegisterClasses();
    TestNode::Register();
}

// Parent P (7) whose child C (9) refers back to it; the caller holds P.
inline Core::SmartPointer<TestNode> MakeParentAndChild()
{
    Core::SmartPointer<TestNode> parent(new TestNode());
    parent->value = 7;
    parent->child = new TestNode();
    parent->child->value = 9;
    parent->child->parent = parent.Get();
    return parent;
}

// MakeParentAndChild written from P into a new file.
inline constexpr const char* kParentAndChildBytes =
    "01 08 00 00 00 54 65 73 74 4E 6F 64 65 01 00 00 00 07 00 00 00"  // P
    "01 08 00 00 00 54 65 73 74 4E 6F 64 65 02 00 00 00 09 00 00 00"  // C
    "00"                                                              // C's child
    "01 08 00 00 00 54 65 73 74 4E 6F 64 65 01 00 00 00"              // C's parent: P
    "00";                                                             // P's parent

} // namespace KelTest
