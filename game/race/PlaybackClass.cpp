/*
 * Reads and writes ghost files and drives the ghost replay. Start finds the sprites, resets the
 * run and loads the track's ghost file; each Update then appends the body's pose to recorded_ once
 * per interval and moves the ghost between two neighbouring loaded samples, fading it once they
 * end. Save writes recorded_ as a ghost file, while Write and Read keep both sample sets and the
 * replay's progress in a saved game, after which GoOnAfterLoad finds the sprites again.
 */
#include "game/race/PlaybackClass.h"

#include "core/MemoryFile.h"
#include "core/NativePath.h"
#include "core/RegularFile.h"
#include "core/ReportOnce.h"
#include "core/String.h"
#include "framework/Game.h"
#include "framework/SavedGameVersion.h"
#include "framework/Sprite.h"
#include "game/common/GameUtilities.h"
#include "game/common/SaveFiles.h"
#include "math/FloatStream.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// x, y and rotation angle; every sample index is multiplied by this to reach its floats.
constexpr std::int32_t kFloatsPerSample = 3;
constexpr std::int64_t kFloatBytes = 4;
// The count and the most floats a ghost holds.
constexpr std::size_t kMaxGhostFileBytes = (1 + kMaxGhostFloats) * kFloatBytes;
// Far below every track.
const Math::Vector2D kHiddenPosition{0.0f, -10000.0f};
// The ghost fades out over this long once its samples end.
constexpr float kFadeSeconds = 1.0f;

// A count of -3, 4 or 1080003 fails; 0 and 1080000 pass.
bool IsSampleFloatCount(std::int32_t count)
{
    return count >= 0 && count % kFloatsPerSample == 0 && count <= kMaxGhostFloats;
}

bool AllFinite(const std::vector<float>& values)
{
    return std::all_of(values.begin(), values.end(), [](float value) { return std::isfinite(value); });
}

// Samples inside a record, written as a ghost file holds them; anything
// else fails the file.
void ReadRecordSamples(Core::File& file, std::vector<float>& samples)
{
    // The count is checked by the file before the vector is sized from it.
    std::int32_t count = 0;
    file.ReadInt32(count);
    if (!IsSampleFloatCount(count) || !file.CheckCount(count, kFloatBytes)) {
        file.MarkFailed();
        return;
    }
    samples.assign(static_cast<std::size_t>(count), 0.0f);
    for (float& value : samples)
        file.ReadFloat(value);
    // A record holding NaN or infinity fails the whole saved game instead of being played.
    if (!AllFinite(samples))
        file.MarkFailed();
}

} // namespace

std::vector<float> ReadGhostSamples(Core::File& file, std::string* why)
{
    const auto refuse = [why](const std::string& reason) {
        if (why)
            *why = reason;
        return std::vector<float>();
    };
    // Each refusal returns an empty vector, the same result a count of 0 gives, so only why tells
    // them apart.
    std::int32_t count = 0;
    if (!file.ReadInt32(count))
        return refuse("it has no count");
    if (!IsSampleFloatCount(count))
        return refuse("its count " + std::to_string(count) + " is no number of samples");
    // The bytes after the count must match exactly: a count of 6 needs 24 bytes, and trailing
    // bytes refuse the file too.
    if (file.GetBytesLeft() != count * kFloatBytes)
        return refuse("its count of " + std::to_string(count) + " floats does not match its " +
                      std::to_string(file.GetBytesLeft()) + " bytes of samples");
    std::vector<float> samples(static_cast<std::size_t>(count));
    for (float& value : samples)
        file.ReadFloat(value);
    if (file.HasFailed())
        return refuse("it cannot be read to its end");
    if (!AllFinite(samples))
        return refuse("it holds a value that is no number");
    return samples;
}

void WriteGhostSamples(Core::File& file, const std::vector<float>& samples)
{
    // Update stops recording at kMaxGhostFloats, so the count written for recorded_ stays within
    // what ReadGhostSamples accepts.
    file.WriteInt32(static_cast<std::int32_t>(samples.size()));
    for (const float value : samples)
        file.WriteFloat(value);
}

PlaybackClass::PlaybackClass(const PlaybackClass& other)
    : Object(other)
{
}

void PlaybackClass::Start(int trackNumber, float interval)
{
    FindObjects(trackNumber, interval);
    // The run is reset before Load, which sets isLoaded_ only when the file holds samples.
    timer_ = Kelvane::StepTime();
    sampleIndex_ = 0;
    stopped_ = false;
    isLoaded_ = false;
    if (ghost_) {
        ghost_->SetPosition(kHiddenPosition);
        ghost_->SetRotationAngle(0.0f);
    }
    Load(path_);
    fromPosition_ = Math::Vector2D();
    toPosition_ = Math::Vector2D();
    toAngle_ = 0.0f;
    fromAngle_ = 0.0f;
    fadeTime_ = Kelvane::StepTime();
}

void PlaybackClass::FindObjects(int trackNumber, float interval)
{
    interval_ = interval;
    ghost_ = FindObjectByName<Kelvane::Sprite>("ghost");
    body_ = FindObjectByName<Kelvane::Sprite>("body");
    // Other track numbers leave path_ as it was, so Load and Save do nothing on a fresh replay.
    if (trackNumber >= kFirstTrack && trackNumber <= kLastTrack)
        path_ = "\\Saves\\Playback\\playback" + Core::IntToString(trackNumber) + ".bin";
}

void PlaybackClass::Write(Core::File& file)
{
    WriteGhostSamples(file, recorded_);
    WriteGhostSamples(file, loaded_);
    file.WriteBool(isLoaded_);
    file.WriteBool(stopped_);
    timer_.Write(file);
    file.WriteUInt32(static_cast<std::uint32_t>(sampleIndex_));
    // Read takes these six floats back in the same order: the from pose, then the to pose.
    const float poses[] = {fromPosition_.x, fromPosition_.y, fromAngle_, toPosition_.x, toPosition_.y, toAngle_};
    Math::WriteFloats(file, poses);
    fadeTime_.Write(file);
}

void PlaybackClass::Read(Core::File& file)
{
    // Returning here leaves objectsToFind_ false, so GoOnAfterLoad does nothing after such a
    // record.
    if (Kelvane::HoldsPreviousSavedGame(file))
        return;
    ReadRecordSamples(file, recorded_);
    ReadRecordSamples(file, loaded_);
    file.ReadBool(isLoaded_);
    file.ReadBool(stopped_);
    timer_.Read(file);
    std::uint32_t index = 0;
    file.ReadUInt32(index);
    sampleIndex_ = index;
    float poses[6] = {};
    Math::ReadFiniteFloats(file, poses);
    fromPosition_ = Math::Vector2D(poses[0], poses[1]);
    fromAngle_ = poses[2];
    toPosition_ = Math::Vector2D(poses[3], poses[4]);
    toAngle_ = poses[5];
    fadeTime_.Read(file);
    // The ghost plays only samples it holds.
    if (isLoaded_ ? sampleIndex_ >= LoadedSampleCount() : sampleIndex_ != 0)
        file.MarkFailed();
    // Set after every read of a current record; with 10 loaded samples the check above accepts an
    // index of 0 to 9, and only 0 without a ghost.
    objectsToFind_ = true;
}

void PlaybackClass::GoOnAfterLoad(int trackNumber, float interval)
{
    if (!objectsToFind_)
        return;
    objectsToFind_ = false;
    // Only the sprites and path_ are found again; the loaded samples from the record stay and no
    // file is read.
    FindObjects(trackNumber, interval);
}

void PlaybackClass::Load(const std::string& relativePath)
{
    // An empty path would name the executable's folder itself.
    if (relativePath.empty())
        return;
    // Said once: every restart loads the file again.
    const std::string path = Core::NativePath(Kelvane::Game::GetDirectory() + relativePath);
    std::string bytes;
    Core::FileError failure;
    const auto report = [&path](const std::string& why) {
        Core::ReportOnce("Ghost \"" + path + "\" not shown: " + why + ".");
    };
    // A missing file is silent and other failures are reported; the size limit passed is (1 +
    // 1080000) × 4 = 4,320,004 bytes.
    if (!Core::ReadRegularFile(path, bytes, kMaxGhostFileBytes, &failure)) {
        if (!failure.missing)
            report(failure.message);
        return;
    }
    Core::MemoryFile file(bytes.data(), static_cast<int>(bytes.size()));
    std::string why;
    loaded_ = ReadGhostSamples(file, &why);
    if (!why.empty())
        report("the file is damaged: " + why);
    // A count-0 file gives no samples and no reason, so it hides the ghost without a report.
    isLoaded_ = !loaded_.empty();
}

bool PlaybackClass::Save()
{
    // Empty for tracks outside 1 to 10 and before Start.
    if (path_.empty())
        return false;
    Core::MemoryFile bytes;
    WriteGhostSamples(bytes, recorded_);
    const Core::ByteBuffer& buffer = bytes.GetBuffer();
    return WriteSaveFile(Kelvane::Game::GetDirectory() + path_,
                         std::string(reinterpret_cast<const char*>(buffer.GetData()),
                                     static_cast<std::size_t>(buffer.GetSize())));
}

void PlaybackClass::Update(float dt)
{
    // A stopped replay neither records nor moves the ghost.
    if (stopped_)
        return;
    timer_ += dt;
    const std::size_t samples = LoadedSampleCount();
    // An interval that is a whole number of updates samples on its last.
    if (timer_.Reached(interval_)) {
        // Only one interval is taken per update, so at most one sample is recorded per update; as
        // kMaxGhostFloats is a multiple of three, recording stops at exactly 1080000 floats.
        timer_ -= Kelvane::StepTime(interval_);
        // A run past the longest a ghost file holds records no more, so its
        // saved games and its ghost file still read.
        if (body_ && recorded_.size() < static_cast<std::size_t>(kMaxGhostFloats))
            recorded_.insert(recorded_.end(), {body_->GetPositionX(), body_->GetPositionY(), body_->GetRotationAngle()});
        // The pair steps forward only while a next sample exists: with 5 samples the index stops
        // at 4.
        if (isLoaded_ && sampleIndex_ + 1 < samples) {
            fromPosition_ = LoadedPosition(sampleIndex_);
            fromAngle_ = LoadedAngle(sampleIndex_);
            ++sampleIndex_;
            toPosition_ = LoadedPosition(sampleIndex_);
            toAngle_ = LoadedAngle(sampleIndex_);
        }
    }
    if (!ghost_)
        return;
    // Without a ghost file the sprite stays hidden and fully transparent.
    if (!isLoaded_) {
        ghost_->SetPosition(kHiddenPosition);
        ghost_->SetOpacity(0.0f);
        return;
    }
    if (sampleIndex_ + 1 < samples) {
        // The time since the last sample taken, with the interval, places the ghost between the
        // from and to poses.
        const float t = timer_.Seconds();
        ghost_->SetPosition(Math::Vector2D(Lerp(t, interval_, fromPosition_.x, toPosition_.x),
                                           Lerp(t, interval_, fromPosition_.y, toPosition_.y)));
        ghost_->SetRotationAngle(Lerp(t, interval_, fromAngle_, toAngle_));
        return;
    }
    // The stored run is over: the ghost stays at its last sample and fades.
    ghost_->SetPosition(LoadedPosition(sampleIndex_));
    ghost_->SetRotationAngle(LoadedAngle(sampleIndex_));
    // Opacity is set only while the fade time is under one second.
    fadeTime_ += dt;
    if (!fadeTime_.Reached(kFadeSeconds))
        ghost_->SetOpacity(EaseOutCubic(fadeTime_.Seconds(), kFadeSeconds, 1.0f, 0.0f));
}

Math::Vector2D PlaybackClass::LoadedPosition(std::size_t index) const
{
    // Sample 2 takes floats 6 and 7, its angle float 8; the index must be below LoadedSampleCount.
    return Math::Vector2D(loaded_[index * kFloatsPerSample], loaded_[index * kFloatsPerSample + 1]);
}

float PlaybackClass::LoadedAngle(std::size_t index) const
{
    return loaded_[index * kFloatsPerSample + 2];
}

std::size_t PlaybackClass::LoadedSampleCount() const
{
    return loaded_.size() / kFloatsPerSample;
}
