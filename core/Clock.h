#pragma once

namespace Core {

// Milliseconds from the monotonic clock, with sub-millisecond resolution.
// Safe from any thread and usable before core start-up.
double GetTime();

} // namespace Core
