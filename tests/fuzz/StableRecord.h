#pragma once

// The oracle of the stream readers' fuzz targets: what a reader accepted,
// written, read into a fresh object and written again, gives the same bytes.

#include "core/MemoryFile.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace KelFuzz {

template <typename T>
std::vector<std::uint8_t> Written(const T& object)
{
    Core::MemoryFile file;
    object.Write(file);
    const Core::ByteBuffer& buffer = file.GetBuffer();
    return {buffer.GetData(), buffer.GetData() + buffer.GetSize()};
}

// Aborts when the written form of accepted does not read into fresh or
// comes back different.
template <typename T>
void RequireStableRecord(const T& accepted, T& fresh)
{
    const std::vector<std::uint8_t> first = Written(accepted);
    Core::MemoryFile again(first.data(), static_cast<int>(first.size()));
    if (!fresh.Read(again) || Written(fresh) != first)
        std::abort();
}

} // namespace KelFuzz
