#include "math/FloatStream.h"

#include "core/File.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace Math {

void WriteFloats(Core::File& file, std::span<const float> values)
{
    for (float value : values)
        file.WriteFloat(value);
}

bool ReadFloats(Core::File& file, std::span<float> values)
{
    assert(values.size() <= kMaxStreamFloats);
    float fields[kMaxStreamFloats] = {};
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!file.ReadFloat(fields[i]))
            return false;
    }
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
