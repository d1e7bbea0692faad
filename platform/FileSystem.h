#pragma once

#include <string>
#include <vector>

namespace PAL {

struct ExecutablePathParts
{
    std::string name;
    std::string directory;
};

// Splits at the last '/' or '\': the file name, and the folder without a
// trailing separator. A path with neither gives the whole path for both.
ExecutablePathParts SplitExecutablePath(const std::string& path);

// The running program's file name and folder, from /proc/self/exe. Each
// returns a pointer into its own process-wide storage, which its next call
// overwrites. Main thread only.
const char* GetExecutableName();
const char* GetExecutableDirectory();

// Makes GetExecutableDirectory answer folder (tests point the program at
// their own resources this way); null goes back to the program's own folder.
void SetExecutableDirectory(const char* folder);

// Linux has no directory or system attribute of its own: a path is a
// directory when it is a folder, and a "system file" when it is neither a
// regular file nor a folder (device, FIFO, socket). A path that cannot be
// examined answers true to both. Paths are engine paths (see Core::NativePath).
bool IsDirectory(const std::string& path);
bool IsSystemFile(const std::string& path);

// Creates the folder (engine path) unless it exists; false when it does not
// exist afterwards. The parent must exist.
bool CreateDirectory(const std::string& path);

// Appends the name of every entry of folder, "." and ".." included, in the
// order the system gives them. A folder that cannot be read appends nothing.
void ListDirectory(const std::string& folder, std::vector<std::string>& names);

} // namespace PAL
