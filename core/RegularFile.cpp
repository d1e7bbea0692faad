#include "core/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Core {

namespace {

void SetError(FileError* error, bool missing, std::string message)
{
    if (error)
        *error = {missing, std::move(message)};
}

} // namespace

std::FILE* OpenRegularFile(const std::string& path, FileError* error)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    const char* reason = nullptr;
    // ENOTDIR: a file stands where a folder of the path should be, so
    // nothing is at the path itself.
    const bool missing = descriptor < 0 && (errno == ENOENT || errno == ENOTDIR);
    struct stat status;
    if (descriptor < 0 || ::fstat(descriptor, &status) != 0)
        reason = std::strerror(errno);
    else if (!S_ISREG(status.st_mode))
        reason = "not a regular file";
    std::FILE* stream = nullptr;
    if (!reason) {
        // Reads of a regular file never wait, but the flag would stay on the
        // stream.
        ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
        stream = ::fdopen(descriptor, "rb");
        if (!stream)
            reason = std::strerror(errno);
    }
    if (stream)
        return stream;
    if (descriptor >= 0)
        ::close(descriptor);
    SetError(error, missing, "cannot open " + path + ": " + reason);
    return nullptr;
}

bool ReadRegularFile(const std::string& path, std::string& bytes, std::size_t maximumBytes, FileError* error)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenRegularFile(path, error), &std::fclose);
    if (!file)
        return false;
    bytes.clear();
    char buffer[65536];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        bytes.append(buffer, read);
        if (bytes.size() > maximumBytes) {
            SetError(error, false, path + " holds more than " + std::to_string(maximumBytes) + " bytes");
            return false;
        }
    }
    if (std::ferror(file.get()) == 0)
        return true;
    SetError(error, false, "cannot read " + path + ": " + std::strerror(errno));
    return false;
}

} // namespace Core
