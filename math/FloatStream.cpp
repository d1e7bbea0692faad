#include "math/FloatStream.h"

#include "core/File.h"

#include <algorithm>
#include <cassert>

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

} // namespace Math
