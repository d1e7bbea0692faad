#pragma once

#include <string>

namespace KelTest {

// A fresh folder under the system's temporary folder, removed with all it
// holds when the object goes.
class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // Without a trailing '/'.
    const std::string& Path() const { return path_; }

    // Writes bytes to Path() + "/" + relativePath, creating its folders.
    void WriteFile(const std::string& relativePath, const std::string& bytes) const;

private:
    std::string path_;
};

} // namespace KelTest
