#pragma once

namespace GUI {

// Registers the creatable classes of the GUI layer, and those of the layers
// it links. Idempotent.
void RegisterClasses();

} // namespace GUI
