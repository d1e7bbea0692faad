#include "math/Startup.h"

namespace Math {

void Initialize()
{
}

void Shutdown()
{
}

} // namespace Math
