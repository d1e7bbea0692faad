#pragma once

#include "framework/ReplayFrame.h"

#include <cstdint>
#include <memory>

namespace Core {
class File;
class MemoryFile;
}

namespace Kelvane {

// The frames of a replay in their stored form, one after another as the
// replay-data file holds them: a frame costs its stored bytes (14 for a frame
// without changes), and is decoded only when it is played. Recording appends
// at the end; playback takes the frames in order from the first.
class ReplayTape
{
public:
    ReplayTape();
    ReplayTape(const ReplayTape&) = delete;
    ReplayTape& operator=(const ReplayTape&) = delete;
    ~ReplayTape();

    void Clear();
    std::uint32_t GetCount() const { return count_; }

    // False, the tape unchanged, when the replay-data file would grow past
    // the largest file the game reads back.
    bool Append(const ReplayFrame& frame);
    // The next frame not yet taken; false when none is left.
    bool TakeNext(ReplayFrame& frame);

    // The replay-data file: the frame count, then every frame.
    void Write(Core::File& file) const;
    // Replaces the tape with the stored frames. False, with the file failed
    // and the tape unchanged, for a count the bytes left cannot hold or any
    // frame that ReadReplayFrame refuses.
    bool Read(Core::File& file);

private:
    std::unique_ptr<Core::MemoryFile> frames_;
    std::uint32_t count_ = 0;
};

} // namespace Kelvane
