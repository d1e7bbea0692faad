/*
 * Exercises EvaluateContactFilter on small hand-made tables and objects named a, b and c. It shows
 * how matching coefficients overwrite one another, which decision rule decides a pair, and how
 * static entries apply when there is no second object. EvaluateContactFilter writes both
 * coefficients through references and sets a flag held by Game, which persists between calls. The
 * fixture therefore resets the presets and clears the flag before every call, so each expectation
 * sees only that call's writes.
 */
#include "core/SmartPointer.h"
#include "framework/Game.h"
#include "framework/GameObject.h"
#include "game/data/ContactFilter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The SmartPointer holds the new object, so each fixture member owns its named object.
Core::SmartPointer<Kelvane::GameObject> Named(const std::string& name)
{
    Core::SmartPointer<Kelvane::GameObject> object = new Kelvane::GameObject();
    object->SetName(name);
    return object;
}

class ContactFilterRules : public ::testing::Test
{
protected:
    // With the caller's presets and the flag cleared, as the game asks.
    bool Ask(const ContactFilterTable& table, const Kelvane::GameObject* b)
    {
        restitution_ = 0.3f;
        friction_ = 0.5f;
        Kelvane::Game::SetOneWayCollision(false);
        // a_ is always the first object, so rules are matched against a and the given b.
        return EvaluateContactFilter(table, *a_, b, restitution_, friction_);
    }

    const Core::SmartPointer<Kelvane::GameObject> a_ = Named("a");
    const Core::SmartPointer<Kelvane::GameObject> b_ = Named("b");
    const Core::SmartPointer<Kelvane::GameObject> c_ = Named("c");
    float restitution_ = 0.0f;
    float friction_ = 0.0f;
};

// Friction a/b sets 1, a/c is skipped, and b/a sets 2, so the last match wins with 2; restitution
// goes 0.1 then 0.2.
TEST_F(ContactFilterRules, MatchingSettingsOverwriteInListOrderRestitutionAfterFriction)
{
    constexpr ContactSetting kFriction[] = {{"a", "b", 1.0f}, {"a", "c", 7.0f}, {"b", "a", 2.0f}};
    constexpr ContactSetting kRestitution[] = {{"b", "a", 0.1f}, {"a", "b", 0.2f}};
    const ContactFilterTable table = {{}, kFriction, kRestitution, {}};

    EXPECT_TRUE(Ask(table, b_.Get()));
    EXPECT_EQ(friction_, 2.0f);
    EXPECT_EQ(restitution_, 0.2f);
    EXPECT_FALSE(Kelvane::Game::IsOneWayCollision());

    // One variable for both coefficients shows which is written last.
    float both = 0.5f;
    // Friction ends at 2, then restitution writes 0.1 and 0.2 over it, so both ends at 0.2.
    EXPECT_TRUE(EvaluateContactFilter(table, *a_, b_.Get(), both, both));
    EXPECT_EQ(both, 0.2f);
}

// The friction setting is written even though the decision drops the pair; restitution keeps the
// 0.3 preset because no rule sets it.
TEST_F(ContactFilterRules, SettingsOfADroppedPairAreLeftForTheCallerToDiscard)
{
    constexpr ContactSetting kFriction[] = {{"b", "a", 4.0f}};
    constexpr ContactDecision kDecisions[] = {{"a", "b", ContactDecisionKind::NoContact}};
    const ContactFilterTable table = {{}, kFriction, {}, kDecisions};

    EXPECT_FALSE(Ask(table, b_.Get()));
    EXPECT_EQ(friction_, 4.0f);
    EXPECT_EQ(restitution_, 0.3f);
    EXPECT_FALSE(Kelvane::Game::IsOneWayCollision());
}

// The pair a/b matches b/a OneWay first, so a/b NoContact is never reached; the pair a/c matches
// only c/a and is dropped.
TEST_F(ContactFilterRules, TheFirstDecisionForThePairDecidesAndLaterOnesAreReachedOnlyPastIt)
{
    constexpr ContactDecision kDecisions[] = {
        {"b", "a", ContactDecisionKind::OneWay},
        {"a", "b", ContactDecisionKind::NoContact},
        {"c", "a", ContactDecisionKind::NoContact},
    };
    const ContactFilterTable table = {{}, {}, {}, kDecisions};

    // a bears the one-way pair's second name: it meets b as an obstacle.
    EXPECT_TRUE(Ask(table, b_.Get()));
    EXPECT_TRUE(Kelvane::Game::IsOneWayCollision());
    EXPECT_FALSE(Ask(table, c_.Get()));
    EXPECT_FALSE(Kelvane::Game::IsOneWayCollision());

    // With the first rule removed, a/b NoContact is the first match for the pair and the contact
    // is dropped.
    const ContactFilterTable reversed = {{}, {}, {}, std::span(kDecisions).subspan(1)};
    EXPECT_FALSE(Ask(reversed, b_.Get()));
    EXPECT_FALSE(Kelvane::Game::IsOneWayCollision());
}

// Entries for b are skipped for object a; a's friction 3 and restitution 0.1 apply, the NoContact
// entry stops the walk, and friction 9 is never applied.
TEST_F(ContactFilterRules, StaticEntriesApplyInOrderUpToANoContactEntry)
{
    constexpr StaticContactEntry kEntries[] = {
        {"b", StaticContactKind::NoContact, 0.0f},   {"a", StaticContactKind::Friction, 3.0f},
        {"a", StaticContactKind::Restitution, 0.1f}, {"a", StaticContactKind::NoContact, 0.0f},
        {"a", StaticContactKind::Friction, 9.0f},
    };
    const ContactFilterTable table = {kEntries, {}, {}, {}};

    EXPECT_FALSE(Ask(table, nullptr));
    EXPECT_EQ(friction_, 3.0f);
    EXPECT_EQ(restitution_, 0.1f);
    // After a static NoContact stop, the flag reads as set even though the call returned false.
    EXPECT_TRUE(Kelvane::Game::IsOneWayCollision());

    // Static entries play no part when there is a second object, nor pair
    // rules without one.
    constexpr ContactDecision kDecisions[] = {{"a", "b", ContactDecisionKind::NoContact}};
    // With b present, the static entries are ignored and friction keeps its 0.5 preset.
    EXPECT_TRUE(Ask({kEntries, {}, {}, {}}, b_.Get()));
    EXPECT_EQ(friction_, 0.5f);
    // With no second object, the a/b decision is not consulted and the contact stays.
    EXPECT_TRUE(Ask({{}, {}, {}, kDecisions}, nullptr));
    EXPECT_FALSE(Kelvane::Game::IsOneWayCollision());
}

} // namespace
