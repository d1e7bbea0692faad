#include "core/InlineList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Core::InlineList;

template <typename T, std::size_t N>
std::vector<T> Entries(const InlineList<T, N>& list)
{
    return {list.begin(), list.end()};
}

// Grows and shrinks across the inline capacity: the entries kept keep their
// values wherever they are held, and new ones take the given value.
TEST(InlineListTest, KeepsEntriesAcrossTheInlineCapacity)
{
    InlineList<std::int32_t, 3> list(2, 7);
    list[0] = 1;
    const struct
    {
        std::size_t size;
        std::vector<std::int32_t> expected;
    } steps[] = {
        {3, {1, 7, 9}},             // fills the inline entries
        {5, {1, 7, 9, 9, 9}},       // moves to the heap
        {9, {1, 7, 9, 9, 9, 9, 9, 9, 9}}, // grows on the heap
        {2, {1, 7}},                // shrinks
        {4, {1, 7, 9, 9}},          // grows again, the dropped entries not revived
        {0, {}},
    };
    for (const auto& step : steps) {
        list.resize(step.size, 9);
        ASSERT_EQ(list.size(), step.size);
        EXPECT_EQ(Entries(list), step.expected) << step.size;
    }
    EXPECT_TRUE(list.empty());
}

// Appending crosses into the heap as resizing does, also with a value taken
// from the list itself; back follows the entries wherever they are held.
TEST(InlineListTest, AppendsAndClearsAcrossTheInlineCapacity)
{
    InlineList<std::int32_t, 2> list;
    for (std::int32_t value = 1; value <= 4; ++value) {
        list.push_back(value);
        EXPECT_EQ(list.back(), value);
    }
    list.push_back(list[0]);
    EXPECT_EQ(Entries(list), (std::vector<std::int32_t>{1, 2, 3, 4, 1}));
    list.clear();
    EXPECT_TRUE(list.empty());
    list.push_back(5);
    EXPECT_EQ(Entries(list), std::vector<std::int32_t>{5});
}

// Lengths on both sides of the inline capacity, copied, assigned and moved in
// every order: each list holds its own entries.
TEST(InlineListTest, CopiesAndMovesHoldTheirOwnEntries)
{
    using List = InlineList<float, 3>;
    const std::vector<std::vector<float>> lengths{{}, {1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11, 12, 13, 14}};
    for (const auto& from : lengths) {
        const List source(from);
        const List copy(source);
        EXPECT_EQ(Entries(copy), from);
        for (const auto& to : lengths) {
            List target(to);
            target = copy;
            EXPECT_EQ(Entries(target), from) << to.size() << " <- " << from.size();
            if (!target.empty()) {
                target[0] = -1.0f;
                EXPECT_EQ(Entries(copy), from) << "the copy shares no storage";
            }
            List moved(to);
            List taken(std::move(moved));
            EXPECT_EQ(Entries(taken), to);
            taken = List(from);
            EXPECT_EQ(Entries(taken), from) << to.size() << " <- moved " << from.size();
        }
    }
}

} // namespace
