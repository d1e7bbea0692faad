#pragma once

#include "game/data/generated/ContactFilterTable.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

// Checks of a contact filter's rule table, shared by the tests of every
// track's filter and content.
namespace KelTest {

struct ContactRuleCounts
{
    std::size_t noContact = 0;
    std::size_t oneWay = 0;
    std::size_t friction = 0;
    std::size_t restitution = 0;
    std::size_t staticEntries = 0;

    bool operator==(const ContactRuleCounts&) const = default;
};

ContactRuleCounts CountContactRules(const ContactFilterTable& table);

// Every object name the table's rules mention, for the cross-check that each
// is an object of its track.
std::set<std::string_view> ContactFilterNames(const ContactFilterTable& table);

// The rules that repeat another: a coefficient set twice for one pair (in
// either order), or a pair decided by two decision rules. Empty when none.
std::vector<std::string> RepeatedContactRules(const ContactFilterTable& table);

} // namespace KelTest
