#pragma once

#include <string>

// The engine paths of a level row's resources, below the executable's folder.
std::string LevelFontPath(const std::string& font);
std::string LevelSoundPath(const std::string& file);
std::string LevelImagePath(const std::string& image);
