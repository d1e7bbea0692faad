#pragma once

namespace Core {
class File;
}

namespace Math {

// Every colour of the engine: red, green, blue, alpha, 0 to 1 by convention and
// never clamped. Zero by default, so an unset colour reads as defined.
class Color
{
public:
    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a)
        : r(r)
        , g(g)
        , b(b)
        , a(a)
    {
    }

    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

// Stream form: r, g, b, a, 4 bytes each. Both return the file so calls chain.
Core::File& WriteColor(Core::File& file, const Color& color);
Core::File& ReadColor(Core::File& file, Color& color);

} // namespace Math
