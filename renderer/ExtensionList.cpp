/*
 * Splits a driver's space-separated extension string into names and looks up a name in that list.
 */
#include "renderer/ExtensionList.h"

#include <algorithm>

namespace Renderer {

void SplitExtensionString(const char* text, std::vector<std::string>& names)
{
    names.clear();
    if (!text)
        return;
    std::string name;
    for (const char* c = text; *c; ++c) {
        if (*c == ' ') {
            names.push_back(name);
            name.clear();
        } else if (name.size() < kMaxExtensionNameLength) {
            name += *c;
        }
    }
    if (!name.empty())
        names.push_back(name);
}

bool HasExtension(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace Renderer
