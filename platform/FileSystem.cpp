/*
 * POSIX file queries. The running program's path is read from /proc/self/exe and split at its last
 * separator into a name and a directory, and SetExecutableDirectory replaces the directory answer
 * until it is cleared with null. The stat-based checks treat a path stat cannot examine as both a
 * directory and a system file.
 */
#include "platform/FileSystem.h"

#include "core/NativePath.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

namespace PAL {

namespace {

std::string ReadExecutablePath()
{
    // readlink does not say whether it cut the link short, so grow the buffer
    // until the answer fits with room to spare.
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return {};
        // A length equal to the buffer size may be a cut-off answer, so only a shorter one is
        // taken; a 256-byte path doubles the buffer to 512 and reads again.
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::optional<std::string>& DirectoryOverride()
{
    static std::optional<std::string> folder;
    return folder;
}

// What stat says about a path, or nothing when it cannot be examined.
std::optional<mode_t> FileMode(const std::string& path)
{
    struct stat info;
    if (::stat(Core::NativePath(path).c_str(), &info) != 0)
        return std::nullopt;
    return info.st_mode;
}

} // namespace

ExecutablePathParts SplitExecutablePath(const std::string& path)
{
    const std::size_t separator = path.find_last_of("/\\");
    // Without a separator, both parts are the whole path.
    if (separator == std::string::npos)
        return {path, path};
    return {path.substr(separator + 1), path.substr(0, separator)};
}

const char* GetExecutableName()
{
    // Rebuilt on every call; the returned pointer stays valid until the next call.
    static std::string name;
    name = SplitExecutablePath(ReadExecutablePath()).name;
    return name.c_str();
}

const char* GetExecutableDirectory()
{
    static std::string directory;
    const std::optional<std::string>& folder = DirectoryOverride();
    directory = folder ? *folder : SplitExecutablePath(ReadExecutablePath()).directory;
    return directory.c_str();
}

void SetExecutableDirectory(const char* folder)
{
    if (folder)
        DirectoryOverride() = folder;
    else
        DirectoryOverride().reset();
}

bool IsDirectory(const std::string& path)
{
    const std::optional<mode_t> mode = FileMode(path);
    return !mode || S_ISDIR(*mode);
}

bool IsSystemFile(const std::string& path)
{
    const std::optional<mode_t> mode = FileMode(path);
    // Anything other than a regular file or a directory, such as a device, pipe or socket, counts.
    return !mode || !(S_ISREG(*mode) || S_ISDIR(*mode));
}

bool CreateDirectory(const std::string& path)
{
    const std::optional<mode_t> mode = FileMode(path);
    if (mode)
        return S_ISDIR(*mode);
    return ::mkdir(Core::NativePath(path).c_str(), 0777) == 0;
}

void ListDirectory(const std::string& folder, std::vector<std::string>& names)
{
    DIR* directory = ::opendir(Core::NativePath(folder).c_str());
    if (!directory)
        return;
    // Names are appended to whatever the vector already holds, including the . and .. entries that
    // readdir returns.
    while (const dirent* entry = ::readdir(directory))
        names.emplace_back(entry->d_name);
    ::closedir(directory);
}

} // namespace PAL
