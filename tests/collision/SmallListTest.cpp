#include "collision/SmallList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Collision2D::SmallList;

// Grows and shrinks across the inline capacity: the entries kept keep their
// values wherever they are held, and new ones take the given value.
TEST(SmallListTest, KeepsEntriesAcrossTheInlineCapacity)
{
    SmallList<std::int32_t, 3> list(2, 7);
    list[0] = 1;
    const struct
    {
        std::size_t size;
        std::vector<std::int32_t> expected;
    } steps[] = {
        {3, {1, 7, 9}},          // fills the inline entries
        {5, {1, 7, 9, 9, 9}},    // moves to the heap
        {6, {1, 7, 9, 9, 9, 9}}, // grows on the heap
        {2, {1, 7}},             // back inside
        {4, {1, 7, 9, 9}},       // out again, the dropped entries not revived
        {0, {}},
    };
    for (const auto& step : steps) {
        list.resize(step.size, 9);
        ASSERT_EQ(list.size(), step.size);
        EXPECT_EQ(std::vector<std::int32_t>(list.begin(), list.end()), step.expected) << step.size;
    }
    EXPECT_TRUE(list.empty());
}

// Appending crosses into the heap as resizing does; back follows the entries
// wherever they are held, and clearing returns the list inside.
TEST(SmallListTest, AppendsAndClearsAcrossTheInlineCapacity)
{
    SmallList<std::int32_t, 2> list;
    for (std::int32_t value = 1; value <= 4; ++value) {
        list.push_back(value);
        EXPECT_EQ(list.back(), value);
    }
    EXPECT_EQ(std::vector<std::int32_t>(list.begin(), list.end()), (std::vector<std::int32_t>{1, 2, 3, 4}));
    list.clear();
    EXPECT_TRUE(list.empty());
    list.push_back(5);
    EXPECT_EQ(std::vector<std::int32_t>(list.begin(), list.end()), std::vector<std::int32_t>{5});
}

TEST(SmallListTest, CopiesHoldTheirOwnEntries)
{
    for (const std::size_t size : {std::size_t{2}, std::size_t{5}}) {
        SmallList<std::int32_t, 3> list(size, 4);
        SmallList<std::int32_t, 3> copy = list;
        list[1] = 8;
        EXPECT_EQ(copy[1], 4) << size;
        EXPECT_EQ(copy.size(), size);
    }
}

} // namespace
