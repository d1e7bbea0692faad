// Reads arbitrary bytes as a ghost file: only a file whole as the game
// writes it may give samples, never more than the limit allows, and what was
// read writes back to the same bytes, which read the same.
#include "core/MemoryFile.h"
#include "game/race/PlaybackClass.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > static_cast<size_t>(INT_MAX))
        return 0;
    Core::MemoryFile file(data, static_cast<int>(size));
    const std::vector<float> samples = ReadGhostSamples(file);
    const size_t floatsHeld = size < 4 ? 0 : (size - 4) / 4;
    if (samples.size() % 3 != 0 || samples.size() > floatsHeld || samples.size() > kMaxGhostFloats)
        __builtin_trap();

    Core::MemoryFile out;
    WriteGhostSamples(out, samples);
    // Only a file whole as the game writes it is taken: the same bytes.
    const Core::ByteBuffer& written = out.GetBuffer();
    if (!samples.empty() && (static_cast<size_t>(written.GetSize()) != size ||
                             std::memcmp(written.GetData(), data, size) != 0))
        __builtin_trap();
    const std::vector<float> again = ReadGhostSamples(out);
    if (again.size() != samples.size() ||
        (!samples.empty() && std::memcmp(again.data(), samples.data(), samples.size() * sizeof(float)) != 0))
        __builtin_trap();
    return 0;
}
