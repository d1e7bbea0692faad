#include "core/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Core {

std::FILE* OpenRegularFile(const std::string& path, std::string* error)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    const char* reason = nullptr;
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
    if (error)
        *error = "cannot open " + path + ": " + reason;
    return nullptr;
}

bool ReadRegularFile(const std::string& path, std::string& bytes, std::size_t maximumBytes)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenRegularFile(path), &std::fclose);
    if (!file)
        return false;
    bytes.clear();
    char buffer[65536];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        bytes.append(buffer, read);
        if (bytes.size() > maximumBytes)
            return false;
    }
    return std::ferror(file.get()) == 0;
}

} // namespace Core
