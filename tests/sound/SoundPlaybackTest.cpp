// Playback through the null backend, which mixes in real time: sources
// advance, process buffers and end by the wall clock, so every wait polls
// with a bound.
#include "EngineFixture.h"

#include "sound/SoundData.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>
#include <vector>

using namespace SoundFixtures;
using std::chrono::milliseconds;

namespace {

// 16-bit stereo at 44100 Hz: 176400 bytes a second.
constexpr std::size_t bytesPerSecond = 176400;

Bytes Seconds(double seconds)
{
    return Pattern(static_cast<std::size_t>(seconds * 44100) * 4);
}

Bytes NextChunk(SoundData& data)
{
    std::uint32_t bytes = 0;
    data.ReadChunk(bytes);
    return Bytes(data.GetDecodeBuffer().begin(), data.GetDecodeBuffer().begin() + bytes);
}

} // namespace

class PlaybackTest : public EngineTest {
};

TEST_F(PlaybackTest, StaticSourcePlaysPausesAndEnds)
{
    SoundData* data = engine.LoadStatic(folder.Write("short.wav", PcmWav(2, 44100, 16, Seconds(0.1))), 0.0f);
    ASSERT_NE(data, nullptr);
    SoundSource* source = engine.AcquireSource(data, false, false);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetKind(), SoundSourceStatic);
    EXPECT_FALSE(engine.IsActive(source));

    ASSERT_TRUE(engine.Play(source));
    EXPECT_TRUE(engine.IsActive(source));
    EXPECT_FALSE(engine.Play(source)); // already playing
    EXPECT_TRUE(engine.IsPlaying(source));
    ASSERT_TRUE(engine.Pause(source));
    EXPECT_EQ(SourceValue(source, AL_SOURCE_STATE), AL_PAUSED);
    EXPECT_TRUE(engine.IsActive(source));
    EXPECT_TRUE(engine.Play(source)); // resumes

    EXPECT_TRUE(WaitUntil([&] { return !engine.IsPlaying(source); }));
    EXPECT_TRUE(WaitUntil([&] { return !engine.IsActive(source); }));
    EXPECT_TRUE(engine.Play(source)); // plays again from the start
}

TEST_F(PlaybackTest, OpenALLoopsOnlyStaticSources)
{
    SoundData* still = engine.LoadStatic(folder.Write("a.wav", PcmWav(2, 44100, 16, Seconds(0.1))), 0.0f);
    SoundData* stream = engine.LoadStreamed(folder.Write("b.wav", PcmWav(2, 44100, 16, Seconds(0.3))), 0.05f, 2);
    ASSERT_NE(still, nullptr);
    ASSERT_NE(stream, nullptr);
    SoundSource* staticSource = engine.AcquireSource(still, false, false);
    SoundSource* streamedSource = engine.AcquireSource(stream, false, false);
    ASSERT_NE(staticSource, nullptr);
    ASSERT_NE(streamedSource, nullptr);

    EXPECT_TRUE(staticSource->SetLooping(true));
    EXPECT_EQ(SourceValue(staticSource, AL_LOOPING), AL_TRUE);
    EXPECT_TRUE(staticSource->SetLooping(false));
    EXPECT_EQ(SourceValue(staticSource, AL_LOOPING), AL_FALSE);

    EXPECT_TRUE(streamedSource->SetLooping(true));
    EXPECT_TRUE(streamedSource->IsLooping());
    EXPECT_EQ(SourceValue(streamedSource, AL_LOOPING), AL_FALSE);

    // Acquired looping, a static source loops in OpenAL from the start.
    SoundSource* looping = engine.AcquireSource(still, false, true);
    ASSERT_NE(looping, nullptr);
    EXPECT_EQ(SourceValue(looping, AL_LOOPING), AL_TRUE);
}

TEST_F(PlaybackTest, StreamPlaysToItsEndAndIsReadyAgain)
{
    const Bytes samples = Seconds(0.3);
    const std::size_t chunk = bytesPerSecond / 20;
    SoundData* data = engine.LoadStreamed(folder.Write("stream.wav", PcmWav(2, 44100, 16, samples)), 0.05f, 2);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->GetChunkSize(), chunk);
    SoundSource* source = engine.AcquireSource(data, false, false);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetKind(), SoundSourceStreamed);
    EXPECT_EQ(SourceValue(source, AL_BUFFERS_QUEUED), 2);

    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(engine.Play(source));
    // Polled without a pause: the source must be rewound by the time it
    // reports itself inactive, not a moment later.
    ASSERT_TRUE(WaitUntil([&] { return !engine.IsActive(source); }, std::chrono::seconds(30), milliseconds(0)));
    EXPECT_EQ(SourceValue(source, AL_SOURCE_STATE), AL_INITIAL);
    // All six chunks were played: the backend cannot play faster than real
    // time.
    EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(250));
    EXPECT_EQ(SourceValue(source, AL_BUFFERS_QUEUED), 2);

    ASSERT_TRUE(engine.Play(source));
    EXPECT_LT(SourceValue(source, AL_SAMPLE_OFFSET), static_cast<ALint>(chunk / 4));
    ASSERT_TRUE(engine.Stop(source));
    // The queue holds the first two chunks again: the file goes on with the
    // third.
    EXPECT_EQ(NextChunk(*data), Slice(samples, 2 * chunk, chunk));
}

TEST_F(PlaybackTest, RefusedSettersLeaveTheStreamsErrorsAlone)
{
    // OpenAL has one error flag for both threads: the main thread makes it
    // refuse a pitch over and over while the update thread feeds a stream
    // and ends it. Each must see its own errors and no other.
    SoundData* data = engine.LoadStreamed(folder.Write("stream.wav", PcmWav(2, 44100, 16, Seconds(0.5))), 0.05f, 2);
    ASSERT_NE(data, nullptr);
    SoundSource* source = engine.AcquireSource(data, false, false);
    ASSERT_NE(source, nullptr);
    const double start = MixedSeconds();
    ASSERT_GE(start, 0.0);
    ASSERT_TRUE(engine.Play(source));
    long calls = 0;
    long refused = 0;
    // Bounded by the sound mixed: the stream plays half a second; two more
    // leave the update thread time to see its end on a loaded machine.
    while (engine.IsActive(source) && (calls % 256 != 0 || MixedSeconds() < start + 2.5)) {
        ++calls;
        refused += source->SetPitch(-1.0f) ? 0 : 1;
    }
    EXPECT_FALSE(engine.IsActive(source));
    EXPECT_EQ(refused, calls);
    EXPECT_EQ(source->GetPitch(), 1.0f);
}

TEST_F(PlaybackTest, StreamShorterThanItsBuffersPlaysAndIsReadyAgain)
{
    // Fewer chunks than buffers: the last buffers get no sound at the load.
    const struct {
        double seconds;
        unsigned buffers;
    } cases[] = {{0.03, 2}, {0.08, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buffers);
        SoundData* data = engine.LoadStreamed(folder.Write("short.wav", PcmWav(2, 44100, 16, Seconds(c.seconds))),
                                              0.05f, c.buffers);
        ASSERT_NE(data, nullptr);
        SoundSource* source = engine.AcquireSource(data, false, false);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->GetKind(), SoundSourceStreamed);
        for (int play = 0; play < 2; ++play) {
            ASSERT_TRUE(engine.Play(source));
            ASSERT_TRUE(WaitUntil([&] { return !engine.IsActive(source); }));
            EXPECT_EQ(SourceValue(source, AL_SOURCE_STATE), AL_INITIAL);
        }
        EXPECT_TRUE(engine.ReleaseSource(source));
    }
}

TEST_F(PlaybackTest, FreeingTheDataDetachesTheSourcesThatPlayIt)
{
    SoundData* stream = engine.LoadStreamed(folder.Write("stream.wav", PcmWav(2, 44100, 16, Seconds(1.0))), 0.05f, 2);
    ASSERT_NE(stream, nullptr);
    SoundSource* source = engine.AcquireSource(stream, false, true);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(engine.Play(source));

    engine.FreeAllSoundData();
    EXPECT_EQ(source->GetSoundData(), nullptr);
    EXPECT_EQ(source->GetKind(), SoundSourceNone);
    EXPECT_FALSE(engine.IsActive(source));
    EXPECT_EQ(SourceValue(source, AL_BUFFERS_QUEUED), 0);

    // A short sound played after the free ends only through an update pass,
    // which visits the other source too.
    SoundData* blip = engine.LoadStatic(folder.Write("blip.wav", PcmWav(2, 44100, 16, Seconds(0.01))), 0.0f);
    ASSERT_NE(blip, nullptr);
    SoundSource* marker = engine.AcquireSource(blip, false, false);
    ASSERT_NE(marker, nullptr);
    ASSERT_TRUE(engine.Play(marker));
    EXPECT_TRUE(WaitUntil([&] { return !engine.IsActive(marker); }));
}

TEST_F(PlaybackTest, StopInTheMiddleRewindsTheStream)
{
    const Bytes samples = Seconds(1.0);
    const std::size_t chunk = bytesPerSecond / 20;
    SoundData* data = engine.LoadStreamed(folder.Write("stream.wav", PcmWav(2, 44100, 16, samples)), 0.05f, 2);
    ASSERT_NE(data, nullptr);
    SoundSource* source = engine.AcquireSource(data, false, false);
    ASSERT_NE(source, nullptr);

    ASSERT_TRUE(engine.Play(source));
    ASSERT_TRUE(WaitForMixed(0.3));
    EXPECT_TRUE(engine.IsActive(source));
    ASSERT_TRUE(engine.Stop(source));
    EXPECT_FALSE(engine.IsActive(source));
    EXPECT_EQ(SourceValue(source, AL_SOURCE_STATE), AL_INITIAL);
    EXPECT_EQ(SourceValue(source, AL_BUFFERS_QUEUED), 2);
    EXPECT_EQ(SourceValue(source, AL_SAMPLE_OFFSET), 0);
    EXPECT_EQ(NextChunk(*data), Slice(samples, 2 * chunk, chunk));
}

TEST_F(PlaybackTest, LoopingStreamKeepsPlaying)
{
    SoundData* data =
        engine.LoadStreamed(folder.Write("stream.wav", PcmWav(2, 44100, 16, Seconds(0.3))), 0.05f, 2);
    ASSERT_NE(data, nullptr);
    SoundSource* source = engine.AcquireSource(data, false, true);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(engine.Play(source));
    // Three times the sound's length.
    ASSERT_TRUE(WaitForMixed(1.0));
    EXPECT_TRUE(engine.IsActive(source));
    EXPECT_TRUE(WaitUntil([&] { return engine.IsPlaying(source); }));
    EXPECT_TRUE(engine.Stop(source));
}

TEST_F(PlaybackTest, IntroThenLoopRepeatsTheLoopPart)
{
    SoundData* data = engine.LoadStatic(folder.Write("intro.wav", PcmWav(2, 44100, 16, Seconds(0.2))), 0.5f);
    ASSERT_NE(data, nullptr);
    SoundSource* source = engine.AcquireSource(data, false, true);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetKind(), SoundSourceIntroThenLoop);
    EXPECT_EQ(SourceValue(source, AL_LOOPING), AL_FALSE);

    ASSERT_TRUE(engine.Play(source));
    ASSERT_TRUE(WaitUntil([&] {
        return SourceValue(source, AL_BUFFERS_QUEUED) == 1 && SourceValue(source, AL_LOOPING) == AL_TRUE;
    }));
    // Three times the loop part's length.
    ASSERT_TRUE(WaitForMixed(0.3));
    EXPECT_TRUE(engine.IsPlaying(source));

    // Without looping both parts play once; the playing flag stays set.
    SoundSource* once = engine.AcquireSource(data, false, false);
    ASSERT_NE(once, nullptr);
    ASSERT_TRUE(engine.Play(once));
    EXPECT_TRUE(WaitUntil([&] { return !engine.IsPlaying(once); }));
    EXPECT_EQ(SourceValue(once, AL_BUFFERS_QUEUED), 2);
    EXPECT_TRUE(engine.IsActive(once));
}

namespace {

// Builds an engine with playing sources of every kind and destroys it.
[[noreturn]] void PlayAndDestroyEngine()
{
    {
        TempFolder folder;
        SoundEngine::BindVorbisFile();
        SoundEngine engine;
        if (!engine.Init(-1, 10))
            std::exit(2);
        SoundData* sounds[] = {
            engine.LoadStatic(folder.Write("intro.wav", PcmWav(2, 44100, 16, Seconds(0.2))), 0.5f),
            engine.LoadStatic(folder.Write("static.wav", PcmWav(2, 44100, 16, Seconds(1.0))), 0.0f),
            engine.LoadStreamed(folder.Write("stream.wav", PcmWav(2, 44100, 16, Seconds(1.0))), 0.05f, 3),
            engine.LoadStreamed(folder.Write("stream.ogg", EncodeOgg(1, 22050, Sine(22050, 22050, 440, 0.5))), 0.05f,
                                2),
        };
        std::vector<SoundSource*> sources;
        for (SoundData* sound : sounds) {
            SoundSource* source = sound != nullptr ? engine.AcquireSource(sound, false, true) : nullptr;
            if (source == nullptr || !engine.Play(source))
                std::exit(3);
            sources.push_back(source);
        }
        // The update thread has been at work once it has moved the looping
        // intro source on to its loop part; by then the streams were refilled.
        const auto introDone = [&] {
            ALint queued = 0;
            alGetSourcei(sources[0]->GetName(), AL_BUFFERS_QUEUED, &queued);
            return queued == 1;
        };
        if (!WaitUntil(introDone))
            std::exit(4);
    }
    std::exit(0);
}

} // namespace

// OpenAL Soft reads its log settings when it loads, so the engine runs in a
// fresh process that logs warnings to a file: a source or buffer deleted by
// the device instead of the engine, or any call made without the engine's
// context, shows up there.
TEST(SoundEngineTeardown, DestroyingAPlayingEngineLeavesNothingBehind)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process runs this body again and keeps the parent's file.
    const char* inherited = std::getenv("ALSOFT_LOGFILE");
    const std::string log = inherited != nullptr ? inherited
                                                 : (std::filesystem::temp_directory_path()
                                                    / ("kel-sound-teardown-" + std::to_string(getpid()) + ".log"))
                                                       .string();
    setenv("ALSOFT_LOGFILE", log.c_str(), 1);
    setenv("ALSOFT_LOGLEVEL", "2", 1);
    EXPECT_EXIT(PlayAndDestroyEngine(), ::testing::ExitedWithCode(0), "");
    unsetenv("ALSOFT_LOGFILE");
    unsetenv("ALSOFT_LOGLEVEL");

    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(log);
    EXPECT_NE(text.find("AL lib:"), std::string::npos) << "no OpenAL log was written";
    for (const char* warning : {"Deleted", "Error generated", "null context", "possible leak"})
        EXPECT_EQ(text.find(warning), std::string::npos) << text;
}
