#pragma once

// A temporary folder of its own for fuzz targets whose readers take a file
// path rather than bytes; removed at exit.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class InputFolder
{
public:
    explicit InputFolder(const char* prefix)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
    }
    ~InputFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    InputFolder(const InputFolder&) = delete;
    InputFolder& operator=(const InputFolder&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};
