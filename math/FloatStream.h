#pragma once

#include <span>

namespace Core {
class File;
}

// The float fields of the math types' stream forms.
namespace Math {

// The most floats one value reads (a 4x4 matrix).
inline constexpr int kMaxStreamFloats = 16;

void WriteFloats(Core::File& file, std::span<const float> values);
// All or nothing: values change only when every field could be read, so a
// short stream leaves the target as it was (and the file failed).
bool ReadFloats(Core::File& file, std::span<float> values);
// The same for values that must be finite, as their script setters demand: a
// NaN or an infinity fails the file too.
bool ReadFiniteFloats(Core::File& file, std::span<float> values);

} // namespace Math
