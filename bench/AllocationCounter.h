#pragma once

// Counts every allocation of the benchmark process: linking
// AllocationCounter.cpp replaces all the plain forms of operator new and
// delete together, so that no block crosses between two allocators.
namespace KelBench {

// Allocations since the process started.
long GetAllocationCount();

} // namespace KelBench
