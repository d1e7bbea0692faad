#include "tools/canvas/Raster.h"

#include <stb/stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace Canvas {

namespace {

// The PNG row filter "None".
constexpr int kUnfilteredRows = 0;

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

void CreateFolderOf(const std::string& path)
{
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    if (!folder.empty() && !std::filesystem::create_directories(folder, error) && error)
        throw std::runtime_error("cannot create " + folder.string() + ": " + error.message());
}

} // namespace

std::vector<std::uint8_t> EncodePng(const Raster& raster)
{
    // Rows unfiltered: the game decodes these pictures at every first visit
    // of a level, and unfiltered rows decode in about half the time of the
    // encoder's own choice, in fewer bytes for these pictures too.
    stbi_write_force_png_filter = kUnfilteredRows;
    std::vector<std::uint8_t> bytes;
    const auto append = [](void* context, void* data, int size) {
        const auto* first = static_cast<const std::uint8_t*>(data);
        static_cast<std::vector<std::uint8_t>*>(context)->insert(
            static_cast<std::vector<std::uint8_t>*>(context)->end(), first, first + size);
    };
    if (!stbi_write_png_to_func(append, &bytes, raster.GetWidth(), raster.GetHeight(), 4, raster.GetPixels().data(),
                                raster.GetWidth() * 4))
        throw std::runtime_error("cannot encode a PNG");
    return bytes;
}

void WritePng(const Raster& raster, const std::string& path)
{
    WriteBytes(EncodePng(raster), path);
}

void WriteBytes(std::span<const std::uint8_t> bytes, const std::string& path)
{
    CreateFolderOf(path);
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() ||
        std::fflush(file.get()) != 0)
        throw std::runtime_error("cannot write " + path);
}

} // namespace Canvas
