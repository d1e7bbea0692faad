#include "framework/SavesFolder.h"

#include "core/String.h"
#include "framework/Game.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cctype>

namespace Kelvane {

namespace {

std::string SavesFolder()
{
    return Game::GetDirectory() + "\\Saves";
}

} // namespace

std::string SavesFilePath(const std::string& name)
{
    const std::string stored = Core::GetStoredFileName(name);
    return stored.empty() ? stored : SavesFolder() + "\\" + stored;
}

void ListSavesFiles(std::vector<std::string>& names)
{
    std::vector<std::string> entries;
    PAL::ListDirectory(SavesFolder(), entries);
    for (const std::string& entry : entries) {
        const std::string path = SavesFolder() + "\\" + entry;
        if (!PAL::IsDirectory(path) && !PAL::IsSystemFile(path))
            names.push_back(entry);
    }
}

bool EndsWithNoCase(const std::string& name, const std::string& suffix)
{
    if (name.size() < suffix.size())
        return false;
    const auto upper = [](char c) { return std::toupper(static_cast<unsigned char>(c)); };
    return std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [&upper](char a, char b) { return upper(a) == upper(b); });
}

} // namespace Kelvane
