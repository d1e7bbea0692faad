#pragma once

#include <cstddef>

// Counts every allocation of the benchmark process, and the bytes the blocks
// hold: linking AllocationCounter.cpp replaces all the plain forms of
// operator new and delete together, so that no block crosses between two
// allocators.
namespace KelBench {

// Allocations since the process started.
long GetAllocationCount();
// Bytes of the blocks allocated and not yet released, as the heap sizes
// them, and the most there were since the last ResetPeakBytes.
std::size_t GetLiveBytes();
std::size_t GetPeakBytes();
void ResetPeakBytes();

} // namespace KelBench
