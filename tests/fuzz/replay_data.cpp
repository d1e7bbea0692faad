// Reads arbitrary bytes as a replay-data file, writes back what was accepted
// and plays every frame: the reader must refuse every count, flag and frame
// time out of range before it sizes anything from it.
#include "core/MemoryFile.h"
#include "framework/ReplayTape.h"
#include "tests/fuzz/StableRecord.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > static_cast<size_t>(INT_MAX))
        return 0;
    Core::MemoryFile file(data, static_cast<int>(size));
    Kelvane::ReplayTape tape;
    if (!tape.Read(file))
        return 0;
    Kelvane::ReplayTape reread;
    KelFuzz::RequireStableRecord(tape, reread);
    Kelvane::ReplayFrame frame;
    std::uint32_t played = 0;
    while (tape.TakeNext(frame))
        ++played;
    if (played != tape.GetCount())
        std::abort();
    return 0;
}
