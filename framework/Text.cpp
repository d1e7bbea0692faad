#include "framework/Text.h"

#include "core/File.h"
#include "core/String.h"
#include "engine/FontCache.h"

namespace Kelvane {

namespace {

// The cache's font of that name; none without a cache.
Core::SmartPointer<Engine::BitmapFont> CachedFont(const std::string& name)
{
    // No cache instance means no font at all.
    Engine::FontCache* cache = Engine::FontCache::GetInstance();
    return cache ? cache->GetFont(name) : nullptr;
}

} // namespace

Text::Text(const std::string& text, const std::string& fontName)
    : renderText_(new Engine::Text(text, false))
{
    renderText_->SetFont(CachedFont(fontName));
    // Hanging the render text under the node makes it follow the object's node.
    GetNode()->Attach(renderText_.Get());
}

Text::Text(const Text& other)
    : GameObject(other)
    , renderText_(static_cast<Engine::Text*>(other.renderText_->Clone()))
{
    GetNode()->Attach(renderText_.Get());
    // The clone hook runs only for a copy that IsClonedScript reports.
    if (IsClonedScript())
        CallCloneHook(other);
}

void Text::SyncRenderObject(float)
{
    renderText_->SetColor(GetModulationColor());
    renderText_->SetOpacity(GetOpacity());
}

void Text::Write(Core::File& file)
{
    GameObject::Write(file);
    Core::WriteString(file, GetText());
    const auto& font = renderText_->GetFont();
    // Only the file name of the font's path goes out, empty when the text has no font.
    Core::WriteString(file, font ? Core::GetFileName(font->GetPath()) : std::string());
    file.WriteBool(IsHUDObject());
}

void Text::Read(Core::File& file)
{
    GameObject::Read(file);
    std::string text;
    std::string fontName;
    bool hud = false;
    Core::ReadString(file, text);
    Core::ReadString(file, fontName);
    file.ReadBool(hud);
    // A failed read keeps the previous string, font and HUD flag.
    if (file.HasFailed())
        return;
    SetText(text);
    // Saved games and peers name the font: only its base name is taken, and
    // a name that is no name gives the default font.
    const std::string stem = Core::GetStoredFileName(fontName);
    // An empty stem asks the cache for the font of an empty name instead of building a path from
    // nothing.
    renderText_->SetFont(CachedFont(stem.empty() ? std::string() : Engine::BitmapFont::MakeFontPath(stem)));
    SetVisible(GetVisible());
    SetHUDObject(hud);
}

void Text::NetworkSave(Core::File& file)
{
    GameObject::NetworkSave(file);
    Core::WriteString(file, GetText());
}

void Text::NetworkLoad(Core::File& file)
{
    GameObject::NetworkLoad(file);
    // The game object's part is read first, in the order NetworkSave wrote it.
    ReadNetworkText(file);
}

void Text::NetworkSyncSend(Core::File& file)
{
    GameObject::NetworkSyncSend(file);
    Core::WriteString(file, GetText());
    file.WriteBool(IsHUDObject());
}

void Text::NetworkSyncReceive(Core::File& file)
{
    GameObject::NetworkSyncReceive(file);
    ReadNetworkText(file);
    bool hud = false;
    // The HUD flag changes only when it was actually read.
    if (file.ReadBool(hud))
        SetHUDObject(hud);
}

void Text::ReadNetworkText(Core::File& file)
{
    // An empty string travels as a count of 0 and arrives empty.
    std::string text;
    Core::ReadString(file, text);
    // A failed read keeps the text already shown.
    if (!file.HasFailed())
        SetText(text);
}

} // namespace Kelvane
