#pragma once

#include "core/Object.h"
#include "core/SmartPointer.h"
#include "math/Vector2D.h"
#include "platform/KeyRecord.h"

#include <cstdint>
#include <span>
#include <vector>

namespace PAL {
class Window;
}

namespace Input {

// A mouse's network record: the left, middle and right button records, a
// reserved byte, x and y in client coordinates (little-endian int32), then
// the in-window, moved and cursor-visible flags and a reserved byte.
inline constexpr int kMouseNetworkRecordSize = 28;

// The mouse as game code sees it: buttons 0 left, 1 middle, 2 right (any
// other index answers false), positions in client pixels with the origin at
// the bottom-left pixel and y growing upward. A local mouse reads the current
// input source; a remote one is fed by network records. Main thread only.
class Mouse : public Core::Object
{
public:
    // What a replay keeps of one update; positions in screen coordinates.
    struct ReplayRecord
    {
        std::int32_t previousX = 0;
        std::int32_t previousY = 0;
        bool moved = false;
        std::int32_t x = 0;
        std::int32_t y = 0;
    };

    // Reads this frame's position and buttons.
    virtual void Update() = 0;
    // Another update of the same drawn frame, without reading input: the
    // position and buttons as the frame's Update read them, so a move, a
    // press or a release shows in the frame's first update only, and a wait
    // for a still cursor counts updates whatever the frame rate.
    virtual void RepeatUpdate() = 0;
    // Moves the cursor to a client point and takes it as the position at
    // once; nothing without a window.
    virtual void SetPosition(int x, int y) = 0;
    virtual Math::Vector2D GetPosition() const = 0;
    // Clamped to the client area; (0, 0) without a window.
    virtual void GetPosition(int* x, int* y) const = 0;
    virtual int GetPositionX() const = 0;
    virtual int GetPositionY() const = 0;
    virtual bool IsInWindow() const = 0;
    // The position changed at the last update.
    virtual bool IsMoved() const = 0;
    virtual bool IsPressed(int button) const = 0;
    virtual bool IsTriggered(int button) const = 0;
    // Answers as IsTriggered.
    virtual bool IsDown(int button) const = 0;
    virtual bool IsUp(int button) const = 0;
    virtual void ShowCursor(bool show) = 0;
    virtual bool IsCursorVisible() const = 0;
    // The window whose client area positions refer to; it stays valid
    // across the window's recreation. Ignored by a remote mouse.
    virtual void SetWindow(PAL::Window* window) = 0;
    virtual PAL::Window* GetWindow() const = 0;
    // Clears the buttons and the moved flag and ignores input until the
    // cursor stays put for one update with no button down.
    virtual void Reset() = 0;

    // Remote mice only, and only a whole record of exactly 28 bytes.
    virtual void ApplyNetworkRecord(const std::uint8_t* record, int byteCount) = 0;
    // Local mice only (remote: null and 0): the record of the last update,
    // in a buffer of this mouse valid until its next call.
    virtual void MakeNetworkRecord(const std::uint8_t** record, int* byteCount) = 0;

    // Fills record always; true with the buttons held or just released at
    // the last update and their records, else the moved flag (lists
    // untouched).
    virtual bool GetReplayRecord(ReplayRecord* record, std::vector<std::uint8_t>* buttons,
                                 std::vector<KeyRecord>* records) const = 0;
    // Takes the recorded position, clears the buttons and gives each listed
    // button (0 to 2) its listed record, as far as both lists go.
    virtual void SetFromReplayRecord(const ReplayRecord& record, std::span<const std::uint8_t> buttons,
                                     std::span<const KeyRecord> records) = 0;
};

// A new local mouse, which also becomes the process-wide one.
Core::SmartPointer<Mouse> CreateMouse();
// A new remote mouse; never the process-wide one.
Core::SmartPointer<Mouse> CreateNetworkMouse();
// The process-wide mouse (no reference added), null when there is none.
Mouse* GetMouse();

} // namespace Input
