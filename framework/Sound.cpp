/*
 * A game object that plays one sound file through the current sound engine. Load finds or loads
 * the engine's data and resets the settings. Play acquires a source only when there is none. Tick
 * positions that source, sets its reference distance and gives it back once the engine reports it
 * inactive. Volume, pitch and looping live on the object and are pushed to the source whenever one
 * exists. Write and Read store the file's base name, mode, split and static flag, then the play
 * state that network sync sends on its own.
 */
#include "framework/Sound.h"

#include "core/File.h"
#include "core/String.h"
#include "framework/Camera.h"
#include "framework/Game.h"
#include "framework/Layer.h"
#include "sound/SoundData.h"
#include "sound/SoundEngine.h"

#include <cmath>

namespace Kelvane {

namespace {

bool IsValidVolume(float volume)
{
    return std::isfinite(volume) && volume >= 0.0f;
}

bool IsValidPitch(float pitch)
{
    return std::isfinite(pitch) && pitch > 0.0f;
}

bool IsValidMode(std::int32_t mode)
{
    // The valid modes are the three enumerators, 0 to 2. Read fails the file for any other value.
    return mode >= Sound::kNonPositional && mode <= Sound::kAtLayerDepth;
}

// The z-order of the layer object lies in, 0 without one.
float LayerDepth(const GameObject* object)
{
    const Layer* layer = object ? object->GetLayer() : nullptr;
    return layer ? layer->GetZOrder() : 0.0f;
}

} // namespace

Sound::Sound() = default;

Sound::Sound(const std::string& fileName, std::int32_t mode, float intensity, bool looping, float split, bool isStatic)
{
    Load(fileName, mode, intensity, looping, split, isStatic);
}

Sound::~Sound()
{
    ReleaseSource();
}

void Sound::Load(const std::string& fileName, std::int32_t mode, float intensity, bool looping, float split,
                 bool isStatic)
{
    // A reload first gives back any source, since that source was acquired for the old data.
    ReleaseSource();
    static_ = isStatic;
    data_ = nullptr;
    SoundEngine* engine = CurrentSoundEngine();
    if (engine && !fileName.empty()) {
        // Cached data is looked up by both name and split, so only sounds with the same file and
        // the same split share it.
        data_ = engine->FindCached(fileName, split);
        if (!data_)
            data_ = split != 0.0f || static_ ? engine->LoadStatic(fileName, split)
                                             : engine->LoadAuto(fileName, kStreamThreshold);
    }
    // The name comes from the loaded data, so it is empty whenever nothing loaded.
    fileName_ = data_ ? std::string(data_->GetName()) : std::string();
    split_ = split;
    intensity_ = intensity;
    looping_ = looping;
    mode_ = mode;
    // Volume and pitch return to 1 on every load. Read and Clone set them again afterwards.
    volume_ = 1.0f;
    pitch_ = 1.0f;
}

void Sound::ReleaseSource()
{
    if (!source_)
        return;
    if (SoundEngine* engine = CurrentSoundEngine())
        engine->ReleaseSource(source_);
    // Cleared even when there is no engine, so the next Play acquires a fresh source.
    source_ = nullptr;
}

Core::Object* Sound::Clone() const
{
    auto* clone = new Sound(fileName_, mode_, intensity_, looping_, split_, static_);
    // These go through the setters, so the clone takes each value only if it passes their guards.
    clone->SetVolume(volume_);
    clone->SetPitch(pitch_);
    clone->SetName(GetName());
    clone->SetPosition(GetPosition());
    // The clone has no script: the source's hears of it.
    if (GetScriptFlag())
        CallCloneHook(*this);
    return clone;
}

bool Sound::Play(bool restart)
{
    SoundEngine* engine = CurrentSoundEngine();
    if (!engine)
        return false;
    if (!source_)
        source_ = engine->AcquireSource(data_, mode_ == kNonPositional, looping_);
    else if (restart)
        engine->Stop(source_);
    if (!source_)
        return false;
    // Every play reapplies the stored volume, pitch and looping, so a newly acquired source
    // matches the object's settings.
    source_->SetVolume(volume_);
    source_->SetPitch(pitch_);
    source_->SetLooping(looping_);
    return engine->Play(source_);
}

void Sound::Stop()
{
    if (SoundEngine* engine = CurrentSoundEngine())
        engine->Stop(source_);
}

void Sound::Pause()
{
    if (SoundEngine* engine = CurrentSoundEngine())
        engine->Pause(source_);
}

void Sound::Rewind()
{
    if (SoundEngine* engine = CurrentSoundEngine())
        engine->Rewind(source_);
}

bool Sound::IsPlaying() const
{
    const SoundEngine* engine = CurrentSoundEngine();
    return engine && engine->IsPlaying(source_);
}

void Sound::SetVolume(float volume)
{
    if (!IsValidVolume(volume))
        return;
    volume_ = volume;
    if (source_)
        source_->SetVolume(volume);
}

void Sound::SetPitch(float pitch)
{
    if (!IsValidPitch(pitch))
        return;
    pitch_ = pitch;
    if (source_)
        source_->SetPitch(pitch);
}

float Sound::GetVolume() const
{
    return source_ ? source_->GetVolume() : volume_;
}

float Sound::GetPitch() const
{
    return source_ ? source_->GetPitch() : pitch_;
}

void Sound::SetIntensity(float intensity)
{
    if (std::isfinite(intensity))
        intensity_ = intensity;
}

void Sound::SetLooping(bool looping)
{
    looping_ = looping;
    if (source_)
        source_->SetLooping(looping);
}

void Sound::Destroy()
{
    GameObject::Destroy();
    Stop();
}

void Sound::Tick(float dt)
{
    GameObject::Tick(dt);
    Update(dt);
    SoundEngine* engine = CurrentSoundEngine();
    if (!source_ || !engine)
        return;
    // Intensity reaches the source only here, once per tick, as its reference distance.
    source_->SetReferenceDistance(intensity_);
    if (mode_ != kNonPositional) {
        const GameObject* depthFrom = this;
        // For kAtListenerDepth, z comes from the active listener's layer. With no listener,
        // LayerDepth receives null and z is 0.
        if (mode_ == kAtListenerDepth)
            depthFrom = Camera::GetActiveListener();
        const float depth = LayerDepth(depthFrom);
        source_->SetPosition({GetPositionX(), GetPositionY(), depth});
    }
    // Once the source is inactive it is given back, and the next Play acquires another.
    if (!engine->IsActive(source_))
        ReleaseSource();
}

void Sound::Release()
{
    ReleaseSource();
    GameObject::Release();
}

void Sound::WritePlayState(Core::File& file) const
{
    // Getters are used here, so the source's current volume and pitch are written whenever a
    // source exists.
    file.WriteFloat(GetVolume());
    file.WriteFloat(GetPitch());
    file.WriteFloat(intensity_);
    file.WriteBool(looping_);
    file.WriteBool(IsPlaying());
}

Sound::PlayState Sound::ReadPlayState(Core::File& file)
{
    PlayState state;
    file.ReadFloat(state.volume);
    file.ReadFloat(state.pitch);
    file.ReadFloat(state.intensity);
    file.ReadBool(state.looping);
    file.ReadBool(state.playing);
    // Only intensity is checked here. Volume and pitch are later applied through setters whose
    // guards drop invalid values.
    if (!std::isfinite(state.intensity))
        file.MarkFailed();
    return state;
}

void Sound::NetworkSyncSend(Core::File& file)
{
    GameObject::NetworkSyncSend(file);
    WritePlayState(file);
}

void Sound::NetworkSyncReceive(Core::File& file)
{
    GameObject::NetworkSyncReceive(file);
    const PlayState state = ReadPlayState(file);
    if (file.HasFailed())
        return;
    // Looping and the levels are set before Play, so a restarted source starts with them. A sound
    // that is already playing is left running, not restarted.
    SetLooping(state.looping);
    SetIntensity(state.intensity);
    SetVolume(state.volume);
    SetPitch(state.pitch);
    if (!state.playing)
        Stop();
    else if (!IsPlaying())
        Play(true);
}

void Sound::Write(Core::File& file)
{
    GameObject::Write(file);
    // Only the base name is written. Read rebuilds the folder itself.
    Core::WriteString(file, Core::GetFileName(fileName_));
    file.WriteInt32(mode_);
    file.WriteFloat(split_);
    file.WriteBool(static_);
    WritePlayState(file);
}

void Sound::Read(Core::File& file)
{
    GameObject::Read(file);
    std::string name;
    std::int32_t mode = kNonPositional;
    float split = 0.0f;
    bool isStatic = false;
    Core::ReadString(file, name);
    file.ReadInt32(mode);
    file.ReadFloat(split);
    file.ReadBool(isStatic);
    const PlayState state = ReadPlayState(file);
    // Every field is read before any check, and nothing of the sound changes when a check fails. A
    // mode outside 0..2 or a non-finite split fails the file.
    if (!IsValidMode(mode) || !std::isfinite(split))
        file.MarkFailed();
    if (file.HasFailed())
        return;
    // Saved games and peers name the file: only its base name is taken, and
    // a name that is no name loads nothing.
    const std::string stored = Core::GetStoredFileName(name);
    Load(stored.empty() ? std::string() : Game::GetDirectory() + "\\Resources\\Sounds\\" + stored, mode,
         state.intensity, state.looping, split, isStatic);
    SetVolume(state.volume);
    SetPitch(state.pitch);
    // Load has just left no source, so this acquires one and there is nothing to restart.
    if (state.playing)
        Play(false);
}

} // namespace Kelvane
