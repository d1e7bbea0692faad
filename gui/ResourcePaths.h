#pragma once

#include <string>

// Where the GUI's files live, beside the executable. The strings keep the
// engine's '\' form (they are cache keys and go into saved files); the file
// system sees '/' when a file is opened.
namespace GUI {

// "Resources".
std::string GetResourcesFolderName();
std::string GetSkinsFolder();
std::string GetOverlaysFolder();
std::string GetFontsFolder();
std::string GetCursorsFolder();
// A skin lives in a folder of its own name: skins folder\name\name, without
// extension (the skin image adds ".gui" and ".png").
std::string GetSkinPath(const std::string& name);
// fonts folder\name\name, without extension.
std::string GetFontPath(const std::string& name);
std::string GetOverlayPath(const std::string& name);
// A file directly in the skins folder ("White.png").
std::string GetSkinFilePath(const std::string& name);
std::string GetCursorPath(const std::string& name);

} // namespace GUI
