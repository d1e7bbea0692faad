#include "core/DiskFile.h"

#include "core/NativePath.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Core {

namespace {

// Temporary names tried before a save gives up; more than a few means stale
// files from crashed saves pile up beside the target.
constexpr int kTemporaryNameAttempts = 100;

// Makes a rename in the folder of path survive a crash. Failing here loses
// nothing: the new content is already in place.
void SyncFolder(const std::string& path)
{
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty())
        folder = ".";
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

} // namespace

DiskFile::DiskFile(const std::string& path, int mode)
{
    Open(path, mode);
}

DiskFile::~DiskFile()
{
    Close();
}

void DiskFile::Open(const std::string& path, int mode)
{
    Close();
    ClearFailed();
    // The one place where a caller's path becomes a file-system path.
    path_ = NativePath(path);
    if (mode == kModeRead)
        OpenForReading();
    else if (mode == kModeWrite)
        OpenForWriting();
}

void DiskFile::OpenForReading()
{
    std::FILE* stream = std::fopen(path_.c_str(), "rbe");
    if (!stream)
        return;
    // Only regular files have a size to check counts against.
    struct stat status;
    if (::fstat(::fileno(stream), &status) != 0 || !S_ISREG(status.st_mode)) {
        std::fclose(stream);
        return;
    }
    stream_ = stream;
    bytesLeft_ = status.st_size;
}

void DiskFile::OpenForWriting()
{
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        std::string temporaryPath = path_ + ".tmp";
        if (attempt > 0)
            temporaryPath += std::to_string(attempt);
        // Exclusive creation: never write into a file another save is using.
        std::FILE* stream = std::fopen(temporaryPath.c_str(), "wbxe");
        if (stream) {
            stream_ = stream;
            temporaryPath_ = std::move(temporaryPath);
            bytesLeft_ = 0;
            return;
        }
        if (errno != EEXIST)
            return;
    }
}

bool DiskFile::Close()
{
    if (!stream_)
        return false;
    std::FILE* stream = std::exchange(stream_, nullptr);
    if (temporaryPath_.empty()) {
        const bool closed = std::fclose(stream) == 0;
        return closed && !File::HasFailed();
    }
    const bool saved = Replace(stream);
    temporaryPath_.clear();
    return saved;
}

bool DiskFile::Replace(std::FILE* stream)
{
    // The new content must be on disk before it takes the target's name.
    bool saved = !File::HasFailed() && std::fflush(stream) == 0 && ::fsync(::fileno(stream)) == 0;
    saved = std::fclose(stream) == 0 && saved;
    saved = saved && std::rename(temporaryPath_.c_str(), path_.c_str()) == 0;
    if (saved)
        SyncFolder(path_);
    else
        std::remove(temporaryPath_.c_str());
    return saved;
}

void DiskFile::Write(const void* bytes, int count)
{
    if (HasFailed() || count == 0)
        return;
    if (count < 0 || std::fwrite(bytes, 1, static_cast<std::size_t>(count), stream_) != static_cast<std::size_t>(count))
        MarkFailed();
}

void DiskFile::Read(void* bytes, int count)
{
    if (HasFailed() || count == 0)
        return;
    if (count < 0 || count > bytesLeft_) {
        MarkFailed();
        return;
    }
    const auto size = static_cast<std::size_t>(count);
    readBuffer_.resize(size);
    if (std::fread(readBuffer_.data(), 1, size, stream_) != size) {
        MarkFailed();
        return;
    }
    std::memcpy(bytes, readBuffer_.data(), size);
    bytesLeft_ -= count;
}

bool DiskFile::HasFailed() const
{
    return !stream_ || File::HasFailed();
}

std::int64_t DiskFile::GetBytesLeft() const
{
    return stream_ ? bytesLeft_ : 0;
}

} // namespace Core
