#pragma once

#include "core/Object.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class SoundData;

namespace Kelvane {

class JukeBox;

// A named list of a jukebox's tracks, each with a repeat count and a mark
// set once it has played in the current cycle.
class Playlist : public Core::Object
{
    KEL_CREATABLE_CLASS(Playlist, "Kelvane::Playlist")

    // Most tracks a playlist holds: every track can then be drawn from the
    // shuffle's range.
    static constexpr std::size_t kMaxTracks = 32768;

    struct Track
    {
        // The full name the data was loaded under.
        std::string fileName;
        SoundData* data = nullptr;
        // Restarts before the next track; 0 plays it once.
        std::int32_t repeatCount = 0;
        bool played = false;
    };

    // Empty, without owner: what a stream fills.
    Playlist() = default;
    Playlist(const std::string& name, JukeBox* owner);
    Playlist(const Playlist&) = delete;
    Playlist& operator=(const Playlist&) = delete;

    // Name, owner, and each track's stored file name (as the jukebox
    // stores its tracks) and repeat count.
    void Write(Core::File& file) override;
    // Keeps only the tracks whose file name in this game's folder is that
    // of one of the owner's loaded tracks; a negative repeat count becomes 0.
    void Read(Core::File& file) override;

    // Appends a track of the owner's data loaded under exactly that name;
    // false without such data, without an owner or when the list is full.
    bool AddTrack(const std::string& fileName, std::int32_t repeatCount);

    const std::string& GetName() const { return name_; }
    JukeBox* GetOwner() const { return owner_; }
    // The owner lets go of the list.
    void ClearOwner() { owner_ = nullptr; }
    std::int32_t GetTrackCount() const { return static_cast<std::int32_t>(tracks_.size()); }
    const std::vector<Track>& GetTracks() const { return tracks_; }
    // Null outside the list.
    const Track* GetTrack(std::int32_t index) const;

    // Marks outside the list change nothing.
    void SetPlayed(std::int32_t index, bool played);
    bool IsPlayed(std::int32_t index) const;
    bool AllPlayed() const;
    void ClearPlayed();

private:
    std::vector<Track> tracks_;
    std::string name_;
    // Not counted: the jukebox holds its playlists.
    JukeBox* owner_ = nullptr;
};

} // namespace Kelvane
