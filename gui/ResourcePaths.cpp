/*
 * Builds the GUI's resource paths by joining folder names with '\' onto the executable's
 * directory. Every folder is derived from ResourcesFolder, so changing it moves them all.
 */
#include "gui/ResourcePaths.h"

#include "engine/BitmapFont.h"
#include "platform/FileSystem.h"

namespace GUI {

namespace {

std::string ResourcesFolder()
{
    return std::string(PAL::GetExecutableDirectory()) + "\\" + GetResourcesFolderName();
}

} // namespace

std::string GetResourcesFolderName()
{
    return "Resources";
}

std::string GetSkinsFolder()
{
    return ResourcesFolder() + "\\Skins";
}

std::string GetOverlaysFolder()
{
    // Overlays sit inside the skins folder, not beside it.
    return GetSkinsFolder() + "\\Overlays";
}

std::string GetFontsFolder()
{
    return ResourcesFolder() + "\\Fonts";
}

std::string GetCursorsFolder()
{
    return ResourcesFolder() + "\\Cursors";
}

std::string GetSkinPath(const std::string& name)
{
    // For "DefaultRadioButtonSkin" this gives <exe
    // dir>\Resources\Skins\DefaultRadioButtonSkin\DefaultRadioButtonSkin.
    return GetSkinsFolder() + "\\" + name + "\\" + name;
}

std::string GetFontPath(const std::string& name)
{
    // The font cache's own layout.
    return Engine::BitmapFont::MakeFontPath(name);
}

std::string GetOverlayPath(const std::string& name)
{
    return GetOverlaysFolder() + "\\" + name;
}

std::string GetSkinFilePath(const std::string& name)
{
    return GetSkinsFolder() + "\\" + name;
}

std::string GetCursorPath(const std::string& name)
{
    return GetCursorsFolder() + "\\" + name;
}

} // namespace GUI
