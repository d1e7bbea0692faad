/*
 * Animates a tile through its frames and stores it. Update steps through the frames by their
 * delays, the accessors read the current frame after a range check, and Write and Read share one
 * field order, with Read checking everything before it changes the tile.
 */
#include "collision/Tile.h"

#include "core/File.h"

namespace Collision2D {

void Tile::Update(float dt)
{
    if (!isActivated || frames.size() <= 1 || !GetCurrentFrame())
        return;
    elapsedTime += dt;
    // At most one frame per call, and leftover time is dropped: with a delay of 0.1 and dt 0.25
    // the tile moves on one frame and starts it at 0.
    if (frames[static_cast<std::size_t>(currentFrame)].delay <= elapsedTime) {
        elapsedTime = 0.0f;
        currentFrame = (currentFrame + 1) % GetFrameCount();
    }
}

const TileFrame* Tile::GetCurrentFrame() const
{
    if (currentFrame < 0 || currentFrame >= GetFrameCount())
        return nullptr;
    return &frames[static_cast<std::size_t>(currentFrame)];
}

std::int32_t Tile::CurrentId() const
{
    const TileFrame* frame = GetCurrentFrame();
    return frame ? frame->id : kNoTileId;
}

std::int32_t Tile::CurrentImage() const
{
    const TileFrame* frame = GetCurrentFrame();
    return frame ? frame->image : 0;
}

void Tile::CopyAnimation(const Tile& other)
{
    frames = other.frames;
    currentFrame = other.currentFrame;
    elapsedTime = other.elapsedTime;
    isActivated = other.isActivated;
}

void Tile::Write(Core::File& file) const
{
    file.WriteInt32(GetFrameCount());
    for (const TileFrame& frame : frames) {
        // Four, four and one bytes per frame, the 9 of kFrameStreamSize; the tail adds four, four
        // and one more, giving 13 for a tile without frames.
        file.WriteInt32(frame.image);
        file.WriteFloat(frame.delay);
        file.WriteByte(frame.id);
    }
    file.WriteInt32(currentFrame);
    file.WriteFloat(elapsedTime);
    file.WriteBool(isActivated);
}

bool Tile::Read(Core::File& file)
{
    std::int32_t count = 0;
    if (!file.ReadInt32(count))
        return false;
    if (count < 0) {
        file.MarkFailed();
        return false;
    }
    if (!file.CheckCount(count, kFrameStreamSize))
        return false;
    std::vector<TileFrame> read(static_cast<std::size_t>(count));
    for (TileFrame& frame : read) {
        // These reads are not checked one by one; HasFailed is consulted once, after all of them.
        file.ReadInt32(frame.image);
        file.ReadFloat(frame.delay);
        file.ReadByte(frame.id);
    }
    std::int32_t current = 0;
    float elapsed = 0.0f;
    bool activated = false;
    file.ReadInt32(current);
    file.ReadFloat(elapsed);
    file.ReadBool(activated);
    if (file.HasFailed())
        return false;
    // The current frame indexes the frames; a tile without any keeps 0.
    if (count == 0 ? current != 0 : (current < 0 || current >= count)) {
        file.MarkFailed();
        return false;
    }
    // Committed only here, so a failed read leaves the frames, current frame, time and flag as
    // they were.
    frames = std::move(read);
    currentFrame = current;
    elapsedTime = elapsed;
    isActivated = activated;
    return true;
}

} // namespace Collision2D
