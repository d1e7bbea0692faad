#include "framework/ReplayTape.h"

#include "core/MemoryFile.h"
#include "framework/SavesFolder.h"

#include <algorithm>
#include <limits>

namespace Kelvane {

namespace {

// The frames' bytes behind the count, in a file within the cap.
constexpr std::int64_t kMaxFrameBytes = kMaxSavesFileBytes - 4;

} // namespace

ReplayTape::ReplayTape()
    : frames_(std::make_unique<Core::MemoryFile>())
{
}

ReplayTape::~ReplayTape() = default;

void ReplayTape::Clear()
{
    frames_ = std::make_unique<Core::MemoryFile>();
    count_ = 0;
}

bool ReplayTape::Append(const ReplayFrame& frame)
{
    Core::MemoryFile stored;
    WriteReplayFrame(stored, frame);
    const Core::ByteBuffer& bytes = stored.GetBuffer();
    if (count_ == std::numeric_limits<std::uint32_t>::max()
        || frames_->GetBuffer().GetSize() + std::int64_t{bytes.GetSize()} > kMaxFrameBytes)
        return false;
    frames_->Write(bytes.GetData(), bytes.GetSize());
    ++count_;
    return true;
}

bool ReplayTape::TakeNext(ReplayFrame& frame)
{
    return frames_->GetBytesLeft() > 0 && ReadReplayFrame(*frames_, frame);
}

void ReplayTape::Write(Core::File& file) const
{
    file.WriteUInt32(count_);
    const Core::ByteBuffer& bytes = frames_->GetBuffer();
    if (bytes.GetSize() > 0)
        file.Write(bytes.GetData(), bytes.GetSize());
}

bool ReplayTape::Read(Core::File& file)
{
    std::uint32_t count = 0;
    if (!file.ReadUInt32(count) || !file.CheckCount(count, kMinReplayFrameBytes))
        return false;
    // Each frame is stored again as it was read: the tape takes at most the
    // bytes the file has left, reserved at once rather than grown.
    auto frames = std::make_unique<Core::MemoryFile>();
    frames->Reserve(static_cast<int>(std::min(file.GetBytesLeft(), kMaxFrameBytes)));
    ReplayFrame frame;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!ReadReplayFrame(file, frame))
            return false;
        WriteReplayFrame(*frames, frame);
    }
    if (frames->HasFailed() || frames->GetBuffer().GetSize() > kMaxFrameBytes) {
        file.MarkFailed();
        return false;
    }
    frames_ = std::move(frames);
    count_ = count;
    return true;
}

} // namespace Kelvane
