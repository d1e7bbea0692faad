#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// Overwrite a value stored at offset of a file's bytes, in the machine's
// order as the streams write it: damaged and edge-case files for the readers.
namespace KelTest {

inline void PutInt32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::int32_t value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(value));
}

inline void PutFloat(std::vector<std::uint8_t>& bytes, std::size_t offset, float value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(value));
}

} // namespace KelTest
