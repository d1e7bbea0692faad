/*
 * Keeps one font per name in a map, loading each on first lookup, and a process-wide cache pointer
 * that stays null until SetInstance sets it.
 */
#include "engine/FontCache.h"

namespace Engine {

namespace {

FontCache* instance = nullptr;

} // namespace

Core::SmartPointer<BitmapFont> FontCache::GetFont(const std::string& name)
{
    Core::SmartPointer<BitmapFont>& font = fonts_[name];
    if (!font)
        font = new BitmapFont(name);
    return font;
}

FontCache* FontCache::GetInstance()
{
    return instance;
}

void FontCache::SetInstance(FontCache* cache)
{
    instance = cache;
}

} // namespace Engine
