// Reads a layer's static collision file from arbitrary bytes: every shape
// delivered is finite where the file gave a number, and reading ends.
#include "framework/StaticCollisionFile.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    Kelvane::ReadStaticCollision(in,
        {[](const Math::Vector2D& a, const Math::Vector2D& b, std::uint8_t, std::uint32_t) {
             if (!std::isfinite(a.x + a.y + b.x + b.y))
                 std::abort();
         },
            [](const Math::Vector2D& centre, float radius, std::uint8_t, std::uint32_t) {
                if (!std::isfinite(centre.x + centre.y + radius))
                    std::abort();
            }});
    return 0;
}
