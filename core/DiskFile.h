#pragma once

#include "core/File.h"
#include "core/RegularFile.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Core {

// Whether a file name is one a save writes its new content under until it
// replaces the target: the target's name with ".tmp", ".tmp1" and so on. One
// a killed save left behind is no file of the game's own.
bool IsTemporarySaveName(const std::string& name);

// Object stream over a binary disk file. A file opened for writing is written
// beside its target under a temporary name and only replaces the target when
// Close succeeds, so a failed or interrupted save keeps the old content.
class DiskFile : public File
{
public:
    static constexpr int kModeRead = 0;
    static constexpr int kModeWrite = 1;

    DiskFile(const std::string& path, int mode);
    ~DiskFile() override;

    // Closes what is open, then opens path for reading (mode 0) or writing
    // (mode 1). Any other mode, or a failed open, leaves the file closed and
    // failed.
    void Open(const std::string& path, int mode);
    // True when an open file closed with nothing failed; for a file being
    // written, its content is then on disk under the target's name. Otherwise
    // false, and a target being replaced keeps its old content.
    bool Close();

    void Write(const void* bytes, int count) override;
    void Read(void* bytes, int count) override;
    // True when no file is open, or when a read, write or open failed.
    bool HasFailed() const override;
    std::int64_t GetBytesLeft() const override;
    // Why the last open for reading failed; empty after one that succeeded.
    const FileError& GetOpenError() const { return openError_; }
    // Why the last file opened for writing could not be opened, written or
    // put in place, in the system's words; empty while nothing failed.
    const std::string& GetWriteError() const { return writeError_; }

private:
    void OpenForReading();
    void OpenForWriting();
    bool Replace(std::FILE* stream);

    std::FILE* stream_ = nullptr;
    std::string path_;
    // Set while writing: where the new content goes until Close.
    std::string temporaryPath_;
    std::int64_t bytesLeft_ = 0;
    // Reads land here first, so a read that falls short changes nothing.
    std::vector<unsigned char> readBuffer_;
    FileError openError_;
    std::string writeError_;
};

} // namespace Core
