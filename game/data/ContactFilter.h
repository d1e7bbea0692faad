#pragma once

#include "game/data/generated/ContactFilterTable.h"

namespace Kelvane {
class GameObject;
}

// Answers one contact point of a with b (null: the static geometry of a's
// layer) by the table's rules. The coefficients may be written even when the
// answer is false; the caller then discards them. A one-way contact, and a
// static no-contact entry, set the game's one-way collision flag.
bool EvaluateContactFilter(const ContactFilterTable& table, const Kelvane::GameObject& a,
                           const Kelvane::GameObject* b, float& restitution, float& friction);
