#pragma once

namespace Renderer {

// Exactly one of the 32 bits set.
bool IsPowerOfTwo(int value);
// The power of two above the highest set bit: 1 for 0, and 0x80000000 when
// that bit is already bit 31.
int NextPowerOfTwoAbove(int value);
// The power of two below value: the highest set bit when other bits are set,
// the bit below it when value is itself a power of two; 1 for 0 and 1.
int PowerOfTwoBelow(int value);
// value when it is a power of two (1 for 0), else the nearer of the powers
// above and below it, the upper one on a tie.
int NearestPowerOfTwo(int value);

} // namespace Renderer
