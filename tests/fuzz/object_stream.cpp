// Reads object references from arbitrary bytes until the stream fails or ends.
#include "core/MemoryFile.h"
#include "tests/support/TestNode.h"

#include <climits>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (KelTest::RegisterStreamClasses(), true);
    (void)registered;
    if (size > static_cast<size_t>(INT_MAX))
        return 0;
    Core::MemoryFile file(data, static_cast<int>(size));
    while (!file.HasFailed() && file.GetBytesLeft() > 0)
        file.ReadObject();
    return 0;
}
