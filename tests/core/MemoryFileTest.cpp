/*
 * Tests that a memory file copies the bytes it is built from, appends writes after them and reads
 * everything back in order. A read it cannot satisfy in full, or one with a negative count, copies
 * nothing and fails the file, and every later read then copies nothing either.
 */
#include "core/MemoryFile.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

TEST(MemoryFile, CopiesItsBytesAndReadsThemInOrder)
{
    std::array<std::uint8_t, 3> source{1, 2, 3};
    Core::MemoryFile file(source.data(), static_cast<int>(source.size()));
    // Zeroing the source after construction shows the file holds its own copy, since the reads
    // below still see 1, 2 and 3.
    source.fill(0);
    const std::uint8_t more[] = {4, 5};
    file.Write(more, 2);
    EXPECT_EQ(file.GetBuffer().GetSize(), 5);

    std::array<std::uint8_t, 5> target{};
    file.Read(target.data(), 2);
    // Reads of 2 and then 3 bytes move the read position to 5, which is the whole buffer, so no
    // bytes are left.
    file.Read(target.data() + 2, 3);
    EXPECT_EQ(target, (std::array<std::uint8_t, 5>{1, 2, 3, 4, 5}));
    EXPECT_EQ(file.GetBuffer().GetReadPosition(), 5);
    EXPECT_EQ(file.GetBytesLeft(), 0);
    EXPECT_FALSE(file.HasFailed());

    Core::MemoryFile empty;
    EXPECT_EQ(empty.GetBuffer().GetSize(), 0);
    EXPECT_EQ(empty.GetBytesLeft(), 0);
    EXPECT_FALSE(empty.HasFailed());
}

// A short message from a peer: the read takes nothing and fails the file.
TEST(MemoryFile, ReadsNothingItCannotReadInFull)
{
    const std::uint8_t five[] = {1, 2, 3, 4, 5};
    struct Case
    {
        const char* name;
        int count;
    };
    for (const Case c : {Case{"8 bytes with 5 left", 8}, Case{"negative count", -1}}) {
        Core::MemoryFile file(five, 5);
        std::array<std::uint8_t, 8> target;
        target.fill(0xEE);
        file.Read(target.data(), c.count);
        EXPECT_TRUE(file.HasFailed()) << c.name;
        EXPECT_EQ(target, (std::array<std::uint8_t, 8>{0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE})) << c.name;
        EXPECT_EQ(file.GetBytesLeft(), 5) << c.name;
        // Failed for good: even what is there is no longer read.
        file.Read(target.data(), 1);
        EXPECT_EQ(target[0], 0xEE) << c.name;
    }

    // A negative size at construction fails the file and stores no bytes.
    Core::MemoryFile negative(five, -1);
    EXPECT_TRUE(negative.HasFailed());
    EXPECT_EQ(negative.GetBuffer().GetSize(), 0);
}

} // namespace
