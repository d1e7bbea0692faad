#pragma once

#include "core/Base.h"

#include <cstdint>
#include <vector>

namespace Core {
class File;
}

namespace Collision2D {

// Id a cell answers when it shows no tile, or a tile without frames.
inline constexpr std::int32_t kNoTileId = 255;
// Frames a tile may hold, in a file or a stream.
inline constexpr std::int32_t kMaximumTileFrames = 65536;

// One frame of a tile's animation.
struct TileFrame
{
    std::int32_t image = 0;
    // Seconds the frame is shown.
    float delay = 0.0f;
    // What the tile tests report while the frame shows.
    std::uint8_t id = 0;
};

// An animated tile of a tile map: its frames cycle while it is activated.
class Tile : public Core::Base
{
public:
    // Stored sizes: one frame (image, delay, id), and a tile without frames
    // (count, current frame, elapsed time, flag).
    static constexpr int kFrameStreamSize = 9;
    static constexpr int kMinStreamSize = 13;

    // Pushes the object with its script table.
    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();

    std::int32_t GetFrameCount() const { return static_cast<std::int32_t>(frames.size()); }
    // Moves on to the next frame once the current one has been shown for its
    // delay; a tile with one frame or none, or not activated, stays put.
    void Update(float dt);
    // The current frame's id and image; 255 and 0 without a frame.
    std::int32_t CurrentId() const;
    std::int32_t CurrentImage() const;
    // Takes another tile's frames (copied, never shared), current frame,
    // elapsed time and activation.
    void CopyAnimation(const Tile& other);

    void Write(Core::File& file) const;
    // Nothing changes unless the whole record was read and checked.
    bool Read(Core::File& file);

    std::vector<TileFrame> frames;
    std::int32_t currentFrame = 0;
    // Seconds the current frame has been shown.
    float elapsedTime = 0.0f;
    bool isActivated = false;

private:
    const TileFrame* GetCurrentFrame() const;
};

} // namespace Collision2D
