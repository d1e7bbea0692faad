#include "core/DiskFile.h"

#include "core/NativePath.h"
#include "core/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Core {

namespace {

// Temporary names a save may use: the target's name with ".tmp", then ".tmp1"
// and so on, one for each save of the same target running at once.
constexpr int kTemporaryNameAttempts = 100;

std::string TemporaryName(const std::string& path, int attempt)
{
    return path + ".tmp" + (attempt > 0 ? std::to_string(attempt) : std::string());
}

// A save holds a lock on its temporary file until it closes; a temporary file
// nobody holds was left by a save that crashed, and would otherwise take one
// of the names for good.
void RemoveIfStale(const std::string& temporaryPath)
{
    const int descriptor = ::open(temporaryPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
        ::unlink(temporaryPath.c_str());
    ::close(descriptor);
}

bool SameFile(int descriptor, const std::string& path)
{
    struct stat opened;
    struct stat named;
    return ::fstat(descriptor, &opened) == 0 && ::stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev
           && opened.st_ino == named.st_ino;
}

// A new temporary file under exactly this name, locked for the save; null with
// errno EEXIST when the name is taken.
std::FILE* CreateTemporary(const std::string& temporaryPath)
{
    // Exclusive creation: never write into a file another save is using.
    const int descriptor = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return nullptr;
    // Between the creation and the lock another save may have taken the new
    // file for stale and removed it; the name is then no longer ours.
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0 || !SameFile(descriptor, temporaryPath)) {
        ::close(descriptor);
        errno = EEXIST;
        return nullptr;
    }
    std::FILE* stream = ::fdopen(descriptor, "wb");
    if (!stream) {
        ::unlink(temporaryPath.c_str());
        ::close(descriptor);
    }
    return stream;
}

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

bool IsTemporarySaveName(const std::string& name)
{
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        const std::string suffix = TemporaryName(std::string(), attempt);
        if (name.size() > suffix.size() && name.ends_with(suffix))
            return true;
    }
    return false;
}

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
    writeError_.clear();
    if (mode == kModeRead)
        OpenForReading();
    else if (mode == kModeWrite)
        OpenForWriting();
}

void DiskFile::OpenForReading()
{
    // Only regular files open, and they have a size to check counts against.
    openError_ = {};
    std::FILE* stream = OpenRegularFile(path_, &openError_);
    if (!stream)
        return;
    struct stat status;
    if (::fstat(::fileno(stream), &status) != 0) {
        openError_ = {false, "cannot open " + path_ + ": " + std::strerror(errno)};
        std::fclose(stream);
        return;
    }
    stream_ = stream;
    bytesLeft_ = status.st_size;
}

void DiskFile::OpenForWriting()
{
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt)
        RemoveIfStale(TemporaryName(path_, attempt));
    writeError_ = "every temporary name beside it is taken";
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        std::string temporaryPath = TemporaryName(path_, attempt);
        std::FILE* stream = CreateTemporary(temporaryPath);
        if (stream) {
            stream_ = stream;
            temporaryPath_ = std::move(temporaryPath);
            bytesLeft_ = 0;
            writeError_.clear();
            return;
        }
        if (errno != EEXIST) {
            writeError_ = std::strerror(errno);
            return;
        }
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
    if (File::HasFailed() && writeError_.empty())
        writeError_ = "a write failed";
    if (writeError_.empty() && (std::fflush(stream) != 0 || ::fsync(::fileno(stream)) != 0))
        writeError_ = std::strerror(errno);
    if (std::fclose(stream) != 0 && writeError_.empty())
        writeError_ = std::strerror(errno);
    if (writeError_.empty() && std::rename(temporaryPath_.c_str(), path_.c_str()) != 0)
        writeError_ = std::strerror(errno);
    if (!writeError_.empty()) {
        std::remove(temporaryPath_.c_str());
        return false;
    }
    SyncFolder(path_);
    return true;
}

void DiskFile::Write(const void* bytes, int count)
{
    if (HasFailed() || count == 0)
        return;
    if (count < 0 || std::fwrite(bytes, 1, static_cast<std::size_t>(count), stream_) != static_cast<std::size_t>(count)) {
        if (!temporaryPath_.empty())
            writeError_ = count < 0 ? "a write of a negative size" : std::strerror(errno);
        MarkFailed();
    }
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
