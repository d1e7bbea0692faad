/*
 * Tests track ten's contact filter. For a pair of named objects, or one object against the static
 * geometry, the filter decides whether they collide. It may also change the restitution and
 * friction the caller preset and set the game's one-way flag. One table of answers is run twice:
 * on the filter called directly, and on the game's QueryCollision while the track runs. The
 * generated rule table is also checked for its counts, repeats and names.
 */
#include "core/SmartPointer.h"
#include "framework/Game.h"
#include "framework/GameObject.h"
#include "game/common/DunehopClass.h"
#include "game/data/generated/ContactFilterTable.h"
#include "tests/game/data/ContactFilterTableChecks.h"
#include "tests/support/DunehopFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using KelTest::DunehopTest;

// "level10"
constexpr unsigned kTrackIndex = 11;
constexpr float kRestitution = 0.3f;
constexpr float kFriction = 0.5f;

// A query's whole outcome is compared, so a changed preset or a stray one-way flag fails as surely
// as a wrong result.
struct Answer
{
    bool result;
    float restitution;
    float friction;
    bool oneWay;

    bool operator==(const Answer&) const = default;
};

// Dropped and untouched both keep the presets and differ only in the result. An obstacle also sets
// the one-way flag.
constexpr Answer kDropped = {false, kRestitution, kFriction, false};
constexpr Answer kUntouched = {true, kRestitution, kFriction, false};
constexpr Answer kObstacle = {true, kRestitution, kFriction, true};

struct Row
{
    std::string a;
    std::string b; // empty: the static geometry
    Answer answer;
};

const char* const kPads[] = {"speedUpLeft1",  "speedUpRight1", "speedUpRight2",
                             "speedUpRight3", "speedUpRight4", "speedUpRight5"};

// The answers of the track's filter, each pair of two moving objects asked in
// both orders where the answer does not depend on the order.
std::vector<Row> Rows()
{
    // ghost and endpoint are not among the table's names, so they pass untouched, since names
    // match case for case. The body against endPoint is dropped, but endPoint asked first against
    // the body is a one-way obstacle, so these rows come in one order only.
    std::vector<Row> rows = {
        {"body", "", kUntouched},
        {"ball", "", {true, 0.0f, 10.0f, false}},
        {"wheelLeft", "", {true, kRestitution, 5.0f, false}},
        {"wheelRight", "", {true, kRestitution, 5.0f, false}},
        {"ghost", "body", kUntouched},
        {"body", "wheelLeft", kUntouched},
        {"ball", "elevator", kUntouched},
        {"endpoint", "body", kUntouched},
        {"body", "endPoint", kDropped},
        {"endPoint", "body", kObstacle},
    };
    const auto bothOrders = [&rows](const std::string& a, const std::string& b, Answer answer) {
        rows.push_back({a, b, answer});
        rows.push_back({b, a, answer});
    };
    for (const char* wheel : {"wheelLeft", "wheelRight"}) {
        bothOrders("ball", wheel, {true, 0.0f, 10.0f, false});
        bothOrders("elevator2", wheel, {true, 0.0f, 5.0f, false});
        bothOrders("endPoint", wheel, kDropped);
        for (const char* pad : kPads)
            bothOrders(pad, wheel, kDropped);
    }
    bothOrders("ball", "body", {true, 0.0f, kFriction, false});
    bothOrders("elevator", "wheelRight", {true, 0.0f, 10.0f, false});
    bothOrders("elevator", "wheelLeft", {true, 0.0f, 5.0f, false});
    for (const char* part : {"body", "wheelLeft", "wheelRight"})
        bothOrders("checkPoint", part, kDropped);
    bothOrders("ball", "endPoint", kDropped);
    // The pads behave like endPoint: one-way in one order and dropped in the other.
    for (const char* pad : kPads) {
        rows.push_back({"body", pad, kDropped});
        rows.push_back({pad, "body", kObstacle});
    }
    return rows;
}

using Query = std::function<bool(Kelvane::GameObject* a, Kelvane::GameObject* b, float& restitution,
                                 float& friction)>;

// Each row asked with the caller's presets and the flag cleared, as the game
// asks, of objects named as in the row.
void ExpectRows(const Query& query)
{
    std::map<std::string, Core::SmartPointer<Kelvane::GameObject>> objects;
    // Each name gets one object, held in the map, so a name used in several rows is the same
    // object. The empty name becomes a null pointer for the static geometry.
    const auto named = [&objects](const std::string& name) -> Kelvane::GameObject* {
        if (name.empty())
            return nullptr;
        Core::SmartPointer<Kelvane::GameObject>& object = objects[name];
        if (!object) {
            object = new Kelvane::GameObject();
            object->SetName(name);
        }
        return object.Get();
    };
    for (const Row& row : Rows()) {
        float restitution = kRestitution;
        float friction = kFriction;
        // The one-way flag is static on Game and stays set after a query, so it is cleared before
        // each one.
        Kelvane::Game::SetOneWayCollision(false);
        const bool result = query(named(row.a), named(row.b), restitution, friction);
        const Answer answer = {result, restitution, friction, Kelvane::Game::IsOneWayCollision()};
        EXPECT_EQ(answer, row.answer) << row.a << '/' << (row.b.empty() ? "none" : row.b) << ": " << answer.result
                                      << ' ' << answer.restitution << ' ' << answer.friction << ' '
                                      << answer.oneWay;
    }
}

TEST(ContactFilterLevel10, AnswersEveryPairByTheTracksRules)
{
    ExpectRows(&DunehopClass::QueryCollisionLevel10);
}

TEST(ContactFilterLevel10, ListsTheCarTheBallTheElevatorsAndTheTriggers)
{
    const KelTest::ContactRuleCounts counts = KelTest::CountContactRules(kContactFilterLevel10);
    EXPECT_EQ(counts.staticEntries, 4u);
    EXPECT_EQ(counts.friction, 6u);
    EXPECT_EQ(counts.restitution, 7u);
    EXPECT_EQ(counts.noContact, 18u);
    EXPECT_EQ(counts.oneWay, 7u);
    EXPECT_EQ(KelTest::RepeatedContactRules(kContactFilterLevel10), std::vector<std::string>());

    // These fourteen names are the ones the rows treat as known, and ghost and endpoint are not
    // among them.
    const std::set<std::string_view> names = {
        "ball",         "body",          "wheelLeft",     "wheelRight",    "elevator",      "elevator2",
        "checkPoint",   "endPoint",      "speedUpLeft1",  "speedUpRight1", "speedUpRight2", "speedUpRight3",
        "speedUpRight4", "speedUpRight5"};
    EXPECT_EQ(KelTest::ContactFilterNames(kContactFilterLevel10), names);
}

TEST_F(DunehopTest, TheGameAsksTrackTensFilterWhileItRuns)
{
    StartAtLevel(kTrackIndex);
    ASSERT_EQ(Game().GetCurrentLevelIndex(), kTrackIndex);
    // The same rows, now routed through the running game's QueryCollision, must give identical
    // answers.
    ExpectRows([this](Kelvane::GameObject* a, Kelvane::GameObject* b, float& restitution, float& friction) {
        return Game().QueryCollision(a, b, restitution, friction);
    });
}

} // namespace
