#pragma once

#include "framework/GameObject.h"

#include <cstdint>
#include <string>

class SoundData;
class SoundSource;

namespace Kelvane {

// A game object that plays one sound file. The sound engine owns the data,
// shared by every sound of the same file and split; the object holds a
// source from its first Play until a tick finds it no longer active.
class Sound : public GameObject
{
    KEL_CREATABLE_CLASS(Sound, "Kelvane::Sound")

    // Where the source is placed.
    enum PositionalMode : std::int32_t {
        // Relative to the listener.
        kNonPositional = 0,
        // At the object's x and y, z the listening camera's layer's z-order.
        kAtListenerDepth = 1,
        // At the object's x and y, z its own layer's z-order.
        kAtLayerDepth = 2,
    };

    // Decoded whole below this many bytes, streamed above.
    static constexpr unsigned kStreamThreshold = 0x40000;

    // No data and no source: what a stream fills.
    Sound();
    // split: the fraction of a static sound played once before the rest
    // loops, 0 for one buffer. A split or the static flag decodes the whole
    // file; otherwise its size decides. A file that does not load leaves the
    // sound silent.
    Sound(const std::string& fileName, std::int32_t mode, float intensity, bool looping, float split, bool isStatic);
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();
    // Gives the source back.
    ~Sound() override;

    // A fresh sound of the same file and settings, sharing cached data, with
    // the name and position of this one; nothing else is copied.
    Core::Object* Clone() const override;

    // The game-object part, the file's base name, the settings and whether
    // it plays.
    void Write(Core::File& file) override;
    // The file is looked for in the sounds folder under the executable's
    // folder, whatever folder the stream names; a sound stored playing
    // plays again.
    void Read(Core::File& file) override;

    // The game object's destroy, then the source stopped.
    void Destroy() override;
    // The game object's tick and Update once more, then the source's
    // reference distance and position; a source no longer active is given
    // back.
    void Tick(float dt) override;
    // Gives the source back before the object leaves the game.
    void Release() override;
    // After the game object's part: volume, pitch, intensity, looping and
    // whether it plays. The receiver applies them with their guards and
    // starts or stops its source to match.
    void NetworkSyncSend(Core::File& file) override;
    void NetworkSyncReceive(Core::File& file) override;

    // Acquires a source when there is none (restart stops a source there
    // is), applies volume, pitch and looping and starts it: true only when
    // it starts now.
    bool Play(bool restart);
    void Stop();
    void Pause();
    void Rewind();
    bool IsPlaying() const;

    // Ignored unless finite and not negative.
    void SetVolume(float volume);
    // Ignored unless finite and positive.
    void SetPitch(float pitch);
    // The source's values, or the stored ones without a source.
    float GetVolume() const;
    float GetPitch() const;
    // The source's reference distance, applied by the tick. Ignored unless
    // finite.
    void SetIntensity(float intensity);
    float GetIntensity() const { return intensity_; }
    void SetLooping(bool looping);
    bool GetLooping() const { return looping_; }
    // The loaded file's full name; empty when it did not load.
    const std::string& GetFileName() const { return fileName_; }

    std::int32_t GetPositionalMode() const { return mode_; }
    float GetSplit() const { return split_; }
    bool IsStatic() const { return static_; }
    SoundData* GetSoundData() const { return data_; }
    SoundSource* GetSource() const { return source_; }

private:
    // What streams and syncs end with: volume and pitch (the source's when
    // there is one), intensity, looping and whether it plays.
    struct PlayState
    {
        float volume = 1.0f;
        float pitch = 1.0f;
        float intensity = 0.0f;
        bool looping = false;
        bool playing = false;
    };
    void WritePlayState(Core::File& file) const;
    // An intensity that is not finite fails the file.
    static PlayState ReadPlayState(Core::File& file);

    // Finds or loads the data and takes the settings; no source after it.
    void Load(const std::string& fileName, std::int32_t mode, float intensity, bool looping, float split,
              bool isStatic);
    void ReleaseSource();

    SoundData* data_ = nullptr;
    SoundSource* source_ = nullptr;
    std::string fileName_;
    bool looping_ = false;
    float split_ = 0.0f;
    std::int32_t mode_ = kNonPositional;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float intensity_ = 0.0f;
    bool static_ = false;
};

} // namespace Kelvane
