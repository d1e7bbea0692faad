#pragma once

#include "core/Object.h"
#include "core/SmartPointer.h"
#include "framework/Playlist.h"

#include <cstdint>
#include <string>
#include <vector>

class SoundData;
class SoundEngine;
class SoundSource;

namespace Kelvane {

// A level's background music: music files grouped in named playlists,
// played one track after another with cross-fades, optional repeat of the
// playlist, shuffle, per-track repeat counts and a music volume that can
// glide to a new value. It holds at most two sources: the current track and
// the previous one fading out.
class JukeBox : public Core::Object
{
    KEL_CREATABLE_CLASS(JukeBox, "Kelvane::JukeBox")

    // Decoded whole below this many bytes, streamed above.
    static constexpr unsigned kStreamThreshold = 0x40000;

    // No tracks and no playlist: what a stream fills.
    JukeBox() = default;
    // Loads every file it can, in order, and the playlist "Default" of the
    // tracks that loaded, which becomes current.
    explicit JukeBox(const std::vector<std::string>& fileNames);
    JukeBox(const JukeBox&) = delete;
    JukeBox& operator=(const JukeBox&) = delete;

    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();
    // Releases the playlists. The sources stay with the sound engine: the
    // level stops the music first.
    ~JukeBox() override;

    // The track names in their stored form, the playlists, the play state
    // and the volumes.
    void Write(Core::File& file) override;
    // Names under the executable's resources only, and the stored
    // playlists, no more; a jukebox stored playing starts its track again,
    // its counts and glide as saved.
    void Read(Core::File& file) override;

    // The stored form of a track's file name, so that a save plays in
    // another game folder: after this game's folder, from the first
    // "\resources", or else "\Resources", on, '/' standing for '\' alike;
    // empty when it has neither.
    static std::string StoredTrackName(const std::string& fileName);
    // The file name a stored name (or the full name earlier saves hold)
    // stands for in this game's folder; empty for one that would leave the
    // resources folder.
    static std::string TrackFileName(const std::string& stored);

    // Appended; the first one becomes current.
    Playlist* AddPlaylist(const std::string& name);
    // The first playlist of that name, after the music stops; false when
    // none has it.
    bool SetCurrentPlaylist(const std::string& name);
    // Starts a track of the current playlist, fading in over the fade time
    // while the track playing fades out. A track outside the playlist means
    // track 0, or with shuffle a random track not played yet. False without
    // tracks or when the source does not start.
    bool PlayMusic(std::int32_t track);
    // Fades the current track out over the fade time; no current track.
    void StopMusic();
    // Once per frame: counts the track's time, hands over to the next track
    // the fade time before the end, repeats or follows a track that ended,
    // and steps the two gains.
    void Update(float dt);
    void PauseMusic();
    // Back to the start of the track.
    void RewindMusic();
    // The current source exists and plays.
    bool IsPlaying() const;

    // The current source's gain glides to volume over fadeTime seconds (at
    // once for 0 or less). Nothing without a current source, or for a
    // volume that is negative or not finite.
    void SetMusicVolume(float volume, float fadeTime);
    // The current source's gain; 0 without one.
    float GetMusicVolume() const;
    void SetRepeat(bool repeat) { repeat_ = repeat; }
    bool GetRepeat() const { return repeat_; }
    void SetShuffle(bool shuffle) { shuffle_ = shuffle; }
    bool GetShuffle() const { return shuffle_; }
    // Negative becomes 0; not finite is ignored.
    void SetFadeTime(float seconds);
    float GetFadeTime() const { return fadeTime_; }
    // -1 when none.
    std::int32_t GetCurrentTrack() const { return currentTrack_; }
    void NextTrack();
    void PreviousTrack();

    // Shuffle draws from one generator for all jukeboxes, in the standard
    // generator's range 0 to 32767, seeded with a fixed value at start.
    static void SeedShuffle(unsigned seed);

    const std::vector<SoundData*>& GetTrackData() const { return trackData_; }
    const std::vector<Core::SmartPointer<Playlist>>& GetPlaylists() const { return playlists_; }
    Playlist* GetCurrentPlaylist() const { return currentPlaylist_; }
    std::int32_t GetRepeatsDone() const { return repeatsDone_; }
    float GetElapsed() const { return elapsed_; }
    SoundSource* GetCurrentSource() const { return currentSource_; }
    SoundSource* GetFadingSource() const { return fadingSource_; }

private:
    // The track data of the files that load, in order.
    void LoadTracks(const std::vector<std::string>& fileNames);
    // The current source becomes the fading one, its gain falling to 0 over
    // seconds, after the older fading source is released.
    void FadeOutCurrent(SoundEngine& engine, float seconds);
    // After the current track: the next one of the playlist, if any plays.
    void PlayNextTrack(SoundEngine& engine);
    // Acquires a source for the track and starts it at gain 0, fading in;
    // false when it does not start.
    bool StartTrack(SoundEngine& engine, std::int32_t track);
    // A loaded jukebox's current track starts again from its beginning,
    // while the repeats, the seconds counted and the volume glide go on
    // from the saved values: the next track comes when it would have in the
    // saved game, and a save at once writes the loaded bytes again.
    void ResumeTrack();
    // The current track restarts before the next one.
    bool HasMoreRepeats() const;
    void ReleaseFadingSource(SoundEngine& engine);
    // A random track of the current playlist not played yet.
    std::int32_t DrawUnplayedTrack() const;
    void StepGains(SoundEngine& engine, float dt);

    std::vector<SoundData*> trackData_;
    std::vector<Core::SmartPointer<Playlist>> playlists_;
    // One of the playlists, or null.
    Playlist* currentPlaylist_ = nullptr;
    std::int32_t currentTrack_ = -1;
    std::int32_t repeatsDone_ = 0;
    SoundSource* currentSource_ = nullptr;
    SoundSource* fadingSource_ = nullptr;
    bool playing_ = false;
    bool repeat_ = false;
    bool shuffle_ = false;
    float musicVolume_ = 1.0f;
    float fadeTime_ = 0.0f;
    // Gain change of the current source per second; 0 jumps to the music
    // volume.
    float volumeStep_ = 0.0f;
    // Gain change of the fading source per second; one that is not negative
    // ends the fading source at the next update.
    float fadeOutStep_ = 0.0f;
    // Seconds played of the current track, as the updates counted them.
    float elapsed_ = 0.0f;
};

} // namespace Kelvane
