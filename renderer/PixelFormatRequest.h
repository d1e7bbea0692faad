#pragma once

#include "platform/GLAttributes.h"

#include <cstdint>

namespace Renderer {

// A wanted pixel format, or the description of one the adapter offers. Bit
// counts of 0 mean any in a request; colour bits count red, green and blue,
// not alpha.
struct PixelFormatRequest
{
    // Swap methods.
    static constexpr std::int32_t kSwapNone = 0;
    static constexpr std::int32_t kSwapExchange = 1;
    static constexpr std::int32_t kSwapCopy = 2;
    static constexpr std::int32_t kSwapUndefined = 3;

    // The adapter's number for an offered format (from 1); 0 in a request.
    std::int32_t index = 0;
    std::int32_t colorBits = 0;
    std::int32_t redBits = 0;
    std::int32_t greenBits = 0;
    std::int32_t blueBits = 0;
    std::int32_t alphaBits = 0;
    std::int32_t depthBits = 0;
    std::int32_t stencilBits = 0;
    // Multisample count; 0 for none (never "any").
    std::int32_t samples = 0;
    bool sampleBuffers = false;
    std::int32_t swapMethod = kSwapExchange;
};

// Whether an offered format has every bit count the request asks for and
// exactly its sample count.
bool MatchesRequest(const PixelFormatRequest& format, const PixelFormatRequest& request);

// The request with every "any" bit count taken from an offered format.
PixelFormatRequest FillOpenFields(const PixelFormatRequest& request, const PixelFormatRequest& format);

// What the window's framebuffer is created with for a format (double
// buffered; the platform's colour bits count alpha too).
PAL::GLAttributes ToGLAttributes(const PixelFormatRequest& format);

} // namespace Renderer
