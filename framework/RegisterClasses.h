#pragma once

namespace Kelvane {

// Registers the creatable classes of the framework, and those of the layers
// it links. Idempotent.
void RegisterClasses();

} // namespace Kelvane
