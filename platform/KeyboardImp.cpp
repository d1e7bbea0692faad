#include "platform/KeyboardImp.h"

#include "platform/EngineKeyTable.h"
#include "platform/InputSource.h"
#include "platform/LittleEndian.h"

#include <algorithm>

namespace Input {

namespace {

Keyboard* processKeyboard = nullptr;

// A reset keyboard goes back to work after this many updates even while a
// key stays down (a key stuck down must not lock the game out).
constexpr int kMaxWaitUpdates = 120;

// The engine indices below this (mouse buttons, cancel, X buttons) are never
// reported as the pressed or triggered key.
constexpr int kFirstReportedKey = 6;
// Codes below this (mouse buttons, cancel, first X button) do not count as a
// key for AnyKey.
constexpr int kFirstAnyKeyCode = 6;

// Code 255 is never polled.
constexpr int kPolledCodes = 255;

// The US shifted digit row, for digits 0 to 9.
constexpr std::uint8_t kShiftedDigits[10] = {')', '!', '@', '#', '$', '%', '^', '&', '*', '('};

struct OemCharacter
{
    std::uint8_t plain;
    std::uint8_t shifted;
};

// The punctuation keys from engine index 155 on, US layout.
constexpr OemCharacter kOemCharacters[] = {
    {';', ':'}, {'=', '+'}, {',', '<'}, {'-', '_'}, {'.', '>'}, {'/', '?'},
    {'`', '~'}, {'[', '{'}, {'\\', '|'}, {']', '}'}, {'\'', '"'},
};
constexpr int kOemCount = static_cast<int>(std::size(kOemCharacters));

// The keypad's operators by engine index; 0 where the index types nothing
// here (the decimal point depends on Num Lock, the separator types nothing).
constexpr int kNumpadMultiply = 93;
constexpr std::uint8_t kNumpadOperators[] = {'*', '+', 0, '-', 0, '/'};
constexpr int kNumpadDecimal = 97;

} // namespace

KeyboardImp::KeyboardImp(bool remote) : remote_(remote), replayStopKey_(EngineKey::kEscape)
{
}

KeyboardImp::~KeyboardImp()
{
    if (processKeyboard == this)
        processKeyboard = nullptr;
}

void KeyboardImp::Update()
{
    if (remote_)
        return;
    GetInputSource().GetKeyState(polled_);
    // A key tapped since the last update is held for this one; its generic
    // Shift, Ctrl or Alt with it.
    const KeyState pressed = presses_.TakePresses();
    for (std::size_t code = 0; code < polled_.size(); ++code)
        polled_[code] |= pressed[code];
    AddGenericModifiers(polled_);
    ApplyPolledState(pressed);
}

void KeyboardImp::RepeatUpdate()
{
    // The frame's presses counted at its first update.
    if (!remote_)
        ApplyPolledState(KeyState{});
}

void KeyboardImp::ApplyPolledState(const KeyState& pressed)
{
    const KeyState& state = polled_;
    if (waitingForRelease_) {
        ++waitCounter_;
        const bool anyDown = std::any_of(state.begin(), state.begin() + kPolledCodes,
                                         [](std::uint8_t key) { return (key & kKeyDownBit) != 0; });
        if (waitCounter_ <= kMaxWaitUpdates && anyDown)
            return;
        waitingForRelease_ = false;
        waitCounter_ = 0;
    }
    listedKeys_.clear();
    listedRecords_.clear();
    for (int code = 0; code < kPolledCodes; ++code) {
        KeyRecord& record = records_[code];
        if (record.Update((state[code] & kKeyDownBit) != 0, (pressed[code] & kKeyDownBit) != 0)) {
            listedKeys_.push_back(static_cast<std::uint8_t>(code));
            listedRecords_.push_back(record);
        }
    }
}

const KeyRecord* KeyboardImp::RecordOf(int key) const
{
    return IsEngineKey(key) ? &records_[kEngineKeyTable[key]] : nullptr;
}

bool KeyboardImp::IsPressed(int key) const
{
    const KeyRecord* record = RecordOf(key);
    return record && record->held;
}

bool KeyboardImp::IsTriggered(int key) const
{
    const KeyRecord* record = RecordOf(key);
    return record && record->triggered;
}

bool KeyboardImp::IsDown(int key) const
{
    const KeyRecord* record = RecordOf(key);
    return record && record->down;
}

bool KeyboardImp::IsUp(int key) const
{
    const KeyRecord* record = RecordOf(key);
    return record && record->up;
}

bool KeyboardImp::AnyKey() const
{
    return std::any_of(records_.begin() + kFirstAnyKeyCode, records_.end(),
                       [](const KeyRecord& record) { return record.held != 0; });
}

bool KeyboardImp::FindFirst(std::uint8_t KeyRecord::*flag, int* key) const
{
    for (int index = kFirstReportedKey; index < kEngineKeyCount; ++index) {
        if (records_[kEngineKeyTable[index]].*flag) {
            *key = index;
            return true;
        }
    }
    return false;
}

bool KeyboardImp::GetPressed(int* key) const
{
    return FindFirst(&KeyRecord::held, key);
}

bool KeyboardImp::GetTriggered(int* key) const
{
    return FindFirst(&KeyRecord::triggered, key);
}

std::uint8_t KeyboardImp::GetKeyAsChar(int key) const
{
    InputSource& source = GetInputSource();
    const bool shift = IsPressed(EngineKey::kLeftShift) || IsPressed(EngineKey::kRightShift);
    if (key == EngineKey::kTab)
        return '\t';
    if (key == EngineKey::kEnter)
        return '\n';
    if (key == EngineKey::kSpace)
        return ' ';
    if (key >= EngineKey::kDigit0 && key < EngineKey::kDigit0 + 10) {
        const int digit = key - EngineKey::kDigit0;
        return shift ? kShiftedDigits[digit] : static_cast<std::uint8_t>('0' + digit);
    }
    if (key >= EngineKey::kA && key <= EngineKey::kZ) {
        const bool upper = source.IsCapsLockOn() != shift;
        return static_cast<std::uint8_t>((upper ? 'A' : 'a') + key - EngineKey::kA);
    }
    if (key >= EngineKey::kNumpad0 && key <= EngineKey::kNumpad9)
        return source.IsNumLockOn() ? static_cast<std::uint8_t>('0' + key - EngineKey::kNumpad0) : 0;
    if (key == kNumpadDecimal)
        return source.IsNumLockOn() ? '.' : 0;
    if (key >= kNumpadMultiply && key < kNumpadMultiply + static_cast<int>(std::size(kNumpadOperators)))
        return kNumpadOperators[key - kNumpadMultiply];
    if (key >= EngineKey::kFirstOem && key < EngineKey::kFirstOem + kOemCount) {
        const OemCharacter& character = kOemCharacters[key - EngineKey::kFirstOem];
        return shift ? character.shifted : character.plain;
    }
    return 0;
}

void KeyboardImp::ClearRecords()
{
    records_.fill(KeyRecord{});
}

void KeyboardImp::Reset()
{
    ClearRecords();
    // The lists must not go on naming keys whose records are cleared: a
    // replay recorded during the wait would replay them as held.
    listedKeys_.clear();
    listedRecords_.clear();
    // The counter goes on from where it stands: 0 after any finished wait.
    waitingForRelease_ = true;
}

void KeyboardImp::CancelWait()
{
    waitingForRelease_ = false;
    waitCounter_ = 0;
}

void KeyboardImp::ApplyNetworkRecords(const std::uint8_t* records, int byteCount)
{
    if (!remote_ || !records || byteCount < 0)
        return;
    Reset();
    for (int offset = 0; byteCount - offset >= kKeyNetworkRecordSize; offset += kKeyNetworkRecordSize) {
        const std::uint8_t* record = records + offset;
        const std::int32_t code = ReadInt32LE(record + 8);
        if (code >= 0 && code < static_cast<std::int32_t>(records_.size()))
            records_[code] = KeyRecord::ReadBytes(record);
    }
}

void KeyboardImp::CollectNetworkRecords(const std::uint8_t** records, int* byteCount)
{
    *records = nullptr;
    *byteCount = 0;
    if (remote_)
        return;
    networkRecords_.clear();
    for (int code = 0; code < static_cast<int>(records_.size()); ++code) {
        if (!records_[code].IsActive())
            continue;
        std::uint8_t record[kKeyNetworkRecordSize] = {};
        records_[code].WriteBytes(record);
        WriteInt32LE(record + 8, code);
        networkRecords_.insert(networkRecords_.end(), std::begin(record), std::end(record));
    }
    if (networkRecords_.empty())
        return;
    *records = networkRecords_.data();
    *byteCount = static_cast<int>(networkRecords_.size());
}

bool KeyboardImp::GetReplayLists(std::vector<std::uint8_t>* keys, std::vector<KeyRecord>* records) const
{
    if (listedKeys_.empty())
        return false;
    *keys = listedKeys_;
    *records = listedRecords_;
    return true;
}

void KeyboardImp::SetFromReplayLists(std::span<const std::uint8_t> keys, std::span<const KeyRecord> records)
{
    ClearRecords();
    const std::size_t count = std::min(keys.size(), records.size());
    for (std::size_t i = 0; i < count; ++i)
        records_[keys[i]] = records[i];
}

void KeyboardImp::SetReplayStopKey(int key)
{
    replayStopKey_ = key;
}

int KeyboardImp::GetReplayStopKey() const
{
    return replayStopKey_;
}

Core::SmartPointer<Keyboard> CreateKeyboard()
{
    auto* keyboard = new KeyboardImp(false);
    processKeyboard = keyboard;
    return keyboard;
}

Core::SmartPointer<Keyboard> CreateNetworkKeyboard()
{
    return new KeyboardImp(true);
}

Keyboard* GetKeyboard()
{
    return processKeyboard;
}

} // namespace Input
