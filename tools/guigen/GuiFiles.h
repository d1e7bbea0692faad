#pragma once

#include "tools/canvas/Raster.h"
#include "tools/guigen/SkinTable.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace GuiGen {

// The ".gui" file: the frame count as int32, then each frame's eight floats,
// all little-endian.
std::vector<std::uint8_t> EncodeSkinFile(std::span<const FramePicture> frames);
// The skin's picture: every frame painted, the gutters transparent.
Canvas::Raster DrawSkin(const Skin& skin);
Canvas::Raster DrawArrowCursor();

// Every skin, overlay and cursor file under the resources folder:
// Cursors\, Skins\, Skins\Overlays\ and Skins\<skin>\. Throws
// std::runtime_error when a file cannot be written.
void WriteGuiFiles(const std::string& resourcesFolder);

} // namespace GuiGen
