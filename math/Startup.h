#pragma once

namespace Math {

// Start-up and shut-down of the math library, called by the engine's run
// function. The library keeps no global state (bounding-box merges use local
// scratch), so both do nothing; they stay so that start-up reads the same for
// every layer.
void Initialize();
void Shutdown();

} // namespace Math
