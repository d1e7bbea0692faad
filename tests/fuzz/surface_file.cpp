// Image and raw surface files come from the resource folders, which a user
// can replace. Each input is tried under every ending the surface tells
// apart, so it meets the PNG, BMP and JPEG decoders and the raw reader.
#include "renderer/Surface.h"
#include "tests/fuzz/InputFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const InputFolder folder("kel-fuzz-surface");
    for (const char* ending : {".png", ".bmp", ".jpg", ".raw"}) {
        const std::string path = folder.Path() + "/input" + ending;
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file)
            std::abort();
        if (size > 0 && std::fwrite(data, 1, size, file) != size)
            std::abort();
        std::fclose(file);
        const Renderer::Surface surface(path);
        const std::size_t expected = static_cast<std::size_t>(surface.GetWidth()) * surface.GetHeight() * 4;
        if (surface.GetWidth() <= 0 || surface.GetHeight() <= 0 || surface.GetPixels().size() != expected)
            __builtin_trap();
    }
    return 0;
}
