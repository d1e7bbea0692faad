/*
 * Checks QueryLevelCollision against contact filter tables. A level without a filter must accept
 * the contact and leave restitution, friction and the game's one-way flag as they were. A filter
 * placed in one slot must be the only one consulted, only for that level index, and must receive
 * the caller's own objects and variables. Ask wraps each query with the same starting values, so
 * unchanged outputs can be compared exactly.
 */
#include "core/SmartPointer.h"
#include "framework/Game.h"
#include "framework/GameObject.h"
#include "game/ContactFilters.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct Answer
{
    bool result;
    float restitution;
    float friction;
    bool oneWay;
};

Answer Ask(unsigned levelIndex, Kelvane::GameObject* a, Kelvane::GameObject* b,
           const ContactFilterTable& table = kContactFilters)
{
    // 0.3 and 0.5 are sentinels that a pass-through query must hand back untouched. The one-way
    // flag is cleared first, so the flag read afterwards comes from this query alone.
    float restitution = 0.3f;
    float friction = 0.5f;
    Kelvane::Game::SetOneWayCollision(false);
    const bool result = QueryLevelCollision(levelIndex, a, b, restitution, friction, table);
    return {result, restitution, friction, Kelvane::Game::IsOneWayCollision()};
}

TEST(ContactFilters, LevelsWithoutAFilterLetEveryContactThroughUnchanged)
{
    const Core::SmartPointer<Kelvane::GameObject> a = new Kelvane::GameObject();
    const Core::SmartPointer<Kelvane::GameObject> b = new Kelvane::GameObject();
    // Includes the largest unsigned value, so indices far beyond any table must still pass the
    // contact through unchanged.
    for (const unsigned index : {0u, 1u, 2u, 5u, 10u, 11u, 12u, 13u, std::numeric_limits<unsigned>::max()}) {
        for (Kelvane::GameObject* other : {static_cast<Kelvane::GameObject*>(nullptr), b.Get()}) {
            const Answer answer = Ask(index, a.Get(), other);
            EXPECT_TRUE(answer.result) << index;
            EXPECT_EQ(answer.restitution, 0.3f) << index;
            EXPECT_EQ(answer.friction, 0.5f) << index;
            EXPECT_FALSE(answer.oneWay) << index;
        }
    }
}

struct FilterCall
{
    int calls = 0;
    Kelvane::GameObject* a = nullptr;
    Kelvane::GameObject* b = nullptr;
    float* restitution = nullptr;
    float* friction = nullptr;
};
FilterCall lastCall;

bool RecordingFilter(Kelvane::GameObject* a, Kelvane::GameObject* b, float& restitution, float& friction)
{
    // Stores the addresses of the references, so the test can show the filter got the caller's
    // variables rather than copies. The count grows from whatever the previous call left.
    lastCall = {lastCall.calls + 1, a, b, &restitution, &friction};
    // Writing 0 lets the test see that a filter's change reaches the caller's restitution.
    restitution = 0.0f;
    return false;
}

TEST(ContactFilters, AFilterAnswersForItsLevelOnlyWithTheSameArguments)
{
    ContactFilterTable table = {};
    table[5] = RecordingFilter;
    const Core::SmartPointer<Kelvane::GameObject> a = new Kelvane::GameObject();
    const Core::SmartPointer<Kelvane::GameObject> b = new Kelvane::GameObject();
    // lastCall is shared at namespace scope, so it is reset before this test counts calls.
    lastCall = {};
    // Runs one past the last slot, so an out-of-range index is covered too; only index 5 is
    // skipped, and no call may reach the recording filter.
    for (unsigned index = 0; index <= kContactFilterSlots; ++index) {
        if (index != 5) {
            EXPECT_TRUE(Ask(index, a.Get(), b.Get(), table).result) << index;
        }
    }
    EXPECT_EQ(lastCall.calls, 0);

    float restitution = 0.3f;
    float friction = 0.5f;
    EXPECT_FALSE(QueryLevelCollision(5, a.Get(), b.Get(), restitution, friction, table));
    EXPECT_EQ(lastCall.calls, 1);
    EXPECT_EQ(lastCall.a, a.Get());
    EXPECT_EQ(lastCall.b, b.Get());
    EXPECT_EQ(lastCall.restitution, &restitution);
    EXPECT_EQ(lastCall.friction, &friction);
    EXPECT_EQ(restitution, 0.0f);
}

} // namespace
