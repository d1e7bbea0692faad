#include "math/FloatStream.h"

#include "core/File.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace Math {

// The fields lie back to back, each as File::WriteFloat stores it, so one
// read or write moves them all: a short stream fails at once, as it would at
// any one of them.
void WriteFloats(Core::File& file, std::span<const float> values)
{
    file.Write(values.data(), static_cast<int>(values.size_bytes()));
}

bool ReadFloats(Core::File& file, std::span<float> values)
{
    assert(values.size() <= kMaxStreamFloats);
    float fields[kMaxStreamFloats] = {};
    file.Read(fields, static_cast<int>(values.size_bytes()));
    if (file.HasFailed())
        return false;
    std::copy_n(fields, values.size(), values.begin());
    return true;
}

bool ReadFiniteFloats(Core::File& file, std::span<float> values)
{
    float fields[kMaxStreamFloats] = {};
    const std::span<float> read(fields, values.size());
    if (!ReadFloats(file, read))
        return false;
    if (!std::all_of(read.begin(), read.end(), [](float value) { return std::isfinite(value); })) {
        file.MarkFailed();
        return false;
    }
    std::copy(read.begin(), read.end(), values.begin());
    return true;
}

} // namespace Math
