// The generated sounds through the sound engine's own reader and player.
#include "tests/sound/EngineFixture.h"

#include "platform/FileSystem.h"
#include "sound/SoundData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Sounds decoded below this many bytes load whole.
constexpr unsigned kStaticLimit = 0x40000;
// The magnitude of the most negative signed 16-bit sample, used to express levels as fractions of
// full scale.
constexpr double kFullScale = 32768.0;

// Only these three stems count as music; every other wav must be a short effect.
bool IsMusic(const fs::path& path)
{
    const std::string stem = path.stem().string();
    return stem == "levelSelection - BGM0" || stem == "endgame" || stem == "level - bgm2";
}

// Collects every .wav under both folders, recursively. Directory iteration order is unspecified,
// so the list is sorted to make the test's order stable.
std::vector<fs::path> GeneratedWavs()
{
    std::vector<fs::path> files;
    for (const char* folder : {"Resources/Sounds", "Resources/JukeBoxes"}) {
        for (const fs::directory_entry& entry :
             fs::recursive_directory_iterator(fs::path(PAL::GetExecutableDirectory()) / folder)) {
            if (entry.path().extension() == ".wav")
                files.push_back(entry.path());
        }
    }
    std::ranges::sort(files);
    return files;
}

// Reads the decode buffer as little-endian signed 16-bit samples. An odd trailing byte is dropped
// by the division; bytes 0x00, 0x80 give -32768.
std::vector<double> Decode(const fs::path& path, SoundData& data)
{
    EXPECT_EQ(data.DecodeWhole(path.string()), SoundData::Success) << path;
    const std::vector<unsigned char>& bytes = data.GetDecodeBuffer();
    std::vector<double> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return samples;
}

// The root mean square of samples [first, first + count); callers pass a count of 220.
double Rms(const std::vector<double>& samples, std::size_t first, std::size_t count)
{
    double sum = 0.0;
    for (std::size_t i = first; i < first + count; ++i)
        sum += samples[i] * samples[i];
    return std::sqrt(sum / static_cast<double>(count));
}

// Normalised correlation over the shorter length: 1.0 when one signal is a positive multiple of
// the other.
double Correlation(const std::vector<double>& a, const std::vector<double>& b)
{
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        ab += a[i] * b[i];
        aa += a[i] * a[i];
        bb += b[i] * b[i];
    }
    return ab / std::sqrt(aa * bb);
}

class GeneratedSounds : public EngineTest {
};

TEST_F(GeneratedSounds, EachDecodesAsMono16BitWithSoundLevels)
{
    const std::vector<fs::path> files = GeneratedWavs();
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        SoundData data;
        const std::vector<double> samples = Decode(file, data);
        EXPECT_EQ(data.GetChannels(), 1);
        EXPECT_EQ(data.GetSampleRate(), 22050u);
        EXPECT_EQ(data.GetBitsPerSample(), 16);
        ASSERT_FALSE(samples.empty());
        double peak = 0.0, sum = 0.0;
        for (const double sample : samples) {
            peak = std::max(peak, std::fabs(sample));
            sum += sample;
        }
        // The peak must lie between about 3277 and 29491, and the mean must stay within about 328
        // of zero.
        EXPECT_GT(peak, 0.1 * kFullScale);
        EXPECT_LT(peak, 0.9 * kFullScale);
        EXPECT_LT(std::fabs(sum / static_cast<double>(samples.size())), 0.01 * kFullScale);

        // Per kStaticLimit, a chunk size of 0 means the sound loaded whole; anything else means it
        // streams.
        SoundData* loaded = engine.LoadAuto(file.string(), kStaticLimit);
        ASSERT_NE(loaded, nullptr);
        if (!IsMusic(file)) {
            // At most two seconds at 22050 Hz, i.e. 44100 samples or 88200 bytes, which is under
            // the 262144-byte limit.
            EXPECT_LE(samples.size(), 2u * 22050u);
            EXPECT_EQ(loaded->GetChunkSize(), 0u) << "loads whole";
            continue;
        }
        // 529200 bytes are 264600 samples, which is 12 seconds at 22050 Hz.
        EXPECT_EQ(samples.size() * 2, 529200u);
        EXPECT_NE(loaded->GetChunkSize(), 0u) << "streams";
        // Its ends meet: the same level and the same sample either side.
        constexpr std::size_t kTenMs = 220;
        const double head = Rms(samples, 0, kTenMs);
        const double tail = Rms(samples, samples.size() - kTenMs, kTenMs);
        // The head and tail levels may differ by less than 3 dB.
        EXPECT_LT(std::fabs(20.0 * std::log10(head / tail)), 3.0);
        // The last and first samples must lie within about 328 of each other, so wrapping the loop
        // joins close values.
        EXPECT_LT(std::fabs(samples.back() - samples.front()), 0.01 * kFullScale);

        // The .ogg beside the wav is decoded the same way; it must be as long and correlate above
        // 0.95.
        fs::path twin = file;
        twin.replace_extension(".ogg");
        SoundData twinData;
        const std::vector<double> decoded = Decode(twin, twinData);
        EXPECT_EQ(decoded.size(), samples.size());
        EXPECT_GT(Correlation(samples, decoded), 0.95);
    }
}

TEST_F(GeneratedSounds, MenuMusicLoopsPastItsEnd)
{
    const fs::path file = fs::path(PAL::GetExecutableDirectory()) / "Resources/Sounds/levelSelection - BGM0.wav";
    SoundData* data = engine.LoadAuto(file.string(), kStaticLimit);
    ASSERT_NE(data, nullptr);
    SoundSource* source = engine.AcquireSource(data, false, true);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(engine.Play(source));
    // A second past the 12-second loop's end.
    ASSERT_TRUE(WaitForMixed(13.0, std::chrono::milliseconds(60000)));
    // The source is still active after passing the loop's end.
    EXPECT_TRUE(engine.IsActive(source));
    EXPECT_TRUE(engine.Stop(source));
}

} // namespace
