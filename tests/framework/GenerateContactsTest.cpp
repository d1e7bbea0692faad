// The game's contact callback over collision results written by the test:
// which contacts reach the physics engine, between which bodies, with which
// reference points and coefficients, and what QueryCollision is asked.
#include "collision/CollisionResults.h"
#include "collision/DynamicObject.h"
#include "framework/Game.h"
#include "framework/GameObject.h"
#include "framework/Layer.h"
#include "physics/Contact.h"
#include "physics/PhysicsEngine.h"
#include "physics/RigidBody.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Kelvane::GameObject;

// Two body objects, A at (1,2) and B at (10,20), in one layer, plus a rigid body with no owner;
// each test writes collision results by hand and runs the game's contact callback over them.
class Contacts : public KelTest::GameTest
{
protected:
    void SetUp() override
    {
        KelTest::GameTest::SetUp();
        // Created first, since MakeBodyObject takes its collision id.
        layer_ = new Kelvane::Layer(0.0f);
        a_ = MakeBodyObject("A", {1.0f, 2.0f});
        b_ = MakeBodyObject("B", {10.0f, 20.0f});
        // A body whose data pointers are all null; with results cleared, the last test expects it
        // to add no contact and raise no question.
        Physics()->AddRigidBody(new Physics2D::RigidBody(Physics2D::MassProperties(1.0f, 1.0f, {}),
                                                          Physics2D::RigidBody::kEuler, nullptr, nullptr, nullptr));
    }

    Physics2D::PhysicsEngine* Physics() { return Game().GetPhysicsEngine(); }

    Core::SmartPointer<GameObject> MakeBodyObject(const std::string& name, const Math::Vector2D& position)
    {
        Core::SmartPointer<GameObject> object = new GameObject();
        object->SetName(name);
        object->SetPosition(position);
        EXPECT_TRUE(object->AddCollision(new Collision2D::DynamicObject(), layer_->GetCollisionId()));
        EXPECT_TRUE(object->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, {}),
                                                  Physics2D::RigidBody::kEuler));
        return object;
    }

    static Collision2D::CollisionResults& Results(GameObject& object)
    {
        return *object.GetCollisionResults().GetResults();
    }

    // Fills points contact points at (k,0), each with normal (0,1) and one shared penetration.
    static void FillPoints(Collision2D::ContactRecord& record, int points, float penetration)
    {
        record.numberOfIntersectedPoints = points;
        record.penetrationDistance = penetration;
        for (int k = 0; k < points; ++k) {
            record.contactPoint[k] = {static_cast<float>(k), 0.0f};
            record.normal[k] = {0.0f, 1.0f};
        }
    }
    // A geometry entry of object about other, with one segment result of
    // points points.
    static void AddPair(GameObject& object, GameObject& other, const Math::Vector2D& contactPosition, int points)
    {
        Collision2D::CollisionResults& results = Results(object);
        // Writes into the current entry and then advances, so repeated calls add entries in call
        // order.
        Collision2D::DGEO_C& entry = results.geometries.Current();
        entry.id = static_cast<std::int32_t>(other.GetCollisionId());
        entry.contactPosition = contactPosition;
        // Makes one line-segment slot only when none exists, and otherwise reuses it.
        if (entry.lineSegments.empty())
            entry.lineSegments.resize(1);
        FillPoints(entry.lineSegments[0], points, 0.5f);
        // A zero-point entry has no segments: it adds no contact of its own but can still give the
        // other side's reference point.
        entry.currentLineSegmentsNumber = points > 0 ? 1 : 0;
        entry.currentCirclesNumber = 0;
        results.AdvanceGeometries();
    }
    static void AddStaticSegment(GameObject& object, const Math::Vector2D& contactPosition, int points)
    {
        // A result against static geometry, with no other object involved.
        Collision2D::CollisionResults& results = Results(object);
        Collision2D::LNS_C& record = results.lineSegments.Current();
        record.contactPosition = contactPosition;
        FillPoints(record, points, 0.25f);
        results.AdvanceLineSegments();
    }

    // "body1-body2 ref1 ref2 restitution friction pair" per new contact.
    std::vector<std::string> Generate(std::size_t before)
    {
        // Runs the callback once; only contacts from index before onward are described. Bodies not
        // in the map, like the ownerless one, print as an empty name, since operator[] inserts an
        // empty string.
        KelTest::TestGame::GenerateContacts(Physics(), &Game());
        // Bodies are looked up by the objects' physics ids at each call, and the engine's static
        // body is named "static".
        std::map<const Physics2D::RigidBody*, std::string> names = {
            {Physics()->GetRigidBody(static_cast<std::int32_t>(a_->GetPhysicsId())), "A"},
            {Physics()->GetRigidBody(static_cast<std::int32_t>(b_->GetPhysicsId())), "B"},
            {Physics2D::PhysicsEngine::GetStaticBody(), "static"}};
        std::vector<std::string> contacts;
        const auto& all = Physics()->GetContacts();
        // Contacts accumulate in the engine across calls, so earlier ones are skipped by index.
        for (std::size_t i = before; i < all.size(); ++i) {
            const Physics2D::Contact& c = *all[i];
            std::ostringstream out;
            out << names[c.GetBody1()] << '-' << names[c.GetBody2()] << " (" << c.GetReferencePosition1().x << ','
                << c.GetReferencePosition1().y << ") (" << c.GetReferencePosition2().x << ','
                << c.GetReferencePosition2().y << ") " << c.GetRestitution() << ' ' << c.GetFriction() << ' '
                << (c.GetPairFlag() ? "pair" : "static");
            contacts.push_back(out.str());
        }
        return contacts;
    }

    Core::SmartPointer<Kelvane::Layer> layer_;
    Core::SmartPointer<GameObject> a_;
    Core::SmartPointer<GameObject> b_;
};

// One scenario: results written for A and B, an optional query answer, and the expected contacts
// and questions in order.
struct ContactCase
{
    const char* name;
    std::function<void(GameObject& a, GameObject& b)> results;
    // Given the question's number; null: the game's default.
    std::function<bool(int question, float& restitution, float& friction)> query;
    std::vector<std::string> contacts;
    // "object other restitution friction one-way-flag" per question.
    std::vector<std::string> questions;
};

TEST_F(Contacts, ResultsBecomeContactsAsTheQueryDecides)
{
    const std::vector<ContactCase> cases = {
        {"moving pair seen from both sides",
         [](GameObject& a, GameObject& b) {
             // Each point gives one contact: two points each way make four, and each side's first
             // reference is its own contact position, the second the other's. The default query
             // keeps the 0.3 and 0.5 every question starts with.
             AddPair(a, b, {3.0f, 4.0f}, 2);
             AddPair(b, a, {30.0f, 40.0f}, 2);
         },
         nullptr,
         {"A-B (3,4) (30,40) 0.3 0.5 pair", "A-B (3,4) (30,40) 0.3 0.5 pair", "B-A (30,40) (3,4) 0.3 0.5 pair",
          "B-A (30,40) (3,4) 0.3 0.5 pair"},
         {"A B 0.3 0.5 0", "A B 0.3 0.5 0", "B A 0.3 0.5 0", "B A 0.3 0.5 0"}},
        {"first point refused, the next asked afresh",
         [](GameObject& a, GameObject& b) { AddPair(a, b, {3.0f, 4.0f}, 2); },
         [](int question, float& restitution, float& friction) {
             // Refusing question 0 drops that point; question 1 still starts from 0.3 and 0.5, so
             // values set on a refusal do not carry over. With no entry from B about A, B's
             // reference falls back to B's position (10,20).
             restitution = 0.9f;
             friction = 0.1f;
             return question != 0;
         },
         {"A-B (3,4) (10,20) 0.9 0.1 pair"},
         {"A B 0.3 0.5 0", "A B 0.3 0.5 0"}},
        {"one-way flag for one point only",
         [](GameObject& a, GameObject& b) { AddPair(a, b, {3.0f, 4.0f}, 2); },
         [](int question, float&, float&) {
             // While the flag is set for question 0, that contact goes to the static body at (0,0)
             // instead of B; question 1 clears it and gets B.
             Kelvane::Game::SetOneWayCollision(question == 0);
             return true;
         },
         {"A-static (3,4) (0,0) 0.3 0.5 pair", "A-B (3,4) (10,20) 0.3 0.5 pair"},
         {"A B 0.3 0.5 0", "A B 0.3 0.5 0"}},
        {"the other's last entry about the object gives its point",
         [](GameObject& a, GameObject& b) {
             // B's entries about A give A's other reference, and the last one, (70,80), wins over
             // (30,40); B's entry about itself is passed over.
             AddPair(a, b, {3.0f, 4.0f}, 1);
             AddPair(b, a, {30.0f, 40.0f}, 0);
             AddPair(b, b, {50.0f, 60.0f}, 0);
             AddPair(b, a, {70.0f, 80.0f}, 0);
         },
         nullptr,
         {"A-B (3,4) (70,80) 0.3 0.5 pair"},
         {"A B 0.3 0.5 0"}},
        {"static results ignore the one-way flag",
         [](GameObject& a, GameObject&) { AddStaticSegment(a, {5.0f, 6.0f}, 2); },
         [](int, float& restitution, float&) {
             // Static segments ask with no other object, stay against the static body although the
             // flag is set, and take the restitution the query set.
             restitution = 0.7f;
             Kelvane::Game::SetOneWayCollision(true);
             return true;
         },
         {"A-static (5,6) (0,0) 0.7 0.5 static", "A-static (5,6) (0,0) 0.7 0.5 static"},
         {"A none 0.3 0.5 0", "A none 0.3 0.5 0"}},
    };
    for (const ContactCase& test : cases) {
        // Results are cleared so entries from earlier cases do not carry over.
        Results(*a_).Clear();
        Results(*b_).Clear();
        test.results(*a_, *b_);
        std::vector<std::string> questions;
        // Records each question's inputs before answering; the flag is printed as read when asked,
        // and shows 0 every time even after a query set it, so it is reset before each question.
        Game().queryCollision = [&](GameObject* object, GameObject* other, float& restitution, float& friction) {
            std::ostringstream out;
            out << object->GetName() << ' ' << (other ? other->GetName() : "none") << ' ' << restitution << ' '
                << friction << ' ' << Kelvane::Game::IsOneWayCollision();
            questions.push_back(out.str());
            if (test.query)
                return test.query(static_cast<int>(questions.size()) - 1, restitution, friction);
            // The qualified name calls the base class's QueryCollision, bypassing any override, to
            // get the game's default answer.
            return Game().Kelvane::Game::QueryCollision(object, other, restitution, friction);
        };
        // Contacts already in the engine from earlier cases are left out by starting from this
        // index.
        const std::size_t before = Physics()->GetContacts().size();
        EXPECT_EQ(Generate(before), test.contacts) << test.name;
        EXPECT_EQ(questions, test.questions) << test.name;
    }
}

TEST_F(Contacts, BodyWithoutAnOwnerAddsNothing)
{
    Results(*a_).Clear();
    Results(*b_).Clear();
    int questions = 0;
    // Counts every question and answers yes to all of them.
    Game().queryCollision = [&](GameObject*, GameObject*, float&, float&) { return ++questions > 0; };
    EXPECT_TRUE(Generate(Physics()->GetContacts().size()).empty());
    // With no results, neither the two objects nor the ownerless body ask anything.
    EXPECT_EQ(questions, 0);
}

} // namespace
