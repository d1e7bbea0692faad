#pragma once

#include "core/Object.h"
#include "core/SmartPointer.h"
#include "platform/KeyRecord.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Input {

// A key's network record: its five record bytes, three zero bytes, and the
// virtual-key code as a little-endian int32.
inline constexpr int kKeyNetworkRecordSize = 12;

// The keyboard as game code sees it: keys by engine key index (0 to 195,
// EngineKeyTable.h), polled once per frame. Indices outside that range answer
// false (and GetKeyAsChar 0). A local keyboard reads the current input source;
// a remote one is fed by network records and never polled. Main thread only.
class Keyboard : public Core::Object
{
public:
    // Reads this frame's key states.
    virtual void Update() = 0;
    // Another update of the same drawn frame, without reading input: the
    // keys as the frame's Update read them, so a key that went down or up
    // triggers or reports its release in the frame's first update only, and
    // a wait for released keys counts updates whatever the frame rate.
    virtual void RepeatUpdate() = 0;
    virtual bool IsPressed(int key) const = 0;
    virtual bool IsTriggered(int key) const = 0;
    // Answers as IsTriggered.
    virtual bool IsDown(int key) const = 0;
    // Released at the last update that changed the key.
    virtual bool IsUp(int key) const = 0;
    // Any key held apart from the mouse buttons and cancel (codes 1 to 5).
    virtual bool AnyKey() const = 0;
    // The lowest engine index from 6 on that is held (triggered); false, key
    // untouched, when there is none.
    virtual bool GetPressed(int* key) const = 0;
    virtual bool GetTriggered(int* key) const = 0;
    // The character a key types on a US layout, or 0.
    virtual std::uint8_t GetKeyAsChar(int key) const = 0;
    // Clears every key and ignores input until all keys are up, or for at
    // most 120 updates.
    virtual void Reset() = 0;
    virtual void CancelWait() = 0;

    // Remote keyboards only: every key cleared, then each whole 12-byte
    // record applied. Null records or a negative count change nothing.
    virtual void ApplyNetworkRecords(const std::uint8_t* records, int byteCount) = 0;
    // Local keyboards only: one record per key with any state, in ascending
    // code order, in a buffer of this keyboard that stays valid until its
    // next call; null and 0 when there is none.
    virtual void CollectNetworkRecords(const std::uint8_t** records, int* byteCount) = 0;

    // The keys (virtual-key codes) held or just released at the last update
    // and their records; false, outputs untouched, when there are none.
    virtual bool GetReplayLists(std::vector<std::uint8_t>* keys, std::vector<KeyRecord>* records) const = 0;
    // Every key cleared, then each listed key given its listed record, as far
    // as both lists go.
    virtual void SetFromReplayLists(std::span<const std::uint8_t> keys, std::span<const KeyRecord> records) = 0;
    // The engine key index that ends a replay's playback.
    virtual void SetReplayStopKey(int key) = 0;
    virtual int GetReplayStopKey() const = 0;
};

// A new local keyboard, which also becomes the process-wide one.
Core::SmartPointer<Keyboard> CreateKeyboard();
// A new remote keyboard; never the process-wide one.
Core::SmartPointer<Keyboard> CreateNetworkKeyboard();
// The process-wide keyboard (no reference added), null when there is none.
Keyboard* GetKeyboard();

} // namespace Input
