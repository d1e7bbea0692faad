#pragma once

namespace Core {

// Use-counted core start-up and shut-down: only the first start-up and the
// shut-down that brings the count back to 0 count as starting and stopping.
// The clock and the allocator lock need no setting up, so the pair only
// tracks whether the core is in use.
void Initialize();
// A shut-down without a matching start-up does nothing.
void Shutdown();
int GetUseCount();

// Holds the core started for its lifetime.
class StartupScope
{
public:
    StartupScope() { Initialize(); }
    ~StartupScope() { Shutdown(); }
    StartupScope(const StartupScope&) = delete;
    StartupScope& operator=(const StartupScope&) = delete;
};

} // namespace Core
