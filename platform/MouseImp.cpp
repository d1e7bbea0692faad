/*
 * Implements the mouse in two modes chosen at construction. A local mouse polls the input source
 * on each update, while a remote one only keeps the last network record and decodes from it. A
 * local update reads the cursor in screen coordinates and the buttons, merges in clicks its
 * PressWatch saw, and after Reset waits for a still cursor. It then updates each button's
 * KeyRecord and lists the changed ones for replays. Getters turn the screen position into
 * bottom-left-origin client pixels, using the attached window's client area at call time.
 */
#include "platform/MouseImp.h"

#include "platform/InputSource.h"
#include "platform/LittleEndian.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace Input {

namespace {

// Set by CreateMouse and cleared only by that same mouse's destructor; a second CreateMouse takes
// over, and destroying the first then leaves the pointer alone.
Mouse* processMouse = nullptr;

// Where the fields of the network record stand.
constexpr int kButtonsOffset = 0;
// Bytes 15 and 27 are always written as zero; x and y are four-byte little-endian, and the three
// flags take one byte each, 28 bytes in all.
constexpr int kReservedOffset = 15;
constexpr int kXOffset = 16;
constexpr int kYOffset = 20;
constexpr int kInWindowOffset = 24;
constexpr int kMovedOffset = 25;
constexpr int kVisibleOffset = 26;
constexpr int kLastReservedOffset = 27;

bool operator!=(const PAL::ScreenPoint& a, const PAL::ScreenPoint& b)
{
    return a.x != b.x || a.y != b.y;
}

// Positions come from replays too, so the arithmetic on them is wide enough
// for any int32.
int ClampToSize(std::int64_t value, int size)
{
    // With size 640, 700 gives 639 and -5 gives 0; a size of 0 or less pins every value to 0.
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::max(size - 1, 0)));
}

int Saturate(std::int64_t value)
{
    // Keeps a screen coordinate computed from a far-off client point inside int instead of letting
    // it wrap.
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// The client row, counted from the top, of a row counted from the bottom.
std::int64_t FlipRow(std::int64_t row, int height)
{
    // With height 480, row 0 (the bottom) is client row 479 and row 479 is row 0; the flip is its
    // own inverse.
    return std::int64_t{height} - 1 - row;
}

} // namespace

MouseImp::MouseImp(bool remote) : remote_(remote)
{
}

MouseImp::~MouseImp()
{
    // Only the process-wide mouse clears the pointer, so destroying a remote mouse leaves GetMouse
    // untouched.
    if (processMouse == this)
        processMouse = nullptr;
}

void MouseImp::Update()
{
    if (remote_)
        return;
    InputSource& source = GetInputSource();
    // A button clicked since the last update is held for this one.
    const KeyState pressed = presses_.TakePresses();
    ButtonStates wentDown{};
    for (int button = 0; button < kMouseButtonCount; ++button) {
        // Treating a clicked button as held for this update means a press and release that both
        // fall between two updates still shows as a press.
        wentDown[button] = (pressed[kMouseButtonKeys[button]] & kKeyDownBit) != 0;
        polledButtons_[button] = source.IsMouseButtonDown(button) || wentDown[button];
    }
    polledCursor_ = source.GetCursorPosition();
    ApplyPolledState(wentDown);
}

void MouseImp::RepeatUpdate()
{
    // The frame's clicks counted at its first update.
    if (!remote_)
        ApplyPolledState(ButtonStates{});
}

void MouseImp::ApplyPolledState(const ButtonStates& wentDown)
{
    // While waiting, each update only follows the cursor. Records change again only once an update
    // reads the same position as the one before, with all three buttons up. That still update then
    // carries on below with moved_ false.
    if (waitingForStillness_) {
        cursor_ = polledCursor_;
        if (cursor_ != previous_) {
            previous_ = cursor_;
            return;
        }
        if (std::find(polledButtons_.begin(), polledButtons_.end(), true) != polledButtons_.end())
            return;
        waitingForStillness_ = false;
    }
    // The lists describe this update alone, so they are emptied before the buttons are walked.
    listedButtons_.clear();
    listedRecords_.clear();
    cursor_ = polledCursor_;
    moved_ = cursor_ != previous_;
    previous_ = cursor_;
    for (int button = 0; button < kMouseButtonCount; ++button) {
        KeyRecord& record = buttons_[button];
        // A button whose record reports a change is listed along with a copy of its record as it
        // stands after this update.
        if (record.Update(polledButtons_[button], wentDown[button])) {
            listedButtons_.push_back(static_cast<std::uint8_t>(button));
            listedRecords_.push_back(record);
        }
    }
}

void MouseImp::SetPosition(int x, int y)
{
    if (!window_)
        return;
    InputSource& source = GetInputSource();
    const PAL::ScreenRect area = source.GetClientArea(*window_);
    // Client to screen: in an area at (100, 50) sized 640x480, client (10, 0) becomes screen (110,
    // 529). The point is not clamped, and cursor_ changes at once while previous_ keeps the last
    // update's position.
    cursor_ = {Saturate(std::int64_t{area.x} + x), Saturate(area.y + FlipRow(y, area.height))};
    source.SetCursorPosition(*window_, cursor_);
}

Math::Vector2D MouseImp::GetPosition() const
{
    int x = 0;
    int y = 0;
    GetPosition(&x, &y);
    return {static_cast<float>(x), static_cast<float>(y)};
}

void MouseImp::GetPosition(int* x, int* y) const
{
    // A remote mouse answers the position exactly as stored in the record, which the sender
    // clamped when building it.
    if (remote_) {
        *x = ReadInt32LE(&networkRecord_[kXOffset]);
        *y = ReadInt32LE(&networkRecord_[kYOffset]);
        return;
    }
    if (!window_) {
        *x = 0;
        *y = 0;
        return;
    }
    // The inverse of SetPosition's mapping, then clamped: screen (110, 529) in the same area gives
    // (10, 0), and a cursor left of the window gives x 0.
    const PAL::ScreenRect area = GetInputSource().GetClientArea(*window_);
    *x = ClampToSize(std::int64_t{cursor_.x} - area.x, area.width);
    *y = ClampToSize(FlipRow(std::int64_t{cursor_.y} - area.y, area.height), area.height);
}

int MouseImp::GetPositionX() const
{
    int x = 0;
    int y = 0;
    GetPosition(&x, &y);
    return x;
}

int MouseImp::GetPositionY() const
{
    int x = 0;
    int y = 0;
    GetPosition(&x, &y);
    return y;
}

bool MouseImp::IsInWindow() const
{
    if (remote_)
        return networkRecord_[kInWindowOffset] != 0;
    if (!window_)
        return false;
    const PAL::ScreenRect area = GetInputSource().GetClientArea(*window_);
    const std::int64_t x = std::int64_t{cursor_.x} - area.x;
    const std::int64_t y = std::int64_t{cursor_.y} - area.y;
    // Tests the unclamped position of the last update against the client area as it is now, so a
    // moved window can change the answer between updates.
    return x >= 0 && x < area.width && y >= 0 && y < area.height;
}

bool MouseImp::IsMoved() const
{
    return moved_;
}

const KeyRecord* MouseImp::RecordOf(int button) const
{
    return button >= 0 && button < kMouseButtonCount ? &buttons_[button] : nullptr;
}

bool MouseImp::IsPressed(int button) const
{
    const KeyRecord* record = RecordOf(button);
    return record && record->held;
}

bool MouseImp::IsTriggered(int button) const
{
    const KeyRecord* record = RecordOf(button);
    return record && record->triggered;
}

bool MouseImp::IsDown(int button) const
{
    const KeyRecord* record = RecordOf(button);
    return record && record->down;
}

bool MouseImp::IsUp(int button) const
{
    const KeyRecord* record = RecordOf(button);
    return record && record->up;
}

void MouseImp::ShowCursor(bool show)
{
    if (!remote_)
        GetInputSource().ShowCursor(show);
}

bool MouseImp::IsCursorVisible() const
{
    if (remote_)
        return networkRecord_[kVisibleOffset] != 0;
    return GetInputSource().IsCursorShown();
}

void MouseImp::SetWindow(PAL::Window* window)
{
    if (!remote_)
        window_ = window;
}

PAL::Window* MouseImp::GetWindow() const
{
    return window_;
}

void MouseImp::ClearButtons()
{
    buttons_.fill(KeyRecord{});
}

void MouseImp::Reset()
{
    if (remote_)
        return;
    moved_ = false;
    // Reads the cursor straight from the source, so the wait for stillness compares against where
    // the cursor is now.
    cursor_ = GetInputSource().GetCursorPosition();
    previous_ = cursor_;
    ClearButtons();
    // As the keyboard's: no button listed whose record is cleared.
    listedButtons_.clear();
    listedRecords_.clear();
    waitingForStillness_ = true;
}

void MouseImp::ApplyNetworkRecord(const std::uint8_t* record, int byteCount)
{
    if (!remote_ || !record || byteCount != kMouseNetworkRecordSize)
        return;
    // The whole record is kept because position, in-window and visibility are decoded from it on
    // each query; moved_ and the buttons are decoded here once.
    std::copy(record, record + kMouseNetworkRecordSize, networkRecord_.begin());
    moved_ = networkRecord_[kMovedOffset] != 0;
    for (int button = 0; button < kMouseButtonCount; ++button)
        buttons_[button] = KeyRecord::ReadBytes(&networkRecord_[kButtonsOffset + button * KeyRecord::kByteCount]);
}

void MouseImp::MakeNetworkRecord(const std::uint8_t** record, int* byteCount)
{
    *record = nullptr;
    *byteCount = 0;
    if (remote_)
        return;
    for (int button = 0; button < kMouseButtonCount; ++button)
        buttons_[button].WriteBytes(&networkRecord_[kButtonsOffset + button * KeyRecord::kByteCount]);
    int x = 0;
    int y = 0;
    GetPosition(&x, &y);
    networkRecord_[kReservedOffset] = 0;
    WriteInt32LE(&networkRecord_[kXOffset], x);
    WriteInt32LE(&networkRecord_[kYOffset], y);
    // In-window and visibility are taken at send time, while the buttons and the moved flag are as
    // of the last update.
    networkRecord_[kInWindowOffset] = IsInWindow() ? 1 : 0;
    networkRecord_[kMovedOffset] = moved_ ? 1 : 0;
    networkRecord_[kVisibleOffset] = IsCursorVisible() ? 1 : 0;
    networkRecord_[kLastReservedOffset] = 0;
    *record = networkRecord_.data();
    *byteCount = kMouseNetworkRecordSize;
}

bool MouseImp::GetReplayRecord(ReplayRecord* record, std::vector<std::uint8_t>* buttons,
                               std::vector<KeyRecord>* records) const
{
    *record = {previous_.x, previous_.y, moved_, cursor_.x, cursor_.y};
    // The record just filled holds screen coordinates, not the client ones the getters return.
    if (listedButtons_.empty())
        return moved_;
    *buttons = listedButtons_;
    *records = listedRecords_;
    return true;
}

void MouseImp::SetFromReplayRecord(const ReplayRecord& record, std::span<const std::uint8_t> buttons,
                                   std::span<const KeyRecord> records)
{
    cursor_ = {record.x, record.y};
    // The record's previous position is not read; moved_ compares against this mouse's own
    // previous_.
    moved_ = cursor_ != previous_;
    previous_ = cursor_;
    ClearButtons();
    const std::size_t count = std::min(buttons.size(), records.size());
    for (std::size_t i = 0; i < count; ++i) {
        // An index of 3 or more is skipped, and that button stays cleared.
        if (buttons[i] < kMouseButtonCount)
            buttons_[buttons[i]] = records[i];
    }
}

Core::SmartPointer<Mouse> CreateMouse()
{
    auto* mouse = new MouseImp(false);
    processMouse = mouse;
    return mouse;
}

Core::SmartPointer<Mouse> CreateNetworkMouse()
{
    return new MouseImp(true);
}

Mouse* GetMouse()
{
    return processMouse;
}

} // namespace Input
