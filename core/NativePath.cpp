#include "core/NativePath.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace Core {

namespace {

bool Exists(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringAsciiCase(const char* a, const std::string& b)
{
    std::size_t i = 0;
    for (; a[i] != '\0' && i < b.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    }
    return a[i] == '\0' && i == b.size();
}

// The entry of folder that matches name ignoring case, or empty. Of several
// such entries the byte-wise smallest is taken, so the answer does not depend
// on the order the file system lists them in.
std::string FindIgnoringCase(const std::string& folder, const std::string& name)
{
    DIR* directory = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!directory)
        return {};
    std::string found;
    while (const dirent* entry = ::readdir(directory)) {
        if (EqualIgnoringAsciiCase(entry->d_name, name) && (found.empty() || found > entry->d_name))
            found = entry->d_name;
    }
    ::closedir(directory);
    return found;
}

} // namespace

std::string NativePath(const std::string& path)
{
    std::string converted = path;
    std::replace(converted.begin(), converted.end(), '\\', '/');
    if (converted.empty() || Exists(converted))
        return converted;

    // Rebuild element by element; resolved holds the folder found so far.
    std::string resolved;
    std::size_t start = 0;
    if (converted[0] == '/') {
        resolved = "/";
        start = 1;
    }
    bool lookingUp = true;
    while (start <= converted.size()) {
        std::size_t end = converted.find('/', start);
        if (end == std::string::npos)
            end = converted.size();
        std::string element = converted.substr(start, end - start);
        const bool special = element.empty() || element == "." || element == "..";
        if (lookingUp && !special && !Exists(resolved + element)) {
            std::string match = FindIgnoringCase(resolved, element);
            if (match.empty())
                lookingUp = false; // nothing below a missing element can exist
            else
                element = match;
        }
        resolved += element;
        if (end < converted.size())
            resolved += '/';
        start = end + 1;
    }
    return resolved;
}

} // namespace Core
