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

// One frame of the replay-data file: the keyboard flag and lists, the mouse
// flag and lists, the mouse position and dt.
void WriteReplayFrame(Core::File& file, const ReplayFrame& frame);
// Replaces the frame with the stored one. False, with the file failed, when
// anything is out of range: more keys or
// key records than 256 or buttons or button records than 3, a flag byte other
// than 0 or 1, or a dt that is not a finite number of 0 or more.
bool ReadReplayFrame(Core::File& file, ReplayFrame& frame);
// The fewest bytes a stored frame takes: both flags, the position and dt.
inline constexpr int kMinReplayFrameBytes = 2 + 4 + 4 + 4;

} // namespace Kelvane
