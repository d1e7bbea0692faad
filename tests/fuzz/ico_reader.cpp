// Icon files come from the resource folder, which a user can replace.
#include "platform/IconReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<PAL::IconImage> image = PAL::ReadIcon({data, size});
    if (image && image->rgba.size() != static_cast<size_t>(image->width) * image->height * 4)
        __builtin_trap();
    return 0;
}
