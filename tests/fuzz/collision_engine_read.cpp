// Reads a collision engine from arbitrary bytes, as a saved game is read. An
// accepted engine must come back the same through its stream and run a frame.
#include "collision/CollisionEngine.h"
#include "collision/EngineSettings.h"
#include "core/MemoryFile.h"
#include "tests/fuzz/StableRecord.h"

#include <climits>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > static_cast<size_t>(INT_MAX))
        return 0;
    // Every input starts from the same engine-wide values.
    Collision2D::ResetSerialCounters();
    Collision2D::MaximumInterpolationValue = Collision2D::kDefaultMaximumInterpolationValue;

    Core::MemoryFile input(data, static_cast<int>(size));
    Collision2D::CollisionEngine engine;
    if (!engine.Read(input))
        return 0;
    Collision2D::CollisionEngine reread;
    KelFuzz::RequireStableRecord(engine, reread);
    engine.Update(1.0f / 60.0f);
    return 0;
}
