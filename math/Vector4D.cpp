/*
 * Assigns all four components at once, in x, y, z, w order.
 */
#include "math/Vector4D.h"

namespace Math {

void Vector4D::Set(float newX, float newY, float newZ, float newW)
{
    x = newX;
    y = newY;
    z = newZ;
    w = newW;
}

} // namespace Math
