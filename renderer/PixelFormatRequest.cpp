/*
 * Compares, completes and converts pixel format descriptions. A table of member pointers lists the
 * seven bit counts where zero means any, so matching and filling walk the same fields. The sample
 * count is outside the table and must match exactly.
 */
#include "renderer/PixelFormatRequest.h"

#include <array>

namespace Renderer {

namespace {

// The bit counts where 0 means any.
constexpr std::array<std::int32_t PixelFormatRequest::*, 7> kBitCounts = {
    &PixelFormatRequest::colorBits, &PixelFormatRequest::redBits,   &PixelFormatRequest::greenBits,
    &PixelFormatRequest::blueBits,  &PixelFormatRequest::alphaBits, &PixelFormatRequest::depthBits,
    &PixelFormatRequest::stencilBits,
};

} // namespace

bool MatchesRequest(const PixelFormatRequest& format, const PixelFormatRequest& request)
{
    for (std::int32_t PixelFormatRequest::*field : kBitCounts) {
        if (request.*field != 0 && request.*field != format.*field)
            return false;
    }
    // Samples of 0 mean none, so a request of 0 rejects any multisampled format.
    return request.samples == format.samples;
}

PixelFormatRequest FillOpenFields(const PixelFormatRequest& request, const PixelFormatRequest& format)
{
    PixelFormatRequest filled = request;
    for (std::int32_t PixelFormatRequest::*field : kBitCounts) {
        if (filled.*field == 0)
            filled.*field = format.*field;
    }
    return filled;
}

PAL::GLAttributes ToGLAttributes(const PixelFormatRequest& format)
{
    PAL::GLAttributes attributes;
    // Colour bits here exclude alpha, but the platform's include it. For example, 24 colour and 8
    // alpha give 32.
    attributes.colorBits = format.colorBits + format.alphaBits;
    attributes.depthBits = format.depthBits;
    attributes.stencilBits = format.stencilBits;
    attributes.doubleBuffer = true;
    attributes.samples = format.samples;
    return attributes;
}

} // namespace Renderer
