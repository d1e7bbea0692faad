/*
 * Checks the GUI's resource paths: backslash-separated, under a Resources folder beside the
 * executable, with skins and fonts nested in a folder of their own name, as in Skins\A\A. The
 * second test confirms that each listed file exists once converted to the native path form.
 */
#include "core/NativePath.h"
#include "gui/ResourcePaths.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(ResourcePaths, KeepTheEnginesFormUnderTheExecutable)
{
    const std::string resources = std::string(PAL::GetExecutableDirectory()) + "\\Resources";
    EXPECT_EQ(GUI::GetResourcesFolderName(), "Resources");
    EXPECT_EQ(GUI::GetSkinsFolder(), resources + "\\Skins");
    EXPECT_EQ(GUI::GetOverlaysFolder(), resources + "\\Skins\\Overlays");
    EXPECT_EQ(GUI::GetFontsFolder(), resources + "\\Fonts");
    EXPECT_EQ(GUI::GetCursorsFolder(), resources + "\\Cursors");
    EXPECT_EQ(GUI::GetSkinPath("A"), resources + "\\Skins\\A\\A");
    EXPECT_EQ(GUI::GetFontPath("F"), resources + "\\Fonts\\F\\F");
    EXPECT_EQ(GUI::GetOverlayPath("o.png"), resources + "\\Skins\\Overlays\\o.png");
    EXPECT_EQ(GUI::GetSkinFilePath("White.png"), resources + "\\Skins\\White.png");
    EXPECT_EQ(GUI::GetCursorPath("Arrow.png"), resources + "\\Cursors\\Arrow.png");
}

TEST(ResourcePaths, EveryFileTheGuiNamesIsBuilt)
{
    std::vector<std::string> files = {
        GUI::GetCursorPath("Arrow.png"),
        GUI::GetSkinFilePath("White.png"),
        GUI::GetSkinFilePath("Gray.png"),
        GUI::GetOverlayPath("ComboDown.png"),
        GUI::GetOverlayPath("ComboDownDisabled.png"),
        GUI::GetFontPath("DefaultFont") + ".fbf",
        GUI::GetFontPath("DefaultFont") + ".png",
    };
    // Skin names get their extensions appended to the nested path, such as
    // Skins\DefaultFormSkin\DefaultFormSkin.gui.
    for (const char* skin : {"DefaultFormSkin", "DefaultButtonSkin", "DefaultRadioButtonSkin"}) {
        files.push_back(GUI::GetSkinPath(skin) + ".gui");
        files.push_back(GUI::GetSkinPath(skin) + ".png");
    }
    for (const std::string& file : files)
        EXPECT_TRUE(std::filesystem::is_regular_file(Core::NativePath(file))) << file;
}

} // namespace
