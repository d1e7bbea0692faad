/*
 * Tests for the sound engine: how it reads a zero-ended device list and picks a device, how it
 * initialises and shuts down, how listener and source setters accept or refuse values, and how
 * static, streamed and automatic loads build OpenAL buffers, fill the cache and fail. Tests on the
 * EngineTest fixture use its `engine`, which InitialisesOnce expects to be initialised already,
 * and its `folder`, where WAV and Ogg files are built in memory and written out. Device tests
 * build their own engines from a device list and a default name. The last test runs an engine of
 * its own to check that Shutdown returns without waiting out the update thread's period.
 */
#include "EngineFixture.h"
#include "tests/support/StderrLines.h"

#include "sound/SoundData.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

using namespace SoundFixtures;

// ParseDeviceNames fills the vector with every name in the list and returns the index of the
// default name. The last equal name wins, and the result is 0 when the default is absent or null.
// An empty or null list gives no names and index 0.
TEST(SoundEngineDevices, ParsesTheZeroEndedList)
{
    // Each case gives the raw list, the default name, the names expected in the vector and the
    // index expected back.
    const struct {
        const char* list;
        const char* defaultName;
        std::vector<Core::String> names;
        int index;
    } cases[] = {
        {"A\0B\0C\0", "B", {"A", "B", "C"}, 1},
        {"A\0B\0C\0", "D", {"A", "B", "C"}, 0},
        {"A\0B\0C\0", nullptr, {"A", "B", "C"}, 0},
        {"A\0B\0A\0", "A", {"A", "B", "A"}, 2}, // the last equal name
        {"", "A", {}, 0},
        {nullptr, "A", {}, 0},
    };
    for (const auto& c : cases) {
        // The vector starts with a stale entry, so the test shows that the parser replaces the
        // contents rather than appending to them.
        std::vector<Core::String> names = {"stale"};
        EXPECT_EQ(SoundEngine::ParseDeviceNames(c.list, c.defaultName, names), c.index);
        EXPECT_EQ(names, c.names);
    }
}

// With no devices listed, Init fails both for the default index -1 and for an explicit index 0,
// and the engine stays uninitialised.
TEST(SoundEngineDevices, EmptyDeviceListFailsInit)
{
    SoundEngine engine("", nullptr);
    EXPECT_FALSE(engine.Init(-1, 30));
    EXPECT_FALSE(engine.Init(0, 30));
    EXPECT_FALSE(engine.IsInitialised());
}

// The game says once that it plays without sound; nothing more is said of
// any sound, good or bad.
TEST(SoundEngineDevices, WithoutADeviceLoadsGiveNothingAndSayNothing)
{
    const SoundFixtures::TempFolder folder;
    SoundEngine engine("", nullptr);
    ASSERT_FALSE(engine.Init(-1, 30));
    const std::string good = folder.Write("good.wav", PcmWav(1, 22050, 16, Pattern(4000)));
    // Stderr is captured so the test can show that none of the loads below prints anything while
    // the engine has no device.
    testing::internal::CaptureStderr();
    // Both an existing, valid file and a missing one must give null from every loader.
    for (const std::string& path : {good, folder.PathOf("missing.wav")}) {
        EXPECT_EQ(engine.LoadStatic(path, 0.0f), nullptr) << path;
        EXPECT_EQ(engine.LoadStreamed(path, 0.5f, 2), nullptr) << path;
        // The third argument is the decoded-size limit in bytes: 0x40000 is 262144.
        EXPECT_EQ(engine.LoadAuto(path, 0x40000), nullptr) << path;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // A failed load leaves no data record behind.
    EXPECT_EQ(engine.GetSoundDataCount(), 0u);
}

TEST(SoundEngineDevices, UnlistedIndexOpensTheDefaultDevice)
{
    // A default-built engine lists the real devices, so one name is known that can be opened.
    const SoundEngine probe;
    ASSERT_FALSE(probe.GetDeviceNames().empty());
    const Core::String available = probe.GetDeviceNames()[static_cast<std::size_t>(probe.GetDefaultDeviceIndex())];
    // A listed name that cannot be opened, then the default one.
    const std::string list = "No such device" + std::string(1, '\0') + available + std::string(2, '\0');

    // The list holds an unopenable name at index 0 and the real one at index 1, so the default
    // name resolves to index 1.
    SoundEngine listedFirst(list.c_str(), available.c_str());
    EXPECT_EQ(listedFirst.GetDefaultDeviceIndex(), 1);
    // Asking for index 0 tries the listed but unopenable device and fails; the engine does not
    // fall back to another device.
    EXPECT_FALSE(listedFirst.Init(0, 30));
    EXPECT_FALSE(listedFirst.IsInitialised());

    SoundEngine engine(list.c_str(), available.c_str());
    // Index 5 lies beyond the two listed names, so the engine opens the default device. The check
    // reads the device name of the current OpenAL context to confirm it.
    ASSERT_TRUE(engine.Init(5, 30));
    EXPECT_EQ(Core::String(alcGetString(alcGetContextsDevice(alcGetCurrentContext()), ALC_DEVICE_SPECIFIER)),
              available);
}

TEST_F(EngineTest, InitialisesOnce)
{
    EXPECT_TRUE(engine.IsInitialised());
    // A second Init on an engine that is already running is refused.
    EXPECT_FALSE(engine.Init(-1, 30));
    EXPECT_GT(engine.GetSpeedOfSound(), 0.0f);
    EXPECT_FALSE(engine.GetVendor().empty());
    EXPECT_FALSE(engine.GetVersion().empty());
    // Initialisation creates exactly one source, relative to the listener, and sets the
    // inverse-distance-clamped model.
    ASSERT_NE(engine.GetFirstSource(), nullptr);
    EXPECT_EQ(engine.GetSourceCount(), 1u);
    EXPECT_TRUE(engine.GetFirstSource()->IsRelative());
    EXPECT_EQ(alGetInteger(AL_DISTANCE_MODEL), AL_INVERSE_DISTANCE_CLAMPED);
}

TEST_F(EngineTest, DistanceModelTable)
{
    const ALenum models[] = {AL_NONE,
                             AL_INVERSE_DISTANCE,
                             AL_INVERSE_DISTANCE_CLAMPED,
                             AL_LINEAR_DISTANCE,
                             AL_LINEAR_DISTANCE_CLAMPED,
                             AL_EXPONENT_DISTANCE,
                             AL_EXPONENT_DISTANCE_CLAMPED};
    // Indices 0 to 6 map, in order, onto the seven OpenAL models in the table, and each choice is
    // read back from OpenAL and from the engine.
    for (unsigned index = 0; index < 7; ++index) {
        EXPECT_TRUE(engine.SetDistanceModel(index));
        EXPECT_EQ(alGetInteger(AL_DISTANCE_MODEL), models[index]) << index;
        EXPECT_EQ(engine.GetDistanceModel(), index);
    }
    // Beyond the table: stored, and OpenAL keeps its model.
    EXPECT_TRUE(engine.SetDistanceModel(9));
    // Index 9 is stored and reported, but OpenAL keeps the model set last, exponent clamped from
    // index 6.
    EXPECT_EQ(engine.GetDistanceModel(), 9u);
    EXPECT_EQ(alGetInteger(AL_DISTANCE_MODEL), AL_EXPONENT_DISTANCE_CLAMPED);
    // Going back to a table index sets OpenAL again, so an out-of-table value leaves nothing
    // stuck.
    EXPECT_TRUE(engine.SetDistanceModel(2));
    EXPECT_EQ(alGetInteger(AL_DISTANCE_MODEL), AL_INVERSE_DISTANCE_CLAMPED);
}

TEST_F(EngineTest, ListenerAndSourceSettersKeepOnlyAcceptedValues)
{
    EXPECT_TRUE(engine.SetListenerGain(0.5f));
    EXPECT_FALSE(engine.SetListenerGain(-1.0f));
    EXPECT_EQ(engine.GetListenerGain(), 0.5f);
    ALfloat gain = 0.0f;
    // The value is read back from OpenAL itself, which shows that the accepted gain reached the
    // listener and not only the engine's copy.
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_EQ(gain, 0.5f);

    EXPECT_TRUE(engine.SetListenerPosition({1.0f, 2.0f, 3.0f}));
    ALfloat x = 0.0f, y = 0.0f, z = 0.0f;
    alGetListener3f(AL_POSITION, &x, &y, &z);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 2.0f);
    EXPECT_EQ(z, 3.0f);
    EXPECT_EQ(engine.GetListenerPosition().z, 3.0f);

    SoundData* data = engine.LoadStatic(folder.Write("a.wav", PcmWav(1, 22050, 16, Pattern(2000))), 0.0f);
    ASSERT_NE(data, nullptr);
    // The third argument is the looping flag; false here gives a plain static source.
    SoundSource* source = engine.AcquireSource(data, false, false);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetSoundData(), data);
    EXPECT_TRUE(source->SetVolume(0.25f));
    EXPECT_FALSE(source->SetVolume(-1.0f));
    EXPECT_EQ(source->GetVolume(), 0.25f);
    EXPECT_TRUE(source->SetPitch(2.0f));
    EXPECT_FALSE(source->SetPitch(-1.0f));
    EXPECT_EQ(source->GetPitch(), 2.0f);
    EXPECT_TRUE(source->SetReferenceDistance(4.0f));
    EXPECT_FALSE(source->SetReferenceDistance(-1.0f));
    EXPECT_EQ(source->GetReferenceDistance(), 4.0f);
    EXPECT_TRUE(source->SetPosition({4.0f, 5.0f, 6.0f}));
    EXPECT_EQ(source->GetPosition().y, 5.0f);
    ALfloat sourceGain = 0.0f;
    // GetName is the OpenAL source handle, so the volume is checked as the OpenAL gain.
    alGetSourcef(source->GetName(), AL_GAIN, &sourceGain);
    EXPECT_EQ(sourceGain, 0.25f);
}

TEST_F(EngineTest, SettersRefuseWhatIsNotAFiniteValueInTheirRange)
{
    SoundData* data = engine.LoadStatic(folder.Write("a.wav", PcmWav(1, 22050, 16, Pattern(2000))), 0.0f);
    ASSERT_NE(data, nullptr);
    SoundSource* source = engine.AcquireSource(data, false, false);
    ASSERT_NE(source, nullptr);

    // Each setter with the getter of what it stored and the lowest value it
    // takes; positions take every finite value.
    const float lowest = -std::numeric_limits<float>::max();
    // Each row pairs a setter with a getter for what it stored and the lowest value it accepts.
    // Positions take the lowest finite float.
    const struct {
        const char* name;
        std::function<bool(float)> set;
        std::function<float()> get;
        float minimum;
    } setters[] = {
        {"listener gain", [&](float v) { return engine.SetListenerGain(v); },
         [&] { return engine.GetListenerGain(); }, 0.0f},
        {"listener position", [&](float v) { return engine.SetListenerPosition({1.0f, v, 2.0f}); },
         [&] { return engine.GetListenerPosition().y; }, lowest},
        {"volume", [&](float v) { return source->SetVolume(v); }, [&] { return source->GetVolume(); }, 0.0f},
        {"pitch", [&](float v) { return source->SetPitch(v); }, [&] { return source->GetPitch(); }, 0.0f},
        {"reference distance", [&](float v) { return source->SetReferenceDistance(v); },
         [&] { return source->GetReferenceDistance(); }, 0.0f},
        {"position", [&](float v) { return source->SetPosition({v, 1.0f, 2.0f}); },
         [&] { return source->GetPosition().x; }, lowest},
    };
    const float infinity = std::numeric_limits<float>::infinity();
    // NaN and both infinities must be refused everywhere. -1 is refused by the gain-like setters
    // but taken by positions, while 0, 1e30 and 0.5 are taken by all of them.
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), infinity, -infinity, 0.0f, -1.0f, 1e30f, 0.5f};
    for (const auto& setter : setters) {
        for (float value : values) {
            SCOPED_TRACE(std::string(setter.name) + " " + std::to_string(value));
            const float before = setter.get();
            // The rule under test is that a value is accepted only when it is finite and at least
            // the minimum. For example, -1.0 against a minimum of 0 is refused.
            const bool accepted = std::isfinite(value) && value >= setter.minimum;
            EXPECT_EQ(setter.set(value), accepted);
            if (accepted)
                EXPECT_EQ(setter.get(), value);
            else
                EXPECT_EQ(setter.get(), before);
            // A refused value must also leave no OpenAL error pending for the next caller.
            EXPECT_EQ(alGetError(), AL_NO_ERROR);
        }
    }
}

TEST_F(EngineTest, NullSourceAnswersFalse)
{
    // Every call that takes a source answers null or false for nullptr.
    EXPECT_EQ(engine.AcquireSource(nullptr, false, false), nullptr);
    EXPECT_FALSE(engine.ReleaseSource(nullptr));
    EXPECT_FALSE(engine.Play(nullptr));
    EXPECT_FALSE(engine.Stop(nullptr));
    EXPECT_FALSE(engine.Pause(nullptr));
    EXPECT_FALSE(engine.Rewind(nullptr));
    EXPECT_FALSE(engine.IsPlaying(nullptr));
    EXPECT_FALSE(engine.IsActive(nullptr));
    // The count of one is the source made at initialisation; none of the null calls adds or
    // removes a source.
    EXPECT_EQ(engine.GetSourceCount(), 1u);
}

TEST_F(EngineTest, StaticLoadSplitsIntoIntroAndLoop)
{
    // Two channels of 16-bit samples take 4 bytes a frame, so 4004 bytes make 1001 frames.
    const std::string file = folder.Write("split.wav", PcmWav(2, 44100, 16, Pattern(4004))); // 1001 frames
    const struct {
        float split;
        float stored;
        std::vector<ALint> sizes;
        SoundSourceKind kind;
    } cases[] = {
        {0.5f, 0.5f, {2000, 2004}, SoundSourceIntroThenLoop},
        {2.0f, 1.0f, {4004, 0}, SoundSourceIntroThenLoop},
        {0.0f, 0.0f, {4004}, SoundSourceStatic},
        {-0.5f, 0.0f, {4004}, SoundSourceStatic},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f, {4004}, SoundSourceStatic},
    };
    for (const auto& c : cases) {
        SoundData* data = engine.LoadStatic(file, c.split);
        ASSERT_NE(data, nullptr) << c.split;
        EXPECT_EQ(data->GetSplit(), c.stored) << c.split;
        std::vector<ALint> sizes;
        for (ALuint buffer : data->GetBuffers())
            sizes.push_back(BufferSize(buffer));
        EXPECT_EQ(sizes, c.sizes) << c.split;
        // A static load keeps no decode buffer and leaves the file closed.
        EXPECT_TRUE(data->GetDecodeBuffer().empty());
        EXPECT_FALSE(data->IsOpen());
        // The cache entry is keyed by the stored split, not the split that was asked for.
        EXPECT_NE(engine.FindCached(file, c.stored), nullptr) << c.split;
        SoundSource* source = engine.AcquireSource(data, false, false);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->GetKind(), c.kind) << c.split;
    }
    // Each of the five loads adds its own data and cache entry, even the three that store split 0
    // for the same file.
    EXPECT_EQ(engine.GetSoundDataCount(), 5u);
    EXPECT_EQ(engine.GetCacheSize(), 5u);
}

TEST_F(EngineTest, WavCutMidFrameLoadsItsWholeFrames)
{
    // The data chunk claims 1001 frames; the file ends three bytes into the
    // last one.
    Bytes file = WavFile({{"fmt ", FormatBody(tagPcm, 2, 44100, 16)}, {"data", Pattern(4004)}});
    // With 3 bytes cut, 4001 bytes remain; only 1000 whole frames fit, which gives 4000 bytes.
    file.resize(file.size() - 3);
    const std::string name = folder.Write("cut.wav", file);
    SoundData* data = engine.LoadStatic(name, 0.0f);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetDataSize(), 4000u);
    ASSERT_EQ(data->GetBuffers().size(), 1u);
    EXPECT_EQ(BufferSize(data->GetBuffers()[0]), 4000);
    // A streamed load of the same cut file also succeeds.
    EXPECT_NE(engine.LoadStreamed(name, 0.001f, 2), nullptr);
}

TEST_F(EngineTest, StreamedLoadFillsAtLeastTwoBuffers)
{
    const std::string file = folder.Write("stream.wav", PcmWav(1, 22050, 16, Pattern(44100))); // 1 s
    // Mono 16-bit at 22050 Hz is 44100 bytes a second, so 0.3 s gives 13230-byte chunks. One
    // buffer is asked for, but two are made.
    SoundData* data = engine.LoadStreamed(file, 0.3f, 1);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->GetBuffers().size(), 2u);
    EXPECT_EQ(data->GetChunkSize(), 13230u);
    for (ALuint buffer : data->GetBuffers())
        EXPECT_EQ(BufferSize(buffer), 13230);
    EXPECT_TRUE(data->IsOpen());
    EXPECT_EQ(engine.FindCached(file, 0.0f), nullptr); // streams are not cached
    EXPECT_EQ(engine.GetSoundDataCount(), 1u);

    SoundData* ogg =
        engine.LoadStreamed(folder.Write("stream.ogg", EncodeOgg(1, 22050, Sine(22050, 22050, 440, 0.5))), 0.3f, 3);
    ASSERT_NE(ogg, nullptr);
    ASSERT_EQ(ogg->GetBuffers().size(), 3u);
    for (ALuint buffer : ogg->GetBuffers())
        EXPECT_EQ(BufferSize(buffer), 13230);
}

TEST_F(EngineTest, AutoLoadChoosesByDecodedSize)
{
    // 200 KiB is 204800 bytes, under the 262144-byte limit, so the sound loads as one static
    // buffer and the file is closed.
    SoundData* small = engine.LoadAuto(folder.Write("small.wav", PcmWav(2, 44100, 16, Pattern(200 * 1024))), 0x40000);
    ASSERT_NE(small, nullptr);
    ASSERT_EQ(small->GetBuffers().size(), 1u);
    EXPECT_EQ(BufferSize(small->GetBuffers()[0]), 200 * 1024);
    EXPECT_FALSE(small->IsOpen());

    // 300 KiB is 307200 bytes, over the limit, so the sound is streamed with two buffers and the
    // file stays open.
    SoundData* large = engine.LoadAuto(folder.Write("large.wav", PcmWav(2, 44100, 16, Pattern(300 * 1024))), 0x40000);
    ASSERT_NE(large, nullptr);
    ASSERT_EQ(large->GetBuffers().size(), 2u);
    // Half a second of 16-bit stereo at 44100 Hz is 44100 × 4 × 0.5 = 88200 bytes.
    EXPECT_EQ(large->GetChunkSize(), 88200u); // half a second
    EXPECT_TRUE(large->IsOpen());

    // An Ogg Vorbis file is measured by its decoded size.
    SoundData* ogg =
        engine.LoadAuto(folder.Write("one.ogg", EncodeOgg(1, 22050, Sine(22050, 22050, 440, 0.5))), 44100);
    ASSERT_NE(ogg, nullptr);
    EXPECT_EQ(ogg->GetBuffers().size(), 2u);
    EXPECT_EQ(engine.LoadAuto(folder.PathOf("missing.wav"), 0x40000), nullptr);
}

TEST_F(EngineTest, CacheMatchesExactNameAndSplit)
{
    const std::string file = folder.Write("a.wav", PcmWav(1, 22050, 16, Pattern(2000)));
    // Engine paths keep their Windows form as the key; the loader converts.
    std::string enginePath = folder.PathOf("");
    // The trailing '/' becomes '\\' and the file name changes case, so this path reaches the file
    // only through the loader's conversion.
    enginePath.back() = '\\';
    enginePath += "A.wav";
    SoundData* whole = engine.LoadStatic(file, 0.0f);
    SoundData* split = engine.LoadStatic(file, 0.5f);
    SoundData* converted = engine.LoadStatic(enginePath, 0.0f);
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(split, nullptr);
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(engine.FindCached(file, 0.0f), whole);
    EXPECT_EQ(engine.FindCached(file, 0.5f), split);
    EXPECT_EQ(engine.FindCached(enginePath, 0.0f), converted);
    // The data keeps the name it was asked for, backslash and all.
    EXPECT_EQ(converted->GetName(), enginePath);
    // The key is the exact string: the same file named with '/' finds nothing.
    EXPECT_EQ(engine.FindCached(folder.PathOf("A.wav"), 0.0f), nullptr);
    // A split that was never loaded misses, even for a file that is cached.
    EXPECT_EQ(engine.FindCached(file, 0.25f), nullptr);
}

TEST_F(EngineTest, FailedLoadsLeaveNothingBehind)
{
    const std::string wav = folder.Write("ok.wav", PcmWav(1, 22050, 16, Pattern(4000)));
    // A sample rate of 0: OpenAL refuses the upload.
    Bytes noRate = FormatBody(tagPcm, 2, 22050, 16);
    // The 32-bit field at offset 4 of the format body is the sample rate.
    Put32(noRate, 4, 0);
    const std::string noRateFile = folder.Write("norate.wav", WavFile({{"fmt ", noRate}, {"data", Pattern(4000)}}));
    // A file of pattern bytes with no WAV structure cannot be parsed.
    const std::string bad = folder.Write("bad.wav", Pattern(100));
    const std::string missing = folder.PathOf("missing.wav");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(engine.LoadStatic(missing, 0.0f), nullptr);
    EXPECT_EQ(engine.LoadStatic(bad, 0.5f), nullptr);
    EXPECT_EQ(engine.LoadStatic(noRateFile, 0.0f), nullptr);
    EXPECT_EQ(engine.LoadStreamed(missing, 0.5f, 2), nullptr);
    // A chunk length of zero, below zero or NaN is refused for a stream even when the file is
    // valid.
    EXPECT_EQ(engine.LoadStreamed(wav, 0.0f, 2), nullptr);
    EXPECT_EQ(engine.LoadStreamed(wav, -1.0f, 2), nullptr);
    EXPECT_EQ(engine.LoadStreamed(wav, nan, 2), nullptr);
    EXPECT_EQ(engine.LoadAuto(bad, 0x40000), nullptr);
    // None of the failures leaves data or a cache entry behind.
    EXPECT_EQ(engine.GetSoundDataCount(), 0u);
    EXPECT_EQ(engine.GetCacheSize(), 0u);
    EXPECT_EQ(engine.FindCached(noRateFile, 0.0f), nullptr);
}

// Levels ask for their sounds at every visit: a sound that does not load is
// named once, with the reason, however often it is asked for.
TEST_F(EngineTest, ASoundThatDoesNotLoadIsNamedOnceWithTheReason)
{
    // The path as the line shows it: an engine path's '\\' become '/'.
    const std::string backslashed = folder.Write("bad2.wav", Pattern(100));
    const struct
    {
        // Each case holds the path asked for, a word of the reason expected on stderr, and the
        // path as the line should show it.
        std::string path;
        const char* reason;
        std::string shown;
    } cases[] = {
        {folder.PathOf("missing.wav"), "No such file", folder.PathOf("missing.wav")},
        {folder.Write("bad.wav", Pattern(100)), "damaged", folder.PathOf("bad.wav")},
        {folder.Write("tune.mp3", Pattern(100)), "neither WAV nor OGG", folder.PathOf("tune.mp3")},
        {backslashed.substr(0, backslashed.rfind('/')) + "\\bad2.wav", "damaged", backslashed},
        {folder.WritePadded("huge.wav", PcmWav(1, 22050, 16, Pattern(4000)), std::int64_t{1} << 30),
         "holds more than 268435456 bytes", folder.PathOf("huge.wav")},
    };
    // Each path is asked for four times through every loader, yet exactly one line may name it.
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(engine.LoadStatic(c.path, 0.0f), nullptr);
        EXPECT_EQ(engine.LoadStatic(c.path, 0.5f), nullptr);
        EXPECT_EQ(engine.LoadStreamed(c.path, 0.5f, 2), nullptr);
        EXPECT_EQ(engine.LoadAuto(c.path, 0x40000), nullptr);
        const std::string said = testing::internal::GetCapturedStderr();
        KelTest::ExpectOneLineNaming(said, c.shown, c.reason);
    }
}

TEST_F(EngineTest, StopAndFreeAllEmptiesEveryList)
{
    const std::string file = folder.Write("a.wav", PcmWav(1, 22050, 16, Pattern(20000)));
    SoundData* data = engine.LoadStatic(file, 0.0f);
    SoundData* stream = engine.LoadStreamed(folder.Write("b.wav", PcmWav(1, 22050, 16, Pattern(20000))), 0.1f, 2);
    ASSERT_NE(data, nullptr);
    ASSERT_NE(stream, nullptr);
    SoundSource* playing = engine.AcquireSource(data, false, false);
    ASSERT_NE(engine.AcquireSource(stream, true, true), nullptr);
    ASSERT_TRUE(engine.Play(playing));
    // The three sources are the one from initialisation and the two acquired here.
    EXPECT_EQ(engine.GetSourceCount(), 3u);

    engine.StopAndFreeAll();
    // StopAndFreeAll also drops the initialisation source, which is why the first source becomes
    // null.
    EXPECT_EQ(engine.GetSourceCount(), 0u);
    EXPECT_EQ(engine.GetFirstSource(), nullptr);
    EXPECT_EQ(engine.GetSoundDataCount(), 0u);
    EXPECT_EQ(engine.GetCacheSize(), 0u);
    EXPECT_EQ(engine.FindCached(file, 0.0f), nullptr);

    // The engine stays usable.
    data = engine.LoadStatic(file, 0.0f);
    ASSERT_NE(data, nullptr);
    EXPECT_NE(engine.AcquireSource(data, false, false), nullptr);
    EXPECT_EQ(engine.GetSourceCount(), 1u);
}

TEST_F(EngineTest, ReleaseSourceOnlyFreesListedSources)
{
    SoundData* data = engine.LoadStatic(folder.Write("a.wav", PcmWav(1, 22050, 16, Pattern(2000))), 0.0f);
    ASSERT_NE(data, nullptr);
    SoundSource* source = engine.AcquireSource(data, false, false);
    ASSERT_NE(source, nullptr);
    SoundSource* other = engine.AcquireSource(data, false, false);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(source->GetId(), other->GetId());
    // A source built outside the engine is not in its list, so releasing it fails.
    SoundSource stray;
    EXPECT_FALSE(engine.ReleaseSource(&stray));
    EXPECT_TRUE(engine.ReleaseSource(source));
    // Releasing twice fails the second time because the source is no longer listed.
    EXPECT_FALSE(engine.ReleaseSource(source));
    // What remains is the initialisation source and `other`.
    EXPECT_EQ(engine.GetSourceCount(), 2u);
    // Releasing the first source empties that slot, while `other` stays listed and can still play.
    EXPECT_TRUE(engine.ReleaseSource(engine.GetFirstSource()));
    EXPECT_EQ(engine.GetFirstSource(), nullptr);
    EXPECT_EQ(engine.GetSourceCount(), 1u);
    EXPECT_TRUE(engine.Play(other));
}

TEST(SoundEngineShutdown, EndsTheThreadWithoutWaitingForItsPeriod)
{
    TempFolder folder;
    SoundEngine engine;
    // The second argument is the update period in milliseconds; 1000 makes a slow shutdown easy to
    // measure.
    ASSERT_TRUE(engine.Init(-1, 1000));
    // Only an update pass clears the playing flag of a sound that has ended:
    // once it has, the thread has begun its long sleep.
    SoundData* blip = engine.LoadStatic(folder.Write("blip.wav", PcmWav(1, 22050, 16, Pattern(40))), 0.0f);
    ASSERT_NE(blip, nullptr);
    SoundSource* source = engine.AcquireSource(blip, false, false);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(engine.Play(source));
    // The source counts as inactive only after an update pass, so once this returns the thread is
    // in its long sleep.
    ASSERT_TRUE(WaitUntil([&] { return !engine.IsActive(source); }));
    const auto start = std::chrono::steady_clock::now();
    engine.Shutdown();
    // Shutdown must wake the sleeping thread: 500 ms is half the period.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_FALSE(engine.IsInitialised());
    EXPECT_EQ(engine.GetSpeedOfSound(), 0.0f);
    EXPECT_EQ(engine.GetSourceCount(), 0u);
    // Shutdown clears the speed of sound and the sources and leaves no current OpenAL context.
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    // A second Shutdown does nothing harmful, and the engine can be initialised again afterwards.
    engine.Shutdown();
    EXPECT_TRUE(engine.Init(-1, 30));
}
