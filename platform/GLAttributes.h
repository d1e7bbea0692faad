#pragma once

namespace PAL {

// What a window's OpenGL framebuffer is made of. SDL fixes these when the
// native window is created, so changing them means recreating it.
struct GLAttributes
{
    // Alpha included. 32: 8 bits each of red, green, blue and alpha; 24: red,
    // green and blue with no alpha; less: 5-6-5.
    int colorBits = 32;
    int depthBits = 24;
    int stencilBits = 8;
    bool doubleBuffer = true;
    // Multisample count; 0 for none.
    int samples = 0;

    bool operator==(const GLAttributes&) const = default;
};

} // namespace PAL
