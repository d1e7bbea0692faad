// Placeholder until the string helpers land; the string-helpers helper replaces this file.
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t)
{
    return 0;
}
