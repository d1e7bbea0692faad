#pragma once

#include "core/SmartPointer.h"
#include "engine/BitmapFont.h"

#include <map>
#include <string>

namespace Engine {

// One font per name for the whole application, loaded on first request and
// held until the cache is cleared. The rendering application owns the cache
// and publishes it. Main thread only.
class FontCache
{
public:
    FontCache() = default;
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The font stored under exactly this name, else a new one made from the
    // name and stored under it: the empty name (the default font) and the
    // default font's full path are two entries.
    Core::SmartPointer<BitmapFont> GetFont(const std::string& name);
    // Releases every font.
    void Clear() { fonts_.clear(); }
    int GetFontCount() const { return static_cast<int>(fonts_.size()); }

    // The process's cache, or null.
    static FontCache* GetInstance();
    static void SetInstance(FontCache* cache);

private:
    std::map<std::string, Core::SmartPointer<BitmapFont>> fonts_;
};

} // namespace Engine
