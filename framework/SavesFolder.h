#pragma once

#include <string>
#include <vector>

namespace Kelvane {

// The file of that name inside the executable's "Saves" folder: only the
// name after the last '\' or '/' counts, and a name that leaves "", "." or
// ".." gives an empty path.
std::string SavesFilePath(const std::string& name);

// The plain files of the "Saves" folder, in the order the system lists them:
// folders and system files are left out.
void ListSavesFiles(std::vector<std::string>& names);

// The endings of a replay's two files: its starting state and its frames.
inline constexpr const char* kReplayStateSuffix = "_gameSaved";
inline constexpr const char* kReplayDataSuffix = "_replayData";

// Whether name ends with suffix, compared without case.
bool EndsWithNoCase(const std::string& name, const std::string& suffix);

} // namespace Kelvane
