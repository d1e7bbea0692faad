/*
 * Checks QueryLevelCollision, which picks a contact filter from a table by level index and, where
 * the slot holds one, lets it decide whether two objects touch and change restitution and
 * friction. Ask clears the game's process-wide one-way flag before each query and starts from
 * restitution 0.3 and friction 0.5. Each answer therefore shows only what that one query changed.
 * The tests cover unnamed objects, dispatch to just the filter's own slot with the caller's own
 * arguments, each track's rules as a table of rows, levels with no rule table, and the game's
 * QueryCollision using its current level.
 */
#include "core/SmartPointer.h"
#include "framework/Game.h"
#include "framework/GameObject.h"
#include "game/common/ContactFilters.h"
#include "tests/support/DunehopFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>

namespace {

// The query's result, the two in-out values after the call, and the one-way flag it left set.
struct FilterAnswer
{
    bool result;
    float restitution;
    float friction;
    bool oneWay;
};

FilterAnswer Ask(unsigned levelIndex, Kelvane::GameObject* a, Kelvane::GameObject* b,
           const LevelContactFilters& table = kContactFilters)
{
    // These starting values equal kRowRestitution and kRowFriction, so a row can state an
    // unchanged value with those names.
    float restitution = 0.3f;
    float friction = 0.5f;
    // The flag is static, so it must be cleared first; otherwise a true seen afterwards could come
    // from an earlier query.
    Kelvane::Game::SetOneWayCollision(false);
    const bool result = QueryLevelCollision(levelIndex, a, b, restitution, friction, table);
    return {result, restitution, friction, Kelvane::Game::IsOneWayCollision()};
}

TEST(ContactFilters, UnnamedObjectsGetEveryContactUnchangedAtEveryIndex)
{
    const Core::SmartPointer<Kelvane::GameObject> a = new Kelvane::GameObject();
    const Core::SmartPointer<Kelvane::GameObject> b = new Kelvane::GameObject();
    // Includes the largest unsigned value, for which the query must still answer true and change
    // nothing.
    for (const unsigned index : {0u, 1u, 2u, 5u, 10u, 11u, 12u, 13u, std::numeric_limits<unsigned>::max()}) {
        // A null second object stands for the static geometry, as in TrackRow.
        for (Kelvane::GameObject* other : {static_cast<Kelvane::GameObject*>(nullptr), b.Get()}) {
            const FilterAnswer answer = Ask(index, a.Get(), other);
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
    // Keeps the addresses of the references as well as the count, so the test can check that the
    // filter got the caller's own variables.
    lastCall = {lastCall.calls + 1, a, b, &restitution, &friction};
    // Changes restitution and refuses the contact, so the test can see that both the change and
    // the false answer reach the caller.
    restitution = 0.0f;
    return false;
}

TEST(ContactFilters, AFilterAnswersForItsLevelOnlyWithTheSameArguments)
{
    LevelContactFilters table = {};
    table[5] = RecordingFilter;
    const Core::SmartPointer<Kelvane::GameObject> a = new Kelvane::GameObject();
    const Core::SmartPointer<Kelvane::GameObject> b = new Kelvane::GameObject();
    lastCall = {};
    // Runs through kContactFilterSlots inclusive and skips 5, whose filter would count a call.
    // Every other index has an empty entry, so it must answer true without a call.
    for (unsigned index = 0; index <= kContactFilterSlots; ++index) {
        if (index != 5) {
            EXPECT_TRUE(Ask(index, a.Get(), b.Get(), table).result) << index;
        }
    }
    EXPECT_EQ(lastCall.calls, 0);

    float restitution = 0.3f;
    float friction = 0.5f;
    // Called directly rather than through Ask, so the addresses of these locals can be compared
    // with those the filter received.
    EXPECT_FALSE(QueryLevelCollision(5, a.Get(), b.Get(), restitution, friction, table));
    EXPECT_EQ(lastCall.calls, 1);
    EXPECT_EQ(lastCall.a, a.Get());
    EXPECT_EQ(lastCall.b, b.Get());
    EXPECT_EQ(lastCall.restitution, &restitution);
    EXPECT_EQ(lastCall.friction, &friction);
    EXPECT_EQ(restitution, 0.0f);
}

// A game object of each name a test asks about, made on first use.
class NamedObjects
{
public:
    // The map keeps each object alive for the test's life, so the raw pointers handed out stay
    // valid. Asking for the same name twice gives the same object.
    Kelvane::GameObject* operator()(const std::string& name)
    {
        Core::SmartPointer<Kelvane::GameObject>& object = objects_[name];
        if (!object) {
            object = new Kelvane::GameObject();
            object->SetName(name);
        }
        return object.Get();
    }

private:
    std::map<std::string, Core::SmartPointer<Kelvane::GameObject>> objects_;
};

// "level1" is level index 2.
constexpr unsigned kFirstTrackIndex = 2;
constexpr float kRowRestitution = 0.3f;
constexpr float kRowFriction = 0.5f;

struct TrackRow
{
    unsigned track;
    const char* a;
    const char* b; // null: the static geometry
    FilterAnswer answer;
};

void ExpectAnswers(NamedObjects& named, const TrackRow& row)
{
    // Track numbers map to level indices by adding kFirstTrackIndex - 1: track 1 is index 2 and
    // track 9 is index 10.
    const FilterAnswer answer = Ask(row.track + kFirstTrackIndex - 1, named(row.a), row.b ? named(row.b) : nullptr);
    const std::string label = "level" + std::to_string(row.track) + " " + row.a + "/" + (row.b ? row.b : "none");
    EXPECT_EQ(answer.result, row.answer.result) << label;
    EXPECT_EQ(answer.restitution, row.answer.restitution) << label;
    EXPECT_EQ(answer.friction, row.answer.friction) << label;
    EXPECT_EQ(answer.oneWay, row.answer.oneWay) << label;
}

TEST(ContactFilters, EachTrackAnswersByItsOwnRules)
{
    NamedObjects named;
    constexpr FilterAnswer kDropped = {false, kRowRestitution, kRowFriction, false};
    constexpr FilterAnswer kUntouched = {true, kRowRestitution, kRowFriction, false};
    constexpr FilterAnswer kObstacle = {true, kRowRestitution, kRowFriction, true};
    // Many pairs appear in both orders because the rules depend on order. On track 2, loop1 then
    // elevator is an obstacle with the one-way flag set, while elevator then loop1 is dropped.
    const TrackRow rows[] = {
        {1, "wheelLeft", "checkPoint", kDropped},
        {1, "checkPoint", "wheelLeft", kDropped},
        {1, "endpoint", "body", kUntouched},
        {1, "body", nullptr, {true, kRowRestitution, 1.0f, false}},
        {1, "wheelRight", nullptr, {true, kRowRestitution, 5.0f, false}},
        {1, "ghost", nullptr, kUntouched},
        {2, "wheelRight", "elevator", {true, 0.0f, 5.0f, false}},
        {2, "elevator", "wheelLeft", {true, 0.0f, 5.0f, false}},
        {2, "elevator", "body", {true, kRowRestitution, 5.0f, false}},
        {2, "elevator", "loop1", kDropped},
        {2, "loop1", "elevator", kObstacle},
        {2, "elevator", nullptr, {false, kRowRestitution, kRowFriction, true}},
        {3, "bigball", nullptr, {true, 0.0f, 10.0f, false}},
        {3, "block4", "wheelRight", {true, kRowRestitution, 0.0f, false}},
        {3, "bigball", "body", kDropped},
        {3, "body", "bigball", kObstacle},
        {4, "sprite15", "body", kDropped},
        {4, "endpoint", "body", kUntouched},
        {5, "wheelRight", "sprite12", kObstacle},
        {5, "sprite12", "wheelRight", kDropped},
        {5, "sprite9", nullptr, {true, 0.0f, 5.0f, false}},
        {6, "wheelLeft", "sprite10", {true, 0.0f, 10.0f, false}},
        {6, "sprite10", nullptr, kUntouched},
        {7, "wheelLeft", "loop", {true, 0.0f, 3.0f, false}},
        {7, "loop", "wheelLeft", {true, 0.0f, 3.0f, false}},
        {7, "body", "loop", kUntouched},
        {7, "wheelRight", "checkPoint", kDropped},
        {7, "checkPoint", "wheelRight", kDropped},
        {8, "wheelRight", "endPoint", kObstacle},
        {8, "endPoint", "wheelRight", kDropped},
        {8, "wheelLeft", "endPoint", kDropped},
        {8, "endPoint", "wheelLeft", kDropped},
        {8, "wheelLeft", "elevator1", kUntouched},
        {8, "elevator1", "wheelRight", kUntouched},
        {9, "elevator", "body", {true, kRowRestitution, 10.0f, false}},
        {9, "elevator3", "body", {true, kRowRestitution, 0.0f, false}},
        {9, "elevator8", "body", kUntouched},
        {9, "wheelRight", "elevator15", {true, 0.0f, 20.0f, false}},
        {9, "elevator11", "wheelLeft", kUntouched},
    };
    for (const TrackRow& row : rows)
        ExpectAnswers(named, row);

    // Tracks 7 to 9 must agree on these three contacts.
    for (unsigned track = 7; track <= 9; ++track) {
        ExpectAnswers(named, {track, "body", "wheelLeft", kUntouched});
        ExpectAnswers(named, {track, "body", nullptr, {true, kRowRestitution, 1.0f, false}});
        ExpectAnswers(named, {track, "checkPoint", nullptr, kUntouched});
    }
    // On every track an empty name on either side matches no rule and leaves the contact
    // untouched.
    for (unsigned track = 1; track <= 9; ++track) {
        ExpectAnswers(named, {track, "", nullptr, kUntouched});
        ExpectAnswers(named, {track, "", "body", kUntouched});
        ExpectAnswers(named, {track, "checkPoint", "", kUntouched});
    }
}

TEST(ContactFilters, LevelsWithoutARuleTableLetNamedObjectsThroughUnchanged)
{
    NamedObjects named;
    // None of these indices has a rule table, so even pairs that tracks drop, such as wheelLeft
    // and checkPoint, touch with unchanged values.
    for (const unsigned index : {0u, 1u, 12u}) {
        for (const auto& [a, b] : {std::pair{"wheelLeft", "checkPoint"}, {"body", "endPoint"}}) {
            const FilterAnswer answer = Ask(index, named(a), named(b));
            EXPECT_TRUE(answer.result && !answer.oneWay) << index << ' ' << a;
            EXPECT_EQ(answer.friction, kRowFriction) << index << ' ' << a;
        }
        const FilterAnswer answer = Ask(index, named("body"), nullptr);
        EXPECT_TRUE(answer.result) << index;
        EXPECT_EQ(answer.friction, kRowFriction) << index;
        EXPECT_EQ(answer.restitution, kRowRestitution) << index;
    }
}

using KelTest::DunehopTest;

TEST_F(DunehopTest, TheGameAsksTheFilterOfItsCurrentLevel)
{
    NamedObjects named;
    // Index 9 is track 8, whose rows give wheelRight against endPoint as an obstacle and the
    // reverse order as dropped.
    StartAtLevel(kFirstTrackIndex + 7);
    ASSERT_EQ(Game().GetCurrentLevelIndex(), kFirstTrackIndex + 7);
    float restitution = kRowRestitution;
    float friction = kRowFriction;
    // Cleared again before the second query, because the first one sets the flag.
    Kelvane::Game::SetOneWayCollision(false);
    EXPECT_TRUE(Game().QueryCollision(named("wheelRight"), named("endPoint"), restitution, friction));
    EXPECT_TRUE(Kelvane::Game::IsOneWayCollision());
    Kelvane::Game::SetOneWayCollision(false);
    EXPECT_FALSE(Game().QueryCollision(named("endPoint"), named("wheelRight"), restitution, friction));
    EXPECT_FALSE(Kelvane::Game::IsOneWayCollision());
}

} // namespace
