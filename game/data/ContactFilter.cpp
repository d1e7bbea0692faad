/*
 * Decides whether one contact between named game objects is kept, using a track's
 * ContactFilterTable. With no second object, only the static entries for a's name are read.
 * Otherwise the friction and restitution settings are applied, and then the decision list is
 * scanned for a row naming both objects. Coefficients travel through the caller's references and
 * change only when a row matches, so unlisted names keep the caller's values.
 */
#include "game/data/ContactFilter.h"

#include "framework/Game.h"
#include "framework/GameObject.h"

#include <string>

namespace {

// Pair rules other than one-way decisions hold in either order.
template <typename Rule>
bool NamesEitherOrder(const Rule& rule, const std::string& nameA, const std::string& nameB)
{
    // Both names are tried in each slot, so {"elevator", "body"} matches a=body, b=elevator just
    // as well as the reverse.
    return (rule.x == nameA && rule.y == nameB) || (rule.x == nameB && rule.y == nameA);
}

// Every matching setting overwrites: the last one in the list wins.
void ApplySettings(std::span<const ContactSetting> settings, const std::string& nameA, const std::string& nameB,
                   float& coefficient)
{
    for (const ContactSetting& setting : settings) {
        if (NamesEitherOrder(setting, nameA, nameB))
            coefficient = setting.value;
    }
}

bool EvaluateStaticEntries(std::span<const StaticContactEntry> entries, const std::string& nameA,
                           float& restitution, float& friction)
{
    // Entries for other names are skipped, and the scan goes on past a match, so one name can set
    // both coefficients: level3's bigball gets friction 10, then restitution 0.
    for (const StaticContactEntry& entry : entries) {
        if (entry.name != nameA)
            continue;
        switch (entry.kind) {
        case StaticContactKind::Friction:
            friction = entry.value;
            break;
        case StaticContactKind::Restitution:
            restitution = entry.value;
            break;
        case StaticContactKind::NoContact:
            Kelvane::Game::SetOneWayCollision(true);
            return false;
        }
    }
    return true;
}

} // namespace

bool EvaluateContactFilter(const ContactFilterTable& table, const Kelvane::GameObject& a,
                           const Kelvane::GameObject* b, float& restitution, float& friction)
{
    const std::string& nameA = a.GetName();
    if (!b)
        return EvaluateStaticEntries(table.staticEntries, nameA, restitution, friction);

    const std::string& nameB = b->GetName();
    ApplySettings(table.frictionSettings, nameA, nameB, friction);
    ApplySettings(table.restitutionSettings, nameA, nameB, restitution);
    // Only the first decision naming both objects counts, because every path inside the loop
    // returns.
    for (const ContactDecision& decision : table.decisions) {
        if (!NamesEitherOrder(decision, nameA, nameB))
            continue;
        // The object named x ignores the other; the one named y meets it as
        // an immovable obstacle.
        if (decision.kind == ContactDecisionKind::OneWay && decision.x != nameA) {
            Kelvane::Game::SetOneWayCollision(true);
            return true;
        }
        // NoContact in either order, and OneWay when a is the x object, both drop the contact. For
        // example, with level2's {elevator, loop1}, a=elevator returns false, while a=loop1 raises
        // the flag and returns true.
        return false;
    }
    return true;
}
