/*
 * Streams a Color as four back-to-back floats; reading uses ReadFloats, which has no finiteness
 * check, so non-finite channels load as they are.
 */
#include "math/Color.h"

#include "math/FloatStream.h"

namespace Math {

Core::File& WriteColor(Core::File& file, const Color& color)
{
    const float fields[] = {color.r, color.g, color.b, color.a};
    WriteFloats(file, fields);
    return file;
}

Core::File& ReadColor(Core::File& file, Color& color)
{
    float fields[4];
    if (ReadFloats(file, fields))
        color = Color(fields[0], fields[1], fields[2], fields[3]);
    return file;
}

} // namespace Math
