#pragma once

namespace Physics2D {

// Registers the creatable classes of the physics layer, and those of the
// layers it links. Idempotent.
void RegisterClasses();

} // namespace Physics2D
