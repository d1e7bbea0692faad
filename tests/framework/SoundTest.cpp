/*
 * Exercises the game's Sound object against a real sound engine on OpenAL's null driver, using WAV
 * tones that the fixture writes into the game's folder. Tests build sounds through Make or
 * directly, drive them with Play, Tick, Destroy or a layer's Update, and check the outcome both
 * through Sound's getters and by querying the OpenAL source the sound holds. Cached and streamed
 * data, source hand-back to the engine, refused settings, positional placement, stream round trips
 * and damaged streams are covered. Because the null driver plays in real time, tests that depend
 * on playback progress poll with WaitUntil instead of assuming timing.
 */
#include "core/SmartPointer.h"
#include "framework/Camera.h"
#include "framework/Layer.h"
#include "framework/Sound.h"
#include "sound/SoundData.h"
#include "tests/framework/SoundTestSupport.h"
#include "tests/framework/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using FrameworkTesting::ReadBack;
using FrameworkTesting::Written;
using Kelvane::Sound;
using SoundFixtures::WaitUntil;
using SoundPointer = Core::SmartPointer<Sound>;

// Used as out-of-range inputs that SetVolume and SetPitch are expected to ignore.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Adds sound-specific helpers on top of the shared sound-game setup, which also registers the
// game's classes so streamed sounds can be read back.
class Sounds : public FrameworkTesting::SoundGameTest
{
protected:
    // A sound of the sounds folder as the level builders make them.
    SoundPointer Make(const std::string& file, std::int32_t mode = Sound::kNonPositional, bool looping = false,
                      float split = 0.0f, bool isStatic = false)
    {
        // Intensity is fixed at 10, which MissingFileStaysSilentAndKeepsItsSettings checks through
        // GetIntensity; mode, looping, split and the static flag vary per test.
        return new Sound(file, mode, 10.0f, looping, split, isStatic);
    }

    std::string SoundPath(const std::string& name) const
    {
        // Builds the same backslashed name that WriteTone returns for a file in Resources/Sounds,
        // so a path made here and one from WriteTone compare equal.
        return Kelvane::Game::GetDirectory() + "\\Resources\\Sounds\\" + name;
    }
};

TEST_F(Sounds, CachedDataIsSharedAndLargeFilesStream)
{
    // 0.1 s at the default 8000 Hz and 8 bits is 800 decoded bytes, small enough to be decoded
    // whole and cached.
    const std::string small = WriteTone("Resources/Sounds", "small.wav", 0.1);
    const SoundPointer first = Make(small);
    const SoundPointer second = Make(small);
    ASSERT_NE(first->GetSoundData(), nullptr);
    // Two sounds of the same small file are expected to share one data object.
    EXPECT_EQ(second->GetSoundData(), first->GetSoundData());
    EXPECT_EQ(first->GetFileName(), small);
    // IsOpen false marks fully decoded data, as opposed to an open stream.
    EXPECT_FALSE(first->GetSoundData()->IsOpen());

    // 3 s of 16-bit samples at 44.1 kHz: above 0x40000 decoded bytes.
    const std::string large = WriteTone("Resources/Sounds", "large.wav", 3.0, 16, 44100);
    // 3 s × 44100 frames × 2 bytes gives 264600 bytes, over the 262144 of 0x40000, so this file is
    // expected to stream.
    const SoundPointer streamed = Make(large);
    const SoundPointer otherStream = Make(large);
    ASSERT_NE(streamed->GetSoundData(), nullptr);
    EXPECT_TRUE(streamed->GetSoundData()->IsOpen());
    // Unlike the cached small file, each streaming sound is expected to get its own data.
    EXPECT_NE(otherStream->GetSoundData(), streamed->GetSoundData());
    // The static flag or a split decode the whole file.
    const SoundPointer whole = Make(large, Sound::kNonPositional, false, 0.0f, true);
    const SoundPointer split = Make(large, Sound::kNonPositional, false, 0.5f);
    EXPECT_FALSE(whole->GetSoundData()->IsOpen());
    // Static data is one whole buffer, while a split of 0.5 gives two.
    EXPECT_EQ(whole->GetSoundData()->GetBuffers().size(), 1u);
    EXPECT_EQ(split->GetSoundData()->GetBuffers().size(), 2u);
}

TEST_F(Sounds, FinishedSoundGivesItsSourceBackAndPlaysAgain)
{
    const SoundPointer sound = Make(WriteTone("Resources/Sounds", "beep.wav", 0.1));
    // Play(false) returns true when it starts playback and takes a source from the engine.
    ASSERT_TRUE(sound->Play(false));
    SoundSource* source = sound->GetSource();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(sound->IsPlaying());
    // A Tick while the source is still active leaves the sound holding the same source.
    sound->Tick(0.0f);
    EXPECT_EQ(sound->GetSource(), source);

    // Polls in real time until the 0.1 s tone ends on the null driver and the engine reports the
    // source inactive.
    ASSERT_TRUE(WaitUntil([&] { return !Engine().IsActive(source); }));
    // Only the next Tick notices the finished source and hands it back, leaving the engine with
    // just its idle source.
    sound->Tick(0.0f);
    EXPECT_EQ(sound->GetSource(), nullptr);
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(SourcesInUse(), 0u);

    // A fresh source plays the data from its start.
    ASSERT_TRUE(sound->Play(false));
    ASSERT_NE(sound->GetSource(), nullptr);
    // The new source is bound to the same cached data.
    EXPECT_EQ(sound->GetSource()->GetSoundData(), sound->GetSoundData());
    EXPECT_TRUE(sound->IsPlaying());
}

TEST_F(Sounds, PlayingSoundOnlyRestartsWhenAsked)
{
    // A 3 s tone, so playback is still under way when Play is called again.
    const SoundPointer sound = Make(WriteTone("Resources/Sounds", "long.wav", 3.0));
    ASSERT_TRUE(sound->Play(false));
    SoundSource* source = sound->GetSource();
    // Play(false) on a playing sound returns false and leaves both the source and playback
    // untouched.
    EXPECT_FALSE(sound->Play(false));
    EXPECT_EQ(sound->GetSource(), source);
    EXPECT_TRUE(sound->IsPlaying());

    // One second in, a restart goes back to the start.
    ASSERT_TRUE(WaitUntil([&] { return SourceInt(source, AL_SAMPLE_OFFSET) >= 8000; }));
    // At the default 8000 Hz a sample offset of 8000 is one second of playback; Play(true) rewinds
    // the same source, so the offset drops back below that mark.
    EXPECT_TRUE(sound->Play(true));
    EXPECT_EQ(sound->GetSource(), source);
    EXPECT_LT(SourceInt(source, AL_SAMPLE_OFFSET), 8000);
    EXPECT_TRUE(sound->IsPlaying());
}

TEST_F(Sounds, RefusedVolumeAndPitchChangeNothing)
{
    const SoundPointer silent = Make(WriteTone("Resources/Sounds", "tone.wav", 3.0));
    // Refused values on a sound that has never played leave the defaults of 1 for volume and
    // pitch.
    silent->SetVolume(-1.0f);
    silent->SetPitch(0.0f);
    EXPECT_EQ(silent->GetVolume(), 1.0f);
    EXPECT_EQ(silent->GetPitch(), 1.0f);

    // SoundPath gives the same name WriteTone returned above, so this names the file just written.
    const SoundPointer sound = Make(SoundPath("tone.wav"));
    sound->SetVolume(0.5f);
    sound->SetPitch(1.5f);
    ASSERT_TRUE(sound->Play(false));
    const SoundSource* source = sound->GetSource();
    // Settings made before Play are expected on the source once it starts.
    EXPECT_EQ(SourceFloat(source, AL_GAIN), 0.5f);
    EXPECT_EQ(SourceFloat(source, AL_PITCH), 1.5f);
    for (float volume : {-1.0f, kNaN, kInfinity})
        sound->SetVolume(volume);
    // Zero is refused for pitch as well as negatives.
    for (float pitch : {0.0f, -1.0f, kNaN, kInfinity})
        sound->SetPitch(pitch);
    EXPECT_EQ(sound->GetVolume(), 0.5f);
    EXPECT_EQ(sound->GetPitch(), 1.5f);
    // The refusals leave the live OpenAL source untouched as well as the stored settings.
    EXPECT_EQ(SourceFloat(source, AL_GAIN), 0.5f);
    EXPECT_EQ(SourceFloat(source, AL_PITCH), 1.5f);
}

TEST_F(Sounds, PositionalModesPlaceTheSource)
{
    const std::string file = WriteTone("Resources/Sounds", "tone.wav", 3.0);
    // Depth 7 is the z expected for the layer-depth mode below.
    Kelvane::Layer layer(7.0f);
    struct Row
    {
        std::int32_t mode;
        bool relative;
        float z;
    };
    // Without a listening camera mode 1 lies at depth 0; mode 2 at its
    // layer's.
    for (const Row& row : {Row{Sound::kNonPositional, true, 0.0f}, Row{Sound::kAtListenerDepth, false, 0.0f},
                           Row{Sound::kAtLayerDepth, false, 7.0f}}) {
        const SoundPointer sound = Make(file, row.mode);
        layer.AddGameObject(sound.Get());
        sound->SetPosition({3.0f, 4.0f});
        // The intensity is expected to become the source's AL_REFERENCE_DISTANCE in every mode.
        sound->SetIntensity(25.0f);
        ASSERT_TRUE(sound->Play(false));
        // A Tick after Play is what applies the position to the source.
        sound->Tick(0.0f);
        const SoundSource* source = sound->GetSource();
        EXPECT_EQ(SourceInt(source, AL_SOURCE_RELATIVE), row.relative ? AL_TRUE : AL_FALSE) << row.mode;
        EXPECT_EQ(SourceFloat(source, AL_REFERENCE_DISTANCE), 25.0f) << row.mode;
        float position[3] = {-1.0f, -1.0f, -1.0f};
        alGetSourcefv(source->GetName(), AL_POSITION, position);
        // A non-positional sound stays listener-relative at the origin, so x and y are 0 there;
        // the other modes take the sound's (3, 4).
        const bool placed = row.mode != Sound::kNonPositional;
        EXPECT_EQ(position[0], placed ? 3.0f : 0.0f) << row.mode;
        EXPECT_EQ(position[1], placed ? 4.0f : 0.0f) << row.mode;
        EXPECT_EQ(position[2], row.z) << row.mode;
        // Removed so that each row's sound is alone on the layer.
        layer.RemoveGameObject(sound.Get());
    }

    // With a listening camera mode 1 lies at the depth of the camera's layer.
    Kelvane::Layer cameraLayer(5.0f);
    // A new camera is expected to be the active listener right away.
    const Core::SmartPointer<Kelvane::Camera> camera = new Kelvane::Camera(45.0f);
    ASSERT_TRUE(camera->IsActiveListener());
    // Its layer's depth of 5 is what a listener-depth sound is expected to take.
    cameraLayer.AddGameObject(camera.Get());
    const SoundPointer sound = Make(file, Sound::kAtListenerDepth);
    // The sound itself sits on the depth-7 layer, so a z of 5 shows that the camera's layer
    // decides.
    layer.AddGameObject(sound.Get());
    ASSERT_TRUE(sound->Play(false));
    sound->Tick(0.0f);
    float position[3] = {-1.0f, -1.0f, -1.0f};
    alGetSourcefv(sound->GetSource()->GetName(), AL_POSITION, position);
    EXPECT_EQ(position[2], 5.0f);
}

TEST_F(Sounds, DestroyStopsAndTheLayerTakesTheSourceBack)
{
    Kelvane::Layer layer(0.0f);
    // Looping, so the sound cannot end by itself before Destroy.
    const SoundPointer sound = Make(WriteTone("Resources/Sounds", "tone.wav", 3.0), Sound::kNonPositional, true);
    layer.AddGameObject(sound.Get());
    layer.Update(0.0f);
    ASSERT_TRUE(sound->Play(false));
    SoundSource* source = sound->GetSource();
    // Destroy stops playback at once but only requests destruction; the source stays with the
    // sound until the layer releases it.
    sound->Destroy();
    EXPECT_TRUE(sound->IsDestroyRequested());
    EXPECT_FALSE(Engine().IsActive(source));
    EXPECT_FALSE(sound->IsPlaying());

    // Released at the layer's next pass: the source goes back to the engine.
    layer.Update(0.0f);
    EXPECT_TRUE(sound->IsDestroyed());
    EXPECT_EQ(sound->GetSource(), nullptr);
    // Only the engine's idle source is left.
    EXPECT_EQ(SourcesInUse(), 0u);
}

TEST_F(Sounds, MissingFileStaysSilentAndKeepsItsSettings)
{
    // The missing file leaves no data and an empty file name, yet the mode and looping flag passed
    // in are still kept.
    const SoundPointer sound = Make(SoundPath("missing.wav"), Sound::kAtLayerDepth, true);
    EXPECT_EQ(sound->GetSoundData(), nullptr);
    EXPECT_EQ(sound->GetFileName(), "");
    // Without data, neither form of Play starts anything or takes a source.
    EXPECT_FALSE(sound->Play(false));
    EXPECT_FALSE(sound->Play(true));
    EXPECT_FALSE(sound->IsPlaying());
    // Setters still store valid values even with no source to apply them to.
    sound->SetVolume(0.25f);
    sound->SetPitch(2.0f);
    EXPECT_EQ(sound->GetVolume(), 0.25f);
    EXPECT_EQ(sound->GetPitch(), 2.0f);
    EXPECT_EQ(sound->GetIntensity(), 10.0f);
    EXPECT_TRUE(sound->GetLooping());
    EXPECT_EQ(SourcesInUse(), 0u);
}

TEST_F(Sounds, TickRunsUpdateTwice)
{
    // Counts calls into Update to see how often Tick invokes it.
    struct Counting : Sound
    {
        using Sound::Sound;
        void Update(float dt) override
        {
            ++updates;
            // Forwards so the sound's own update still runs.
            Sound::Update(dt);
        }
        int updates = 0;
    };
    // No data is needed for Tick to call Update, so a missing file is enough.
    const Core::SmartPointer<Counting> sound = new Counting(SoundPath("missing.wav"), 0, 1.0f, false, 0.0f, false);
    sound->Tick(0.1f);
    // A single Tick is expected to call Update twice.
    EXPECT_EQ(sound->updates, 2);
}

TEST_F(Sounds, StreamKeepsTheSettingsAndLooksInTheSoundsFolder)
{
    const std::string file = WriteTone("Resources/Sounds", "tone.wav", 3.0);
    const SoundPointer sound = Make(file, Sound::kAtLayerDepth, true);
    sound->SetVolume(0.5f);
    sound->SetPitch(1.25f);
    sound->SetIntensity(12.0f);
    ASSERT_TRUE(sound->Play(false));

    // Written serializes the sound and ReadBack reads it as a new Sound.
    const SoundPointer read = ReadBack<Sound>(Written(sound.Get()));
    ASSERT_NE(read.Get(), nullptr);
    EXPECT_EQ(read->GetFileName(), file);
    // The read sound resolves to the same cached data as the original.
    EXPECT_EQ(read->GetSoundData(), sound->GetSoundData());
    EXPECT_EQ(read->GetPositionalMode(), Sound::kAtLayerDepth);
    EXPECT_EQ(read->GetVolume(), 0.5f);
    EXPECT_EQ(read->GetPitch(), 1.25f);
    EXPECT_EQ(read->GetIntensity(), 12.0f);
    EXPECT_TRUE(read->GetLooping());
    // Stored playing: it plays again.
    EXPECT_TRUE(read->IsPlaying());

    // Whatever folder the sound came from, and whatever the stream names,
    // the file is looked for in the sounds folder.
    WriteTone("Resources/Sounds", "other.wav", 0.1);
    // A file of the same name also lies in Resources/Sounds, so the read sound can load from
    // there.
    const SoundPointer elsewhere = Make(WriteTone("Resources/Elsewhere", "other.wav", 0.1));
    ASSERT_NE(elsewhere->GetSoundData(), nullptr);
    const auto stored = Written(elsewhere.Get());
    // Only the file part of the stored name is kept and joined to the sounds folder.
    EXPECT_EQ(ReadBack<Sound>(stored)->GetFileName(), SoundPath("other.wav"));
    // Parent steps in the stored name are dropped as well.
    const std::string climbing = ReadBack<Sound>(FrameworkTesting::ReplaceStoredString(stored, "other.wav",
                                                                                       "..\\..\\other.wav"))
                                     ->GetFileName();
    EXPECT_EQ(climbing, SoundPath("other.wav"));
    // Names with no file part still yield a Sound, only one without data that cannot play.
    for (const char* name : {"", ".", ".."}) {
        const SoundPointer none = ReadBack<Sound>(FrameworkTesting::ReplaceStoredString(stored, "other.wav", name));
        ASSERT_NE(none.Get(), nullptr) << name;
        EXPECT_EQ(none->GetSoundData(), nullptr) << name;
        EXPECT_FALSE(none->Play(false)) << name;
    }
}

TEST_F(Sounds, DamagedStreamsFailCleanly)
{
    const SoundPointer sound = Make(WriteTone("Resources/Sounds", "tone.wav", 0.1));
    const auto bytes = Written(sound.Get());
    // Every strict prefix of the stream, down to the empty one, is expected to make ReadObject
    // fail.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        Core::MemoryFile file(bytes.data(), static_cast<int>(length));
        file.ReadObject();
        EXPECT_TRUE(file.HasFailed()) << length;
    }
    // The mode is the 4 bytes after the stored name: 3 names no mode.
    auto badMode = bytes;
    // Counted back from the end of the stream to the first byte of the stored mode.
    const std::size_t mode = bytes.size() - 23;
    badMode[mode] = 3;
    // An unknown mode makes the whole read return no object.
    EXPECT_EQ(ReadBack<Sound>(badMode).Get(), nullptr);
    // The untouched bytes still read, so the failure comes from the mode byte alone.
    EXPECT_NE(ReadBack<Sound>(bytes).Get(), nullptr);
}

TEST_F(Sounds, CloneSharesTheDataAndCopiesNameAndPosition)
{
    const SoundPointer sound = Make(WriteTone("Resources/Sounds", "tone.wav", 0.1), Sound::kAtListenerDepth, true);
    sound->SetName("engine");
    sound->SetPosition({5.0f, -2.0f});
    sound->SetVolume(0.75f);
    sound->SetOpacity(0.5f);
    // Clone returns the base type, hence the cast.
    const SoundPointer clone = static_cast<Sound*>(sound->Clone());
    // The clone shares the cached data instead of loading it again.
    EXPECT_EQ(clone->GetSoundData(), sound->GetSoundData());
    EXPECT_EQ(clone->GetName(), "engine");
    EXPECT_EQ(clone->GetPosition(), sound->GetPosition());
    EXPECT_EQ(clone->GetVolume(), 0.75f);
    EXPECT_EQ(clone->GetPositionalMode(), Sound::kAtListenerDepth);
    EXPECT_TRUE(clone->GetLooping());
    // A fresh game object: nothing else is copied.
    EXPECT_EQ(clone->GetOpacity(), 1.0f);
    // A clone starts without a source.
    EXPECT_EQ(clone->GetSource(), nullptr);
}

} // namespace
