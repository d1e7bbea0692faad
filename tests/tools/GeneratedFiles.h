#pragma once

#include "platform/FileSystem.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

// The files the build generated beside the test binary.
namespace GeneratedFiles {

inline std::filesystem::path InBin(const std::string& relative)
{
    return std::filesystem::path(PAL::GetExecutableDirectory()) / relative;
}

// Throws when the file cannot be opened: a test then fails on the file it
// names, not on an empty one.
inline std::vector<std::uint8_t> Read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace GeneratedFiles
