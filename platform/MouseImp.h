#pragma once

#include "platform/Mouse.h"
#include "platform/PressWatch.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"

#include <array>

namespace Core::Script {
struct BindingTable;
}

namespace Input {

class MouseImp : public Mouse
{
public:
    explicit MouseImp(bool remote);
    ~MouseImp() override;

    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();

    void Update() override;
    void RepeatUpdate() override;
    void SetPosition(int x, int y) override;
    Math::Vector2D GetPosition() const override;
    void GetPosition(int* x, int* y) const override;
    int GetPositionX() const override;
    int GetPositionY() const override;
    bool IsInWindow() const override;
    bool IsMoved() const override;
    bool IsPressed(int button) const override;
    bool IsTriggered(int button) const override;
    bool IsDown(int button) const override;
    bool IsUp(int button) const override;
    void ShowCursor(bool show) override;
    bool IsCursorVisible() const override;
    void SetWindow(PAL::Window* window) override;
    PAL::Window* GetWindow() const override;
    void Reset() override;
    void ApplyNetworkRecord(const std::uint8_t* record, int byteCount) override;
    void MakeNetworkRecord(const std::uint8_t** record, int* byteCount) override;
    bool GetReplayRecord(ReplayRecord* record, std::vector<std::uint8_t>* buttons,
                         std::vector<KeyRecord>* records) const override;
    void SetFromReplayRecord(const ReplayRecord& record, std::span<const std::uint8_t> buttons,
                             std::span<const KeyRecord> records) override;

private:
    // The record of a button index, or null for an index other than 0 to 2.
    const KeyRecord* RecordOf(int button) const;
    void ClearButtons();
    using ButtonStates = std::array<bool, kMouseButtonCount>;
    // One update from the last state read: the wait for a still cursor, then
    // the position and every button's record; wentDown holds the buttons
    // clicked since the read before.
    void ApplyPolledState(const ButtonStates& wentDown);

    // Built before sending on a local mouse, as received on a remote one.
    std::array<std::uint8_t, kMouseNetworkRecordSize> networkRecord_{};
    // Left, middle, right.
    std::array<KeyRecord, kMouseButtonCount> buttons_{};
    bool remote_;
    // Screen coordinates.
    PAL::ScreenPoint previous_;
    PAL::Window* window_ = nullptr;
    bool waitingForStillness_ = true;
    bool moved_ = false;
    // Screen coordinates, read at the last update.
    PAL::ScreenPoint cursor_;
    // What the last Update read, which the updates repeated in the same
    // drawn frame take again.
    PAL::ScreenPoint polledCursor_;
    ButtonStates polledButtons_{};
    // The buttons held or just released at the last update, with their records.
    std::vector<std::uint8_t> listedButtons_;
    std::vector<KeyRecord> listedRecords_;
    // Clicks too short for the button state to show.
    PressWatch presses_;
};

} // namespace Input
