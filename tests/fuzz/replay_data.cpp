// Reads arbitrary bytes as a replay-data file, then writes back what was
// accepted: the reader must refuse every count, flag and frame time out of
// range before it sizes anything from it.
#include "core/MemoryFile.h"
#include "framework/ReplayFrame.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > static_cast<size_t>(INT_MAX))
        return 0;
    Core::MemoryFile file(data, static_cast<int>(size));
    std::vector<Kelvane::ReplayFrame> frames;
    if (Kelvane::ReadReplayFrames(file, frames)) {
        Core::MemoryFile out;
        Kelvane::WriteReplayFrames(out, frames);
    }
    return 0;
}
