#pragma once

#include "platform/Keyboard.h"
#include "platform/PressWatch.h"
#include "platform/VirtualKeys.h"

#include <array>

namespace Core::Script {
struct BindingTable;
}

namespace Input {

class KeyboardImp : public Keyboard
{
public:
    explicit KeyboardImp(bool remote);
    ~KeyboardImp() override;

    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();

    void Update() override;
    void RepeatUpdate() override;
    bool IsPressed(int key) const override;
    bool IsTriggered(int key) const override;
    bool IsDown(int key) const override;
    bool IsUp(int key) const override;
    bool AnyKey() const override;
    bool GetPressed(int* key) const override;
    bool GetTriggered(int* key) const override;
    std::uint8_t GetKeyAsChar(int key) const override;
    void Reset() override;
    void CancelWait() override;
    void ApplyNetworkRecords(const std::uint8_t* records, int byteCount) override;
    void CollectNetworkRecords(const std::uint8_t** records, int* byteCount) override;
    bool GetReplayLists(std::vector<std::uint8_t>* keys, std::vector<KeyRecord>* records) const override;
    void SetFromReplayLists(std::span<const std::uint8_t> keys, std::span<const KeyRecord> records) override;
    void SetReplayStopKey(int key) override;
    int GetReplayStopKey() const override;

private:
    // The record of an engine key index, or null outside the table.
    const KeyRecord* RecordOf(int key) const;
    // The lowest engine index from 6 on whose record has the flag set.
    bool FindFirst(std::uint8_t KeyRecord::*flag, int* key) const;
    void ClearRecords();
    // One update from the last state read: the wait for released keys, then
    // every key's record; pressed holds the keys that went down since the
    // read before.
    void ApplyPolledState(const KeyState& pressed);

    // Indexed by virtual-key code.
    std::array<KeyRecord, 256> records_{};
    // The key states the last Update read, which the updates repeated in
    // the same drawn frame take again.
    KeyState polled_{};
    bool remote_;
    // Every key held or just released at the last update, with its record.
    std::vector<std::uint8_t> listedKeys_;
    std::vector<KeyRecord> listedRecords_;
    // Taps too short for the key state to show.
    PressWatch presses_;
    int replayStopKey_;
    int waitCounter_ = 0;
    bool waitingForRelease_ = true;
    // What CollectNetworkRecords hands out.
    std::vector<std::uint8_t> networkRecords_;
};

} // namespace Input
