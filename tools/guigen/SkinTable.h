#pragma once

#include "tools/canvas/Raster.h"

#include <array>
#include <span>

// What the GUI's generated pictures hold. The skins' frames tile with
// 2-pixel gutters, so nearest filtering never picks up a neighbour, and
// their fills differ, so a pixel tells the frames apart. Frame y counts from
// the picture's bottom row, as the skin file does (textures hold images
// bottom row first); everything else counts from the top.
namespace GuiGen {

// One frame record of a ".gui" file, in file order, in pixels.
struct Frame
{
    float x, y, w, h;
    float centreLeft, centreRight, centreBottom, centreTop;
};

// A drawing on some frame pixels, counted from the frame's bottom-left.
enum class Mark
{
    None,
    // (i, i) and (i, 19 - i) for i = 5 to 14.
    Cross,
    // Pixels 4 to 8 in both axes.
    Dot,
};

constexpr Canvas::Rgba Opaque(int r, int g, int b)
{
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b), 255};
}

// How a frame is painted: fill, an optional 1-pixel outline on its edge,
// then its mark.
struct FramePicture
{
    Frame frame;
    Canvas::Rgba fill;
    bool outlined = false;
    Canvas::Rgba outline{};
    Mark mark = Mark::None;
    Canvas::Rgba markColour{};
};

struct Skin
{
    const char* name;
    int width;
    int height;
    std::span<const FramePicture> frames;
};

// The form: caption, left, right and bottom borders, and the close button
// normal, pressed and hovered.
constexpr Canvas::Rgba kBorder = Opaque(224, 224, 224);
constexpr Canvas::Rgba kCloseOutline = Opaque(96, 96, 96);
constexpr Canvas::Rgba kCross = Opaque(64, 64, 64);
inline constexpr std::array<FramePicture, 7> kFormFrames = {{
    {{0, 96, 64, 32, 8, 56, 6, 26}, Opaque(255, 255, 255)},
    {{66, 96, 8, 32, 0, 8, 4, 28}, kBorder},
    {{76, 96, 8, 32, 0, 8, 4, 28}, kBorder},
    {{86, 120, 32, 8, 4, 28, 0, 8}, kBorder},
    {{0, 72, 20, 20, 4, 16, 4, 16}, Opaque(240, 240, 240), true, kCloseOutline, Mark::Cross, kCross},
    {{22, 72, 20, 20, 4, 16, 4, 16}, Opaque(160, 160, 160), true, kCloseOutline, Mark::Cross, kCross},
    {{44, 72, 20, 20, 4, 16, 4, 16}, Opaque(255, 200, 200), true, kCloseOutline, Mark::Cross, kCross},
}};

// The button: normal, pressed, hovered, focused, disabled.
constexpr std::array<FramePicture, 5> MakeButtonFrames()
{
    constexpr std::array<Canvas::Rgba, 5> fills = {Opaque(212, 208, 200), Opaque(160, 156, 150),
                                                   Opaque(232, 228, 220), Opaque(200, 212, 240),
                                                   Opaque(190, 190, 190)};
    std::array<FramePicture, 5> frames{};
    for (int k = 0; k < 5; ++k) {
        frames[k] = {{18.0f * k, 0, 16, 16, 2, 14, 2, 14},
                     fills[k],
                     true,
                     k == 4 ? Opaque(160, 160, 160) : Opaque(96, 96, 96)};
    }
    return frames;
}
inline constexpr std::array<FramePicture, 5> kButtonFrames = MakeButtonFrames();

// The radio button: focused, normal, disabled, hovered, pressed, then the
// same five checked.
constexpr std::array<FramePicture, 10> MakeRadioButtonFrames()
{
    constexpr std::array<Canvas::Rgba, 5> fills = {Opaque(220, 230, 255), Opaque(255, 255, 255),
                                                   Opaque(200, 200, 200), Opaque(240, 240, 255),
                                                   Opaque(180, 180, 200)};
    std::array<FramePicture, 10> frames{};
    for (int k = 0; k < 10; ++k) {
        const bool checked = k >= 5;
        frames[k] = {{16.0f * (k % 5), checked ? 0.0f : 16.0f, 13, 13, 6, 7, 6, 7},
                     fills[k % 5],
                     true,
                     Opaque(64, 64, 64),
                     checked ? Mark::Dot : Mark::None,
                     k == 7 ? Opaque(128, 128, 128) : Opaque(0, 0, 0)};
    }
    return frames;
}
inline constexpr std::array<FramePicture, 10> kRadioButtonFrames = MakeRadioButtonFrames();

inline constexpr std::array<Skin, 3> kSkins = {{
    {"DefaultFormSkin", 128, 128, kFormFrames},
    {"DefaultButtonSkin", 128, 16, kButtonFrames},
    {"DefaultRadioButtonSkin", 128, 32, kRadioButtonFrames},
}};

// Pictures of one colour, directly in the skins folder.
struct SolidPicture
{
    const char* name;
    int side;
    Canvas::Rgba colour;
};

inline constexpr std::array<SolidPicture, 2> kSolidPictures = {{
    {"White.png", 8, Opaque(255, 255, 255)},
    {"Gray.png", 8, Opaque(128, 128, 128)},
}};

// The combo box's arrow overlays, in the overlays folder.
struct OverlayPicture
{
    const char* name;
    Canvas::Rgba colour;
};

inline constexpr int kOverlaySide = 16;
inline constexpr std::array<Canvas::Point, 3> kComboDownTriangle = {{{3, 5}, {13, 5}, {8, 11}}};
inline constexpr std::array<OverlayPicture, 2> kOverlays = {{
    {"ComboDown.png", Opaque(0, 0, 0)},
    {"ComboDownDisabled.png", Opaque(128, 128, 128)},
}};

// The arrow cursor, its tip at pixel (0, 0): black outline, white inside.
inline constexpr int kCursorSide = 32;
inline constexpr std::array<Canvas::Point, 7> kArrow = {{{0, 0}, {0, 21}, {5, 16}, {9, 25}, {12, 24}, {8, 15}, {15, 15}}};

} // namespace GuiGen
