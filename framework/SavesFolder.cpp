/*
 * Finds, lists and reads the files of the game directory's Saves folder. Files that did not open
 * or that exceed kMaxSavesFileBytes are refused, with the reason printed on stderr. Paths are
 * built with backslashes and are turned into the native form only in SavesFilePath.
 */
#include "framework/SavesFolder.h"

#include "core/DiskFile.h"
#include "core/NativePath.h"
#include "core/String.h"
#include "framework/Game.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace Kelvane {

namespace {

std::string SavesFolder()
{
    return Game::GetDirectory() + "\\Saves";
}

} // namespace

std::string SavesFilePath(const std::string& name)
{
    // The name is reduced to its stored form first; an empty result marks an unusable name and
    // gives an empty path.
    const std::string stored = Core::GetStoredFileName(name);
    // In the file system's form, as the messages that name it print it.
    return stored.empty() ? stored : Core::NativePath(SavesFolder() + "\\" + stored);
}

void ListSavesFiles(std::vector<std::string>& names)
{
    std::vector<std::string> entries;
    // Entries are appended to names, which is not cleared first.
    PAL::ListDirectory(SavesFolder(), entries);
    for (const std::string& entry : entries) {
        const std::string path = SavesFolder() + "\\" + entry;
        // Temporary save names are left out, so that what an interrupted save left behind is not
        // offered.
        if (!PAL::IsDirectory(path) && !PAL::IsSystemFile(path) && !Core::IsTemporarySaveName(entry))
            names.push_back(entry);
    }
}

bool IsReadableSavesFile(const Core::DiskFile& file, const std::string& path)
{
    if (file.HasFailed()) {
        // Nothing there is no saved game yet; anything else is named.
        if (!file.GetOpenError().missing)
            std::fprintf(stderr, "\"%s\" is not read: %s.\n", path.c_str(), file.GetOpenError().message.c_str());
        return false;
    }
    // The file's size is the bytes left just after opening; a file at exactly kMaxSavesFileBytes
    // is still read, and one byte more is refused.
    if (file.GetBytesLeft() <= kMaxSavesFileBytes)
        return true;
    // Shifting right by 20 gives the limit in MiB, which is 64.
    std::fprintf(stderr, "\"%s\" is not read: it is larger than %lld MiB.\n", path.c_str(),
                 static_cast<long long>(kMaxSavesFileBytes >> 20));
    return false;
}

bool ReadSavesFile(const std::string& path, std::vector<unsigned char>& bytes)
{
    Core::DiskFile file(path, Core::DiskFile::kModeRead);
    if (!IsReadableSavesFile(file, path))
        return false;
    // The whole file is sized at once, an allocation that the size check above keeps within
    // kMaxSavesFileBytes.
    bytes.resize(static_cast<std::size_t>(file.GetBytesLeft()));
    if (!bytes.empty())
        file.Read(bytes.data(), static_cast<int>(bytes.size()));
    return !file.HasFailed();
}

bool EndsWithNoCase(const std::string& name, const std::string& suffix)
{
    if (name.size() < suffix.size())
        return false;
    // Each char goes through unsigned char, because std::toupper on a negative char value is
    // undefined; "Run_GAMESAVED" thus ends with "_gameSaved".
    const auto upper = [](char c) { return std::toupper(static_cast<unsigned char>(c)); };
    // Only the last suffix.size() characters of name are compared, so an empty suffix matches any
    // name.
    return std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [&upper](char a, char b) { return upper(a) == upper(b); });
}

} // namespace Kelvane
