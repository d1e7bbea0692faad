/*
 * Plays background music from named playlists, keeping at most two engine sources: the current
 * track and the one before it fading out. Starting a track moves the current source into the
 * fading slot with a falling gain, acquires a new source at gain 0 and sets a rising glide toward
 * the music volume. Update, called each frame, counts the track's seconds, hands over to the next
 * track the fade time before the end, repeats or advances once a source has finished, and then
 * StepGains moves both gains. Playlist play marks steer the shuffle draw and the end of the
 * playlist. Write and Read store track names relative to the resources folder, along with the
 * playlists and the play state, and Read marks the file failed on bad counts, owners or values.
 */
#include "framework/JukeBox.h"

#include "core/File.h"
#include "framework/Game.h"
#include "sound/SoundData.h"
#include "sound/SoundEngine.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

namespace Kelvane {

namespace {

// The shuffle's generator: the recurrence and the 15-bit range of the
// standard library's generator, without touching the C library's state, so
// a seed always gives the same tracks.
constexpr std::uint32_t kShuffleStartSeed = 1;
std::uint32_t shuffleState = kShuffleStartSeed;

std::int32_t DrawShuffle()
{
    // Unsigned arithmetic wraps modulo 2^32, so the recurrence is well defined for every state.
    shuffleState = shuffleState * 214013u + 2531011u;
    // Bits 16 to 30 give 0 to 32767; from the start seed 1 the state becomes 2745024 and the draw
    // is 41.
    return static_cast<std::int32_t>((shuffleState >> 16) & 0x7FFFu);
}

// A stored name that stays inside the resources folder once the
// executable's folder is put in front of it, however it is written: '\' or
// '/' between its elements, "." and ".." resolved in turn, never climbing
// above the executable's folder on the way. A NUL would cut the name the
// file system sees short of the one checked.
bool IsAcceptedTrackName(std::string_view name)
{
    if (name.find('\0') != std::string_view::npos)
        return false;
    std::vector<std::string_view> elements;
    std::size_t start = 0;
    // Using <= lets the last element be read; for it find_first_of gives npos, min clamps end to
    // the size, and start becomes size + 1, which ends the loop. "\Resources\a.ogg" gives "",
    // "Resources", "a.ogg", and the empty one is skipped.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find_first_of("\\/", start), name.size());
        const std::string_view element = name.substr(start, end - start);
        start = end + 1;
        if (element.empty() || element == ".")
            continue;
        // "\Resources\..\x.ogg" leaves only "x.ogg", which is rejected below, and "..\x" fails at
        // once on the empty stack.
        if (element != "..")
            elements.push_back(element);
        else if (elements.empty())
            return false;
        else
            elements.pop_back();
    }
    // The folder alone is not enough, and only these two spellings count as the resources folder.
    return elements.size() >= 2 && (elements.front() == "Resources" || elements.front() == "resources");
}

// The fading source's gain change per second to reach 0 in seconds. With no
// time left it is 0, which ends the fading source at the next update, as a
// step that is not negative does.
float FadeOutStep(float gain, float seconds)
{
    // A gain of 0.8 over 2 seconds gives -0.4 per second.
    return seconds > 0.0f ? -gain / seconds : 0.0f;
}

bool AllFinite(std::initializer_list<float> values)
{
    // Used to reject NaN and infinities in volumes, fade times and saved floats.
    return std::all_of(values.begin(), values.end(), [](float value) { return std::isfinite(value); });
}

} // namespace

JukeBox::JukeBox(const std::vector<std::string>& fileNames)
{
    LoadTracks(fileNames);
    // As the first playlist of a new jukebox, "Default" becomes current in AddPlaylist.
    Playlist* defaults = AddPlaylist("Default");
    for (const std::string& name : fileNames)
        defaults->AddTrack(name, 0);
}

JukeBox::~JukeBox()
{
    // The owner link each playlist got from AddPlaylist is cleared before this object goes.
    for (const auto& playlist : playlists_)
        playlist->ClearOwner();
}

void JukeBox::SeedShuffle(unsigned seed)
{
    // The state is shared, so a seed fixes the draws of every jukebox from here on.
    shuffleState = seed;
}

std::string JukeBox::StoredTrackName(const std::string& fileName)
{
    // The game's folder may itself lie inside a folder of that name.
    const std::string directory = Game::GetDirectory();
    // With the game folder "C:\G\resources\X\" and a file under
    // "C:\G\resources\X\Resources\M\a.ogg", the search starts after the folder, skips the
    // lowercase spelling and returns "\Resources\M\a.ogg".
    const std::size_t from = fileName.starts_with(directory) ? directory.size() : 0;
    for (const char* folder : {"resources", "Resources"}) {
        // Every occurrence is tried until one follows a separator, so "myresources" is passed
        // over. The lowercase spelling wins even where it comes later in the name.
        for (std::size_t at = fileName.find(folder, from); at != std::string::npos; at = fileName.find(folder, at + 1)) {
            if (at > 0 && (fileName[at - 1] == '\\' || fileName[at - 1] == '/'))
                return fileName.substr(at - 1);
        }
    }
    return {};
}

std::string JukeBox::TrackFileName(const std::string& stored)
{
    const std::string name = StoredTrackName(stored);
    // A stored "\Resources\a.ogg" comes back unchanged from StoredTrackName and is put after the
    // game folder. A full path from an earlier save is first cut down to that form.
    return IsAcceptedTrackName(name) ? Game::GetDirectory() + name : std::string();
}

void JukeBox::LoadTracks(const std::vector<std::string>& fileNames)
{
    SoundEngine* engine = CurrentSoundEngine();
    if (!engine)
        return;
    for (const std::string& name : fileNames) {
        // Files that fail are left out, so trackData_ can be shorter than the list of names.
        if (SoundData* data = engine->LoadAuto(name, kStreamThreshold))
            trackData_.push_back(data);
    }
}

Playlist* JukeBox::AddPlaylist(const std::string& name)
{
    // The playlist is held by the smart pointer in playlists_, and Read checks the owner passed
    // here.
    Playlist* playlist = new Playlist(name, this);
    playlists_.push_back(playlist);
    if (!currentPlaylist_)
        currentPlaylist_ = playlist;
    return playlist;
}

bool JukeBox::SetCurrentPlaylist(const std::string& name)
{
    const auto found = std::find_if(playlists_.begin(), playlists_.end(),
                                    [&](const auto& playlist) { return playlist->GetName() == name; });
    // Only the first playlist with a given name can ever become current.
    if (found == playlists_.end())
        return false;
    // The music stops even when the same playlist is chosen again.
    StopMusic();
    currentTrack_ = -1;
    repeatsDone_ = 0;
    if (currentPlaylist_)
        currentPlaylist_->ClearPlayed();
    currentPlaylist_ = found->Get();
    return true;
}

bool JukeBox::PlayMusic(std::int32_t track)
{
    SoundEngine* engine = CurrentSoundEngine();
    Playlist* playlist = currentPlaylist_;
    if (!engine || !playlist || playlist->GetTrackCount() == 0)
        return false;
    // DrawUnplayedTrack needs a track that has not been played, or it would never end.
    if (playlist->AllPlayed())
        playlist->ClearPlayed();
    if (!playlist->GetTrack(track))
        track = shuffle_ ? DrawUnplayedTrack() : 0;
    playlist->SetPlayed(track, false);

    // Released first, so the current source can take the fading slot without a third source left
    // sounding.
    ReleaseFadingSource(*engine);
    // The same music is cut at once rather than faded, so it is not heard twice over.
    if (currentSource_ && currentSource_->GetSoundData() == playlist->GetTrack(track)->data) {
        engine->ReleaseSource(currentSource_);
        currentSource_ = nullptr;
    } else {
        FadeOutCurrent(*engine, fadeTime_);
    }
    if (!StartTrack(*engine, track))
        return false;
    repeatsDone_ = 0;
    playing_ = true;
    return true;
}

void JukeBox::StopMusic()
{
    if (SoundEngine* engine = CurrentSoundEngine())
        FadeOutCurrent(*engine, fadeTime_);
    if (currentPlaylist_)
        currentPlaylist_->ClearPlayed();
    repeatsDone_ = 0;
    playing_ = false;
    elapsed_ = 0.0f;
    // With -1, NextTrack starts track 0 and PreviousTrack does nothing.
    currentTrack_ = -1;
}

void JukeBox::Update(float dt)
{
    SoundEngine* engine = CurrentSoundEngine();
    if (!engine)
        return;
    if (!currentSource_) {
        elapsed_ = 0.0f;
    } else if (engine->IsActive(currentSource_)) {
        // A paused track, or one left playing after StopMusic, only has its
        // gain stepped.
        if (playing_ && engine->IsPlaying(currentSource_)) {
            elapsed_ += dt;
            // With a 120-second track, a fade of 3 and 117.2 seconds counted, 2.8 remain, so the
            // hand-over starts now.
            const float remaining = static_cast<float>(currentSource_->GetSoundData()->GetDuration()) - elapsed_;
            // With repeats left, the track instead plays to its end and restarts below.
            if (!HasMoreRepeats() && fadeTime_ >= remaining) {
                // Fading over what remains brings the gain to 0 as the track ends, while the next
                // track fades in.
                FadeOutCurrent(*engine, remaining);
                elapsed_ = 0.0f;
                repeatsDone_ = 0;
                // PlayNextTrack marks the current track played before choosing the next.
                PlayNextTrack(*engine);
            }
        }
    } else if (!playing_) {
        engine->ReleaseSource(currentSource_);
        currentSource_ = nullptr;
        // The return skips StepGains, which has no current source to step.
        return;
    } else if (HasMoreRepeats()) {
        // Repeats follow each other without a fade.
        ++repeatsDone_;
        engine->Play(currentSource_);
        // The gain jumps straight to the music volume.
        currentSource_->SetVolume(musicVolume_);
        elapsed_ = 0.0f;
        return;
    } else {
        repeatsDone_ = 0;
        engine->ReleaseSource(currentSource_);
        currentSource_ = nullptr;
        elapsed_ = 0.0f;
        // A track that ended with no repeats left goes without a fade, and the next one fades in.
        PlayNextTrack(*engine);
    }
    StepGains(*engine, dt);
}

void JukeBox::StepGains(SoundEngine& engine, float dt)
{
    if (currentSource_) {
        float gain = musicVolume_;
        if (volumeStep_ != 0.0f) {
            // From gain 0.2 with a step of 0.5 per second, a 0.1-second frame gives 0.25. The gain
            // is clamped at the music volume from either side.
            gain = currentSource_->GetVolume() + volumeStep_ * dt;
            if ((volumeStep_ > 0.0f && gain >= musicVolume_) || (volumeStep_ < 0.0f && gain <= musicVolume_))
                gain = musicVolume_;
        }
        currentSource_->SetVolume(gain);
    }
    if (!fadingSource_)
        return;
    const bool sameData = currentSource_ && currentSource_->GetSoundData() == fadingSource_->GetSoundData();
    // The fading source is released at once when it holds the current music or has no falling
    // step.
    if (sameData || fadeOutStep_ >= 0.0f) {
        ReleaseFadingSource(engine);
        return;
    }
    const float gain = fadingSource_->GetVolume() + fadeOutStep_ * dt;
    if (gain > 0.0f) {
        fadingSource_->SetVolume(gain);
        return;
    }
    // The step is reset to 0 once the gain reaches 0.
    fadeOutStep_ = 0.0f;
    ReleaseFadingSource(engine);
}

void JukeBox::FadeOutCurrent(SoundEngine& engine, float seconds)
{
    ReleaseFadingSource(engine);
    if (!currentSource_)
        return;
    fadingSource_ = std::exchange(currentSource_, nullptr);
    // With 0 seconds or less the step is 0, and the next StepGains releases the source.
    fadeOutStep_ = FadeOutStep(fadingSource_->GetVolume(), seconds);
}

void JukeBox::PlayNextTrack(SoundEngine& engine)
{
    Playlist* playlist = currentPlaylist_;
    if (!playlist || playlist->GetTrackCount() == 0)
        return;
    playlist->SetPlayed(currentTrack_, true);
    // Without repeat the music ends here; playing_ stays true.
    if (playlist->AllPlayed()) {
        if (!repeat_)
            return;
        playlist->ClearPlayed();
    }
    std::int32_t next = shuffle_ ? DrawUnplayedTrack() : currentTrack_ + 1;
    // With repeat, an index past the end wraps to 0; without it, GetTrack gives null and nothing
    // plays.
    if (repeat_ && next >= playlist->GetTrackCount())
        next = 0;
    const Playlist::Track* track = playlist->GetTrack(next);
    if (!track)
        return;
    // Otherwise the same music would be heard fading out and fading in at once.
    if (fadingSource_ && fadingSource_->GetSoundData() == track->data)
        ReleaseFadingSource(engine);
    StartTrack(engine, next);
}

bool JukeBox::StartTrack(SoundEngine& engine, std::int32_t track)
{
    currentSource_ = engine.AcquireSource(currentPlaylist_->GetTrack(track)->data, true, false);
    if (!currentSource_)
        return false;
    currentSource_->SetVolume(0.0f);
    if (!engine.Play(currentSource_))
        return false;
    // This must follow the acquisition, because SetMusicVolume does nothing without a current
    // source. Going from 0 to volume 1 over a fade of 2 gives a step of 0.5 per second; with no
    // fade the gain jumps at the next StepGains.
    SetMusicVolume(musicVolume_, fadeTime_);
    currentTrack_ = track;
    elapsed_ = 0.0f;
    return true;
}

bool JukeBox::HasMoreRepeats() const
{
    const Playlist::Track* track = currentPlaylist_ ? currentPlaylist_->GetTrack(currentTrack_) : nullptr;
    // A repeat count of 2 plays the track three times: after the first play 0 < 2, after the
    // second 1 < 2, and after the third 2 < 2 fails.
    return track && repeatsDone_ < track->repeatCount;
}

void JukeBox::ReleaseFadingSource(SoundEngine& engine)
{
    engine.ReleaseSource(fadingSource_);
    fadingSource_ = nullptr;
}

std::int32_t JukeBox::DrawUnplayedTrack() const
{
    // A playlist holds at most as many tracks as the generator has values,
    // and at least one is not played, so the draw ends.
    const std::int32_t count = currentPlaylist_->GetTrackCount();
    std::int32_t track = 0;
    do {
        // Both callers check that the count is above 0. With 3 tracks, a draw of 41 gives track 2.
        track = DrawShuffle() % count;
    } while (currentPlaylist_->IsPlayed(track));
    return track;
}

void JukeBox::PauseMusic()
{
    if (SoundEngine* engine = CurrentSoundEngine())
        engine->Pause(currentSource_);
}

void JukeBox::RewindMusic()
{
    if (SoundEngine* engine = CurrentSoundEngine())
        engine->Rewind(currentSource_);
    // Resetting the count keeps the hand-over timed from the new start.
    elapsed_ = 0.0f;
}

bool JukeBox::IsPlaying() const
{
    const SoundEngine* engine = CurrentSoundEngine();
    return engine && engine->IsPlaying(currentSource_);
}

void JukeBox::SetMusicVolume(float volume, float fadeTime)
{
    if (!currentSource_ || !AllFinite({volume, fadeTime}) || volume < 0.0f)
        return;
    musicVolume_ = volume;
    // Going from gain 0.2 to 0.8 over 3 seconds gives a step of 0.2 per second. Without a current
    // source the volume is not stored either.
    volumeStep_ = fadeTime > 0.0f ? (volume - currentSource_->GetVolume()) / fadeTime : 0.0f;
}

float JukeBox::GetMusicVolume() const
{
    return currentSource_ ? currentSource_->GetVolume() : 0.0f;
}

void JukeBox::SetFadeTime(float seconds)
{
    if (std::isfinite(seconds))
        fadeTime_ = std::max(seconds, 0.0f);
}

void JukeBox::NextTrack()
{
    const std::int32_t count = currentPlaylist_ ? currentPlaylist_->GetTrackCount() : 0;
    // Advances in order, even with shuffle on, and does nothing at the last track.
    if (currentTrack_ + 1 < count)
        PlayMusic(currentTrack_ + 1);
}

void JukeBox::PreviousTrack()
{
    if (currentTrack_ - 1 >= 0)
        PlayMusic(currentTrack_ - 1);
}

void JukeBox::Write(Core::File& file)
{
    // The order of writes here must match the order of reads in Read.
    file.WriteUInt32(static_cast<std::uint32_t>(trackData_.size()));
    for (const SoundData* data : trackData_)
        Core::WriteString(file, StoredTrackName(data->GetName()));
    file.WriteUInt32(static_cast<std::uint32_t>(playlists_.size()));
    for (const auto& playlist : playlists_)
        file.WriteObject(playlist.Get());
    file.WriteObject(currentPlaylist_);
    file.WriteInt32(currentTrack_);
    file.WriteInt32(repeatsDone_);
    file.WriteBool(playing_);
    file.WriteBool(repeat_);
    file.WriteBool(shuffle_);
    for (float value : {musicVolume_, fadeTime_, volumeStep_, fadeOutStep_, elapsed_})
        file.WriteFloat(value);
    // The engine's state is saved, so a paused track is not started again on load.
    file.WriteBool(IsPlaying());
}

void JukeBox::Read(Core::File& file)
{
    std::uint32_t trackCount = 0;
    file.ReadUInt32(trackCount);
    // Each name is at least its length.
    if (trackCount > Playlist::kMaxTracks)
        file.MarkFailed();
    if (file.HasFailed() || !file.CheckCount(trackCount, 4))
        return;
    // Saved games name the tracks: only names that stay under the
    // executable's resources are loaded, the others are left out like
    // files that do not load.
    std::vector<std::string> fileNames;
    for (std::uint32_t i = 0; i < trackCount; ++i) {
        std::string name;
        Core::ReadString(file, name);
        // Returns before anything from this stream is loaded.
        if (file.HasFailed())
            return;
        if (std::string fileName = TrackFileName(name); !fileName.empty())
            fileNames.push_back(std::move(fileName));
    }
    // The stored playlists, "Default" among them, are all there is.
    LoadTracks(fileNames);

    std::uint32_t playlistCount = 0;
    file.ReadUInt32(playlistCount);
    // Each reference is at least its flag byte.
    if (file.HasFailed() || !file.CheckCount(playlistCount, 1))
        return;
    for (std::uint32_t i = 0; i < playlistCount; ++i) {
        Playlist* playlist = file.ReadObjectAs<Playlist>();
        // A stored playlist owned by another jukebox fails the read; null references are skipped.
        if (playlist && playlist->GetOwner() != this)
            file.MarkFailed();
        if (file.HasFailed())
            return;
        if (playlist)
            playlists_.push_back(playlist);
    }

    // A failed read leaves an object no one is handed: the fields are read
    // in place.
    Playlist* current = file.ReadObjectAs<Playlist>();
    bool wasPlaying = false;
    file.ReadInt32(currentTrack_);
    file.ReadInt32(repeatsDone_);
    file.ReadBool(playing_);
    file.ReadBool(repeat_);
    file.ReadBool(shuffle_);
    for (float* value : {&musicVolume_, &fadeTime_, &volumeStep_, &fadeOutStep_, &elapsed_})
        file.ReadFloat(*value);
    file.ReadBool(wasPlaying);
    // Keeps currentPlaylist_ either null or one of playlists_.
    const bool listed = !current || std::any_of(playlists_.begin(), playlists_.end(),
                                                   [&](const auto& playlist) { return playlist.Get() == current; });
    if (!listed || !AllFinite({musicVolume_, fadeTime_, volumeStep_, fadeOutStep_, elapsed_}) || musicVolume_ < 0.0f)
        file.MarkFailed();
    if (file.HasFailed())
        return;
    // A null stored reference leaves the current playlist as it was.
    if (current)
        currentPlaylist_ = current;
    // A stored index outside the playlist becomes -1.
    if (!currentPlaylist_ || !currentPlaylist_->GetTrack(currentTrack_))
        currentTrack_ = -1;
    repeatsDone_ = std::max(repeatsDone_, 0);
    fadeTime_ = std::max(fadeTime_, 0.0f);
    // Only a track that was actually playing when saved is started again.
    if (wasPlaying)
        ResumeTrack();
}

void JukeBox::ResumeTrack()
{
    SoundEngine* engine = CurrentSoundEngine();
    if (!engine || !currentPlaylist_ || !currentPlaylist_->GetTrack(currentTrack_))
        return;
    // Starting the track resets what the save holds of it.
    const float volumeStep = volumeStep_;
    const float elapsed = elapsed_;
    StartTrack(*engine, currentTrack_);
    volumeStep_ = volumeStep;
    // With 40 of 120 seconds counted and a fade of 3, the hand-over comes after 77 more seconds of
    // updates, although the audio restarts from 0 at gain 0 and follows the saved glide.
    elapsed_ = elapsed;
}

} // namespace Kelvane
