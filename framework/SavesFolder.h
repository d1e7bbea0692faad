#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Core {
class DiskFile;
}

namespace Kelvane {

// The file of that name inside the executable's "Saves" folder: only the
// name after the last '\' or '/' counts, and a name that leaves "", "." or
// ".." gives an empty path.
std::string SavesFilePath(const std::string& name);

// The plain files of the "Saves" folder, in the order the system lists them:
// folders, system files and what a killed save left behind are left out.
void ListSavesFiles(std::vector<std::string>& names);

// Far above any level's saved game or any replay: a larger file is refused,
// and nothing larger is written.
inline constexpr std::int64_t kMaxSavesFileBytes = std::int64_t{64} << 20;

// Whether a file opened for reading from path may be read: false when it did
// not open, or when it is larger than kMaxSavesFileBytes; one line on stderr
// names the file and why, unless nothing is there.
bool IsReadableSavesFile(const Core::DiskFile& file, const std::string& path);
// The whole file, or false when it is not readable as above or a read fails.
bool ReadSavesFile(const std::string& path, std::vector<unsigned char>& bytes);

// The endings of a replay's two files: its starting state and its frames.
inline constexpr const char* kReplayStateSuffix = "_gameSaved";
inline constexpr const char* kReplayDataSuffix = "_replayData";

// Whether name ends with suffix, compared without case.
bool EndsWithNoCase(const std::string& name, const std::string& suffix);

} // namespace Kelvane
