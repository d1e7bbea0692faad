#pragma once

#include "platform/KeyRecord.h"
#include "platform/Mouse.h"

#include <cstdint>
#include <vector>

namespace Core {
class File;
}

namespace Kelvane {

// One recorded frame of player input: the keyboard's and the mouse's change
// lists when they reported changes, the mouse position and the frame's dt.
struct ReplayFrame
{
    bool keyboardChanged = false;
    bool mouseChanged = false;
    Input::Mouse::ReplayRecord mouse;
    // Virtual-key codes and their records.
    std::vector<std::uint8_t> keys;
    std::vector<Input::KeyRecord> keyRecords;
    // Button indices (0 to 2) and their records.
    std::vector<std::uint8_t> buttons;
    std::vector<Input::KeyRecord> buttonRecords;
    // Seconds.
    float dt = 0.0f;
};

// The replay-data file: the frame count, then per frame the keyboard flag and
// lists, the mouse flag and lists, the mouse position and dt.
void WriteReplayFrames(Core::File& file, const std::vector<ReplayFrame>& frames);
// Appends the stored frames. False, with the file failed and frames
// untouched, when anything is out of range: more keys or key records than
// 256 or buttons or button records than 3 in a frame, a flag byte other than
// 0 or 1, a dt that is not a finite number of 0 or more, or a count the bytes
// left cannot hold.
bool ReadReplayFrames(Core::File& file, std::vector<ReplayFrame>& frames);

} // namespace Kelvane
