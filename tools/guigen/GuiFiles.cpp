/*
 * Paints the GUI's generated pictures from the tables of SkinTable.h and writes them along with
 * their binary skin files. WriteGuiFiles writes the arrow cursor, the one-colour squares, the
 * combo arrow overlays, and for each skin its ".gui" frame records from EncodeSkinFile and its
 * picture from DrawSkin. Frame coordinates count from the picture's bottom row, so PaintFrame and
 * SetFramePixel flip them into the raster's top-down rows.
 */
#include "tools/guigen/GuiFiles.h"

#include <bit>

namespace GuiGen {

namespace {

// Least significant byte first whatever the host's order: 0x01020304 is written as 04 03 02 01.
void PutUInt32(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The frame's pixel (i, j), counted from its bottom-left, in a picture of
// the given height whose rows run top down.
void SetFramePixel(Canvas::Raster& raster, const Frame& frame, int i, int j, Canvas::Rgba colour)
{
    const int x = static_cast<int>(frame.x) + i;
    // Flips to a top-down row: in a 128-high picture, j = 0 of a frame at y 72 lands on row 55.
    const int y = raster.GetHeight() - 1 - (static_cast<int>(frame.y) + j);
    raster.Set(x, y, colour);
}

void PaintMark(Canvas::Raster& raster, const FramePicture& picture)
{
    switch (picture.mark) {
    case Mark::None:
        return;
    case Mark::Cross:
        for (int i = 5; i <= 14; ++i) {
            SetFramePixel(raster, picture.frame, i, i, picture.markColour);
            SetFramePixel(raster, picture.frame, i, 19 - i, picture.markColour);
        }
        return;
    case Mark::Dot:
        for (int j = 4; j <= 8; ++j) {
            for (int i = 4; i <= 8; ++i)
                SetFramePixel(raster, picture.frame, i, j, picture.markColour);
        }
        return;
    }
}

void PaintFrame(Canvas::Raster& raster, const FramePicture& picture)
{
    const Frame& f = picture.frame;
    const auto height = static_cast<float>(raster.GetHeight());
    // Polygon corners are in top-down raster coordinates: a frame at y 96 with h 32 in a 128-high
    // picture spans rows 0 to 32.
    const float top = height - (f.y + f.h);
    const float bottom = height - f.y;
    const std::array<Canvas::Point, 4> corners = {{{f.x, top}, {f.x + f.w, top}, {f.x + f.w, bottom}, {f.x, bottom}}};
    // Fill, then outline, then mark, so each later layer covers the earlier ones where they
    // overlap.
    raster.FillPolygon(corners, picture.fill);
    if (picture.outlined)
        raster.OutlinePolygon(corners, picture.outline);
    PaintMark(raster, picture);
}

Canvas::Raster Solid(int side, Canvas::Rgba colour)
{
    Canvas::Raster raster(side, side);
    const float edge = static_cast<float>(side);
    const std::array<Canvas::Point, 4> square = {{{0, 0}, {edge, 0}, {edge, edge}, {0, edge}}};
    raster.FillPolygon(square, colour);
    return raster;
}

} // namespace

std::vector<std::uint8_t> EncodeSkinFile(std::span<const FramePicture> frames)
{
    std::vector<std::uint8_t> bytes;
    // The frame count, then 32 bytes per frame: the 7 form frames make 4 + 7 * 32 = 228 bytes.
    PutUInt32(bytes, static_cast<std::uint32_t>(frames.size()));
    for (const FramePicture& picture : frames) {
        const Frame& f = picture.frame;
        for (const float value : {f.x, f.y, f.w, f.h, f.centreLeft, f.centreRight, f.centreBottom, f.centreTop})
            PutUInt32(bytes, std::bit_cast<std::uint32_t>(value));
    }
    return bytes;
}

Canvas::Raster DrawSkin(const Skin& skin)
{
    Canvas::Raster raster(skin.width, skin.height);
    for (const FramePicture& picture : skin.frames)
        PaintFrame(raster, picture);
    return raster;
}

Canvas::Raster DrawArrowCursor()
{
    Canvas::Raster raster(kCursorSide, kCursorSide);
    // The white fill goes first so the black outline stays on top along the edges.
    raster.FillPolygon(kArrow, Opaque(255, 255, 255));
    raster.OutlinePolygon(kArrow, Opaque(0, 0, 0));
    return raster;
}

void WriteGuiFiles(const std::string& resourcesFolder)
{
    const std::string skins = resourcesFolder + "/Skins";
    Canvas::WritePng(DrawArrowCursor(), resourcesFolder + "/Cursors/Arrow.png");
    for (const SolidPicture& solid : kSolidPictures)
        Canvas::WritePng(Solid(solid.side, solid.colour), skins + "/" + solid.name);
    // Both overlays are the same triangle on a transparent square, differing only in colour.
    for (const OverlayPicture& overlay : kOverlays) {
        Canvas::Raster raster(kOverlaySide, kOverlaySide);
        raster.FillPolygon(kComboDownTriangle, overlay.colour);
        Canvas::WritePng(raster, skins + "/Overlays/" + overlay.name);
    }
    for (const Skin& skin : kSkins) {
        // Each skin's files go to Skins/<name>/<name>.gui and Skins/<name>/<name>.png.
        const std::string path = skins + "/" + skin.name + "/" + skin.name;
        Canvas::WriteBytes(EncodeSkinFile(skin.frames), path + ".gui");
        Canvas::WritePng(DrawSkin(skin), path + ".png");
    }
}

} // namespace GuiGen
