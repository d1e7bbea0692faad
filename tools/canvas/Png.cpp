#include "tools/canvas/Raster.h"

#include <stb/stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace Canvas {

namespace {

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

void WritePng(const Raster& raster, const std::string& path)
{
    CreateFolderOf(path);
    if (!stbi_write_png(path.c_str(), raster.GetWidth(), raster.GetHeight(), 4, raster.GetPixels().data(),
                        raster.GetWidth() * 4))
        throw std::runtime_error("cannot write " + path);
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
