/*
 * Keeps a playlist's tracks bound to sound data that its jukebox has loaded, marks which have
 * played in the current cycle, and stores the list to and from a Core::File. Tracks enter only
 * through AddTrack, both when added directly and when read. A track whose name matches no loaded
 * data is therefore dropped. Writing stores each name in the jukebox's stored form, and reading
 * turns it back with TrackFileName before the match.
 */
#include "framework/Playlist.h"

#include "core/File.h"
#include "framework/JukeBox.h"
#include "sound/SoundData.h"

#include <algorithm>

namespace Kelvane {

Playlist::Playlist(const std::string& name, JukeBox* owner)
    : name_(name)
    , owner_(owner)
{
}

bool Playlist::AddTrack(const std::string& fileName, std::int32_t repeatCount)
{
    // Without an owner there is no data to match against, and a full list refuses before any
    // search is done.
    if (!owner_ || tracks_.size() >= kMaxTracks)
        return false;
    const std::vector<SoundData*>& loaded = owner_->GetTrackData();
    const auto data =
        std::find_if(loaded.begin(), loaded.end(), [&](const SoundData* track) { return track->GetName() == fileName; });
    if (data == loaded.end())
        return false;
    // A negative repeat count is clamped, so -3 becomes 0 and the track plays once; every new
    // track starts unplayed.
    tracks_.push_back({fileName, *data, std::max(repeatCount, 0), false});
    return true;
}

const Playlist::Track* Playlist::GetTrack(std::int32_t index) const
{
    if (index < 0 || index >= GetTrackCount())
        return nullptr;
    return &tracks_[static_cast<std::size_t>(index)];
}

void Playlist::SetPlayed(std::int32_t index, bool played)
{
    // GetTrack does the bounds check, so an index of -1 or of the track count changes nothing.
    if (GetTrack(index))
        tracks_[static_cast<std::size_t>(index)].played = played;
}

bool Playlist::IsPlayed(std::int32_t index) const
{
    const Track* track = GetTrack(index);
    return track && track->played;
}

bool Playlist::AllPlayed() const
{
    // An empty list counts as all played, because std::all_of returns true on an empty range.
    return std::all_of(tracks_.begin(), tracks_.end(), [](const Track& track) { return track.played; });
}

void Playlist::ClearPlayed()
{
    for (Track& track : tracks_)
        track.played = false;
}

void Playlist::Write(Core::File& file)
{
    Core::WriteString(file, name_);
    // The owner goes in as an object reference and is read back as a back-reference.
    file.WriteObject(owner_);
    file.WriteUInt32(static_cast<std::uint32_t>(tracks_.size()));
    for (const Track& track : tracks_) {
        Core::WriteString(file, JukeBox::StoredTrackName(track.fileName));
        file.WriteInt32(track.repeatCount);
    }
}

void Playlist::Read(Core::File& file)
{
    std::string name;
    Core::ReadString(file, name);
    // The jukebox this playlist is read inside of: a back-reference.
    JukeBox* owner = file.ReadBackReferenceAs<JukeBox>();
    std::uint32_t count = 0;
    // The count is checked against kMaxTracks and against the bytes left, at 8 bytes or more per
    // track, before any member changes, so a bad count leaves the playlist as it was.
    file.ReadUInt32(count);
    // Each track is at least its name's length and its repeat count.
    if (count > kMaxTracks)
        file.MarkFailed();
    if (file.HasFailed() || !file.CheckCount(count, 8))
        return;
    // The playlist is overwritten only from here; any failure before this keeps the old name,
    // owner and tracks.
    name_ = name;
    owner_ = owner;
    tracks_.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string fileName;
        std::int32_t repeatCount = 0;
        Core::ReadString(file, fileName);
        file.ReadInt32(repeatCount);
        // A failure part way through leaves in place the tracks read so far.
        if (file.HasFailed())
            return;
        // AddTrack matches against the new owner's data, so a track the jukebox has no data for is
        // dropped without failing the file.
        AddTrack(JukeBox::TrackFileName(fileName), repeatCount);
    }
}

} // namespace Kelvane
