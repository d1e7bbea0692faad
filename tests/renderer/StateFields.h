/*
 * Turns each render state into a std::tuple of the fields the tests compare, so one EXPECT_EQ
 * checks a whole state and gtest prints every field when it fails. Colours become four-float
 * arrays and enums become std::int32_t, so tuple elements compare with == and print as numbers.
 * There is one overload per state class, and the eight texture units are compared through the
 * TexturingState overload.
 */
#pragma once

#include "renderer/CurrentColorState.h"
#include "renderer/CurrentStates.h"

#include <array>
#include <cstdint>
#include <tuple>

// Every field of a render state as one comparable value, for tests that
// compare states field by field.
namespace RendererTest {

using Rgba = std::array<float, 4>;

// Components come in r, g, b, a order, and the arrays compare each float with exact ==.
inline Rgba ToRgba(const Math::Color& color)
{
    return {color.r, color.g, color.b, color.a};
}

// The cast keeps tuples comparable and printable without needing operators on the enum types
// themselves.
template <typename Enum>
std::int32_t Value(Enum value)
{
    return static_cast<std::int32_t>(value);
}

// Four colours and Shininess: the seventeen floats a Material is built from in the state tests.
inline auto Fields(const Renderer::Material& s)
{
    return std::tuple(ToRgba(s.Ambient), ToRgba(s.Diffuse), ToRgba(s.Specular), ToRgba(s.Emission), s.Shininess);
}

inline auto Fields(const Renderer::NormalizeNormalsState& s)
{
    return std::tuple(s.Enabled);
}

inline auto Fields(const Renderer::LightingState& s)
{
    return std::tuple(ToRgba(s.Ambient), s.LocalViewer, s.Enabled);
}

inline auto Fields(const Renderer::TexturingState& s)
{
    return std::tuple(Value(s.Mode), Value(s.Filter), Value(s.WrapS), Value(s.WrapT), s.Enabled,
                      s.GenerateCoordinates, s.OneDimensional);
}

inline auto Fields(const Renderer::LineState& s)
{
    return std::tuple(s.Width);
}

inline auto Fields(const Renderer::PointState& s)
{
    return std::tuple(s.Size);
}

inline auto Fields(const Renderer::DitheringState& s)
{
    return std::tuple(s.Enabled);
}

inline auto Fields(const Renderer::TriangleOffsetState& s)
{
    return std::tuple(s.Factor, s.Units, s.Enabled);
}

inline auto Fields(const Renderer::StencilBufferState& s)
{
    return std::tuple(Value(s.Function), Value(s.FailOperation), Value(s.DepthFailOperation),
                      Value(s.PassOperation), s.Reference, s.CompareMask, s.WriteMask, s.Enabled);
}

inline auto Fields(const Renderer::DepthBufferState& s)
{
    return std::tuple(Value(s.Function), s.Enabled, s.WriteEnabled);
}

inline auto Fields(const Renderer::ShadingState& s)
{
    return std::tuple(Value(s.Model));
}

inline auto Fields(const Renderer::FillingState& s)
{
    return std::tuple(Value(s.Mode));
}

inline auto Fields(const Renderer::FogState& s)
{
    return std::tuple(Value(s.Mode), ToRgba(s.Color), s.Start, s.End, s.Density, s.Enabled);
}

inline auto Fields(const Renderer::CullingState& s)
{
    return std::tuple(Value(s.Face), s.Enabled);
}

inline auto Fields(const Renderer::AlphaTestingState& s)
{
    return std::tuple(Value(s.Function), s.Reference, s.Enabled);
}

inline auto Fields(const Renderer::AlphaBlendingState& s)
{
    return std::tuple(Value(s.SourceFactor), Value(s.DestinationFactor), s.Enabled);
}

inline auto Fields(const Renderer::ScissorState& s)
{
    // The order is X, Y, Width, Height, Enabled, and the tuple literals in the tests follow it.
    return std::tuple(s.X, s.Y, s.Width, s.Height, s.Enabled);
}

inline auto Fields(const Renderer::ColorMaskState& s)
{
    return std::tuple(s.Red, s.Green, s.Blue, s.Alpha);
}

inline auto Fields(const Renderer::CurrentColorState& s)
{
    return std::tuple(ToRgba(s.Color));
}

} // namespace RendererTest
