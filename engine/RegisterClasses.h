#pragma once

namespace Engine {

// Registers the creatable classes of the engine layer, and those of the
// layers it links. Idempotent.
void RegisterClasses();

} // namespace Engine
