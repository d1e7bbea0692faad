/*
 * Tallies, name sets and repeat reports over a ContactFilterTable's four rule lists, for tests to
 * compare with expected values. Each helper only reads the table and keeps no state between calls,
 * so they may be called in any order. Pairs are compared without regard to order by sorting the
 * two names, so a rule for b/a counts as the same pair as one for a/b.
 */
#include "tests/game/data/ContactFilterTableChecks.h"

#include <algorithm>
#include <utility>

namespace KelTest {

ContactRuleCounts CountContactRules(const ContactFilterTable& table)
{
    ContactRuleCounts counts;
    for (const ContactDecision& decision : table.decisions)
        ++(decision.kind == ContactDecisionKind::OneWay ? counts.oneWay : counts.noContact);
    counts.friction = table.frictionSettings.size();
    counts.restitution = table.restitutionSettings.size();
    counts.staticEntries = table.staticEntries.size();
    return counts;
}

std::set<std::string_view> ContactFilterNames(const ContactFilterTable& table)
{
    std::set<std::string_view> names;
    for (const StaticContactEntry& entry : table.staticEntries)
        names.insert(entry.name);
    for (const auto settings : {table.frictionSettings, table.restitutionSettings}) {
        for (const ContactSetting& setting : settings)
            names.insert({setting.x, setting.y});
    }
    for (const ContactDecision& decision : table.decisions)
        names.insert({decision.x, decision.y});
    return names;
}

namespace {

using UnorderedPair = std::pair<std::string_view, std::string_view>;

UnorderedPair Unordered(std::string_view x, std::string_view y)
{
    // Sorts the two names so both orders give one key: ("b", "a") and ("a", "b") both become ("a",
    // "b").
    return std::minmax(x, y);
}

// Each rule's pair once; a second sight is reported under the list's label.
template <typename Rule>
void FindRepeats(std::span<const Rule> rules, std::string_view label, std::vector<std::string>& repeats)
{
    std::set<UnorderedPair> seen;
    for (const Rule& rule : rules) {
        // insert reports false in .second when the key is already present; the report keeps the
        // rule's own order, e.g. "friction b/a".
        if (!seen.insert(Unordered(rule.x, rule.y)).second)
            repeats.push_back(std::string(label) + " " + std::string(rule.x) + "/" + std::string(rule.y));
    }
}

} // namespace

std::vector<std::string> RepeatedContactRules(const ContactFilterTable& table)
{
    std::vector<std::string> repeats;
    FindRepeats(table.frictionSettings, "friction", repeats);
    FindRepeats(table.restitutionSettings, "restitution", repeats);
    // Every decision rule decides its pair in both orders.
    FindRepeats(table.decisions, "decision", repeats);
    return repeats;
}

} // namespace KelTest
