/*
 * Stores and loads one frame of recorded input: keyboard and mouse change lists behind flags of 0
 * or 1, then the mouse position and dt. Reading checks every count against a per-device limit and
 * against the bytes left before any vector grows. The file is failed on any flag, count or dt that
 * is out of range.
 */
#include "framework/ReplayFrame.h"

#include "core/File.h"

#include <array>
#include <cmath>

namespace Kelvane {

namespace {

// Limits for the keyboard and the mouse lists; a larger count fails the file.
constexpr std::uint32_t kMaxKeys = 256;
constexpr std::uint32_t kMaxButtons = 3;

// Each list is a uint32 count and its indices as raw bytes, then a second count and each record as
// its fixed kByteCount bytes.
void WriteLists(Core::File& file, const std::vector<std::uint8_t>& indices,
                const std::vector<Input::KeyRecord>& records)
{
    file.WriteUInt32(static_cast<std::uint32_t>(indices.size()));
    if (!indices.empty())
        file.Write(indices.data(), static_cast<int>(indices.size()));
    file.WriteUInt32(static_cast<std::uint32_t>(records.size()));
    for (const Input::KeyRecord& record : records) {
        // Records pass through a fixed byte array, so each stored record takes exactly kByteCount
        // bytes.
        std::array<std::uint8_t, Input::KeyRecord::kByteCount> bytes{};
        record.WriteBytes(bytes.data());
        file.Write(bytes.data(), static_cast<int>(bytes.size()));
    }
}

// Refuses a count above limit, and CheckCount then tests it against the bytes left at bytesEach
// per entry; for example, 3 records need 3 × kByteCount bytes.
bool ReadCount(Core::File& file, std::uint32_t limit, int bytesEach, std::uint32_t& count)
{
    if (!file.ReadUInt32(count))
        return false;
    if (count > limit)
        file.MarkFailed();
    return file.CheckCount(count, bytesEach);
}

bool ReadLists(Core::File& file, std::uint32_t limit, std::vector<std::uint8_t>& indices,
               std::vector<Input::KeyRecord>& records)
{
    std::uint32_t count = 0;
    if (!ReadCount(file, limit, 1, count))
        return false;
    // The resize is bounded, because count has passed both the limit and the byte check.
    indices.resize(count);
    if (count > 0)
        file.Read(indices.data(), static_cast<int>(count));
    // The records use the same limit, and their count is not required to match the count of
    // indices.
    if (file.HasFailed() || !ReadCount(file, limit, Input::KeyRecord::kByteCount, count))
        return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::array<std::uint8_t, Input::KeyRecord::kByteCount> bytes{};
        file.Read(bytes.data(), static_cast<int>(bytes.size()));
        if (file.HasFailed())
            return false;
        // Records are appended; ReadReplayFrame resets the frame first, so the lists start out
        // empty.
        records.push_back(Input::KeyRecord::ReadBytes(bytes.data()));
    }
    return true;
}

// A stored flag is 0 or 1.
bool ReadFlag(Core::File& file, bool& flag)
{
    std::uint8_t value = 0;
    if (!file.ReadByte(value))
        return false;
    if (value > 1)
        file.MarkFailed();
    // A byte of 2 sets the flag to false, but the file has already failed, so the caller gets
    // false.
    flag = value == 1;
    return !file.HasFailed();
}

} // namespace

bool ReadReplayFrame(Core::File& file, ReplayFrame& frame)
{
    // Starting from a default frame means that a device without changes keeps empty lists and that
    // nothing from an earlier frame is left behind.
    frame = ReplayFrame();
    if (!ReadFlag(file, frame.keyboardChanged))
        return false;
    if (frame.keyboardChanged && !ReadLists(file, kMaxKeys, frame.keys, frame.keyRecords))
        return false;
    if (!ReadFlag(file, frame.mouseChanged))
        return false;
    if (frame.mouseChanged && !ReadLists(file, kMaxButtons, frame.buttons, frame.buttonRecords))
        return false;
    // The position and dt are read whatever the flags say, which is why even an empty frame takes
    // kMinReplayFrameBytes.
    file.ReadInt32(frame.mouse.x);
    file.ReadInt32(frame.mouse.y);
    file.ReadFloat(frame.dt);
    // NaN, the infinities and negative values fail the file; a dt of 0 is accepted.
    if (!std::isfinite(frame.dt) || frame.dt < 0.0f)
        file.MarkFailed();
    return !file.HasFailed();
}

void WriteReplayFrame(Core::File& file, const ReplayFrame& frame)
{
    file.WriteBool(frame.keyboardChanged);
    // The lists are written only behind a true flag, matching the reader.
    if (frame.keyboardChanged)
        WriteLists(file, frame.keys, frame.keyRecords);
    file.WriteBool(frame.mouseChanged);
    if (frame.mouseChanged)
        WriteLists(file, frame.buttons, frame.buttonRecords);
    file.WriteInt32(frame.mouse.x);
    file.WriteInt32(frame.mouse.y);
    file.WriteFloat(frame.dt);
}

} // namespace Kelvane
