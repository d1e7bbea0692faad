/*
 * Makes a unique folder under the system's temporary folder and removes it with all it holds on
 * destruction. Files are written into it by path relative to it.
 */
#include "tests/support/TemporaryFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace KelTest {

TemporaryFolder::TemporaryFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kel-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TemporaryFolder::WriteFile(const std::string& relativePath, const std::string& bytes) const
{
    const std::filesystem::path file = std::filesystem::path(path_) / relativePath;
    // Creates any missing parent folders, so a path such as "a/b/c.txt" works.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Checked after the write, this also catches a file that could not be opened.
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace KelTest
