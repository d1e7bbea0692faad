/*
 * Tests the generated per-track contact filter tables: each has its expected tally of rules, no
 * repeated pair and only finite coefficients, and each mentions exactly the expected object names.
 * A hand-built table also shows that the repeat check reports what it should, in friction,
 * restitution, decision order.
 */
#include "game/data/generated/ContactFilterTable.h"
#include "tests/game/data/ContactFilterTableChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string_view>

namespace {

using KelTest::ContactRuleCounts;

TEST(ContactFilterTables, EachTrackHasItsCountOfRulesAndNoRuleRepeatsAnother)
{
    const struct
    {
        const char* track;
        const ContactFilterTable& table;
        ContactRuleCounts counts; // no contact, one way, friction, restitution, static
    } rows[] = {
        {"level1", kContactFilterLevel1, {9, 0, 0, 0, 3}},   {"level2", kContactFilterLevel2, {6, 1, 3, 2, 4}},
        {"level3", kContactFilterLevel3, {9, 1, 25, 4, 5}},  {"level4", kContactFilterLevel4, {12, 0, 0, 0, 3}},
        {"level5", kContactFilterLevel5, {6, 5, 6, 6, 7}},   {"level6", kContactFilterLevel6, {6, 0, 12, 12, 3}},
        {"level7", kContactFilterLevel7, {18, 0, 6, 6, 3}},  {"level8", kContactFilterLevel8, {11, 1, 0, 0, 3}},
        {"level9", kContactFilterLevel9, {6, 0, 38, 30, 3}},
    };
    for (const auto& row : rows) {
        const ContactRuleCounts counts = KelTest::CountContactRules(row.table);
        // On failure the actual tallies are printed in the row's field order, so a changed table's
        // row can be copied from the message.
        EXPECT_EQ(counts, row.counts) << row.track << ": " << counts.noContact << '/' << counts.oneWay << '/'
                                      << counts.friction << '/' << counts.restitution << '/'
                                      << counts.staticEntries;
        // Comparing with an empty vector makes a failure print every repeat found.
        EXPECT_EQ(KelTest::RepeatedContactRules(row.table), std::vector<std::string>()) << row.track;
        for (const auto settings : {row.table.frictionSettings, row.table.restitutionSettings}) {
            for (const ContactSetting& setting : settings)
                EXPECT_TRUE(std::isfinite(setting.value)) << row.track << ' ' << setting.x << '/' << setting.y;
        }
    }
}

TEST(ContactFilterTables, TheRepeatCheckFindsACoefficientOrADecisionGivenTwice)
{
    // b/a repeats a/b in either order, while a/c is a new pair; one list serves as both friction
    // and restitution, so each list reports b/a once.
    constexpr ContactSetting kFriction[] = {{"a", "b", 1.0f}, {"b", "a", 1.0f}, {"a", "c", 1.0f}};
    // c/a repeats a/c even though the two kinds differ, so it is reported as "decision c/a".
    constexpr ContactDecision kDecisions[] = {{"a", "c", ContactDecisionKind::NoContact},
                                              {"c", "a", ContactDecisionKind::OneWay}};
    // The fields run static entries, friction, restitution, decisions.
    const ContactFilterTable table = {{}, kFriction, kFriction, kDecisions};
    EXPECT_EQ(KelTest::RepeatedContactRules(table),
              (std::vector<std::string>{"friction b/a", "restitution b/a", "decision c/a"}));
}

TEST(ContactFilterTables, TheNamesAreThoseOfTheCarAndTheTrackObjects)
{
    using Names = std::set<std::string_view>;
    const struct
    {
        const char* track;
        const ContactFilterTable& table;
        // The set must match exactly: a name that is missing or extra fails the row.
        Names names;
    } rows[] = {
        {"level1",
         kContactFilterLevel1,
         {"body", "wheelLeft", "wheelRight", "endPoint", "checkPoint", "speedUpRight1"}},
        {"level4",
         kContactFilterLevel4,
         {"body", "wheelLeft", "wheelRight", "checkPoint", "sprite15", "speedUpRight1", "speedUpLeft1"}},
        {"level7",
         kContactFilterLevel7,
         {"body", "wheelLeft", "wheelRight", "speedUpLeft1", "speedUpLeft2", "speedUpLeft3", "speedUpLeft4",
          "checkPoint", "endFlag", "loop1", "loop2", "loop"}},
        {"level8",
         kContactFilterLevel8,
         {"body", "wheelLeft", "wheelRight", "checkPoint", "endPoint", "speedUpRight", "speedUpRight5"}},
        {"level9",
         kContactFilterLevel9,
         {"body", "wheelLeft", "wheelRight", "endPoint", "checkPoint", "elevator", "elevator1", "elevator2",
          "elevator3", "elevator4", "elevator5", "elevator6", "elevator7", "elevator8", "elevator9", "elevator10",
          "elevator12", "elevator13", "elevator14", "elevator15"}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(KelTest::ContactFilterNames(row.table), row.names) << row.track;
}

} // namespace
