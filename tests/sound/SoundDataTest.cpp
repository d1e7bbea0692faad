/*
 * Tests how SoundData reads WAV and Ogg Vorbis files: choosing the container from the name's
 * ending, walking WAV chunks, refusing files that are too large or malformed, and mapping each
 * channel and bit layout to an OpenAL format. Each test writes its input with the SoundFixtures
 * builders into a TempFolder and passes the path to SoundData. Open reads the header and leaves
 * the file open for ReadChunk, Rewind and Seek, which stream into the shared decode buffer.
 * DecodeWhole fills that buffer with the whole sound and leaves nothing open. Ogg tests depend on
 * the process-wide decoder table that SoundEngine binds and unbinds.
 */
#include "tests/support/SoundFixtures.h"

#include "sound/SoundData.h"
#include "sound/SoundEngine.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>

using namespace SoundFixtures;

namespace {

class SoundDataTest : public ::testing::Test {
protected:
    // Another test's engine may have unbound the decoder table.
    void SetUp() override { SoundEngine::BindVorbisFile(); }

    // Gives each test its own folder, so fixed names such as bad.wav or format.wav written again
    // in a loop replace the previous file.
    TempFolder folder;
};

// Copies the decode buffer into the fixtures' Bytes type so EXPECT_EQ can compare it with the
// bytes that were written.
Bytes AsBytes(const std::vector<unsigned char>& data)
{
    return Bytes(data.begin(), data.end());
}

// Joins byte pairs little-endian into signed samples, so the pair 0xFF, 0xFF gives -1. An odd
// trailing byte is dropped by the halving.
std::vector<std::int16_t> Samples16(const std::vector<unsigned char>& bytes)
{
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return samples;
}

// Reads chunks of a size until the data runs out.
Bytes ReadAllChunks(SoundData& data)
{
    // The decode buffer is reused by every ReadChunk, so each chunk is appended here before the
    // next read overwrites it.
    Bytes all;
    std::uint32_t bytes = 0;
    // Stops on the first failure as well as on an empty read, so a stream that fails midway
    // returns only what came before the failure.
    while (data.ReadChunk(bytes) == SoundData::Success && bytes != 0)
        all.insert(all.end(), data.GetDecodeBuffer().begin(), data.GetDecodeBuffer().begin() + bytes);
    return all;
}

Bytes ExpectNextChunk(SoundData& data)
{
    // The chunk bytes are returned even when the read fails. Since ReadChunk sets the count to
    // zero when nothing is open, the result is then empty.
    std::uint32_t bytes = 0;
    EXPECT_EQ(data.ReadChunk(bytes), SoundData::Success);
    return Bytes(data.GetDecodeBuffer().begin(), data.GetDecodeBuffer().begin() + bytes);
}

} // namespace

// Only the last three characters count, compared in any case. Names shorter than three characters
// cannot be opened. A bare "wav" is enough, and a trailing space makes "x.ogg " an unknown ending.
TEST(SoundDataContainer, LastThreeCharactersInAnyCase)
{
    const struct {
        const char* name;
        int expected;
    } cases[] = {
        {"", SoundData::CannotOpen},    {"ab", SoundData::CannotOpen},   {"wav", SoundData::Wav},
        {"a.WaV", SoundData::Wav},      {"x.Ogg", SoundData::OggVorbis}, {"x.mp3", SoundData::BadFormat},
        {"x.ogg ", SoundData::BadFormat},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SoundData::DetectContainer(c.name), c.expected) << '"' << c.name << '"';
}

// Missing files give CannotOpen for either ending. A valid WAV named .mp3 is BadFormat, because
// the ending is checked before the content.
TEST_F(SoundDataTest, OpenFailsForShortMissingAndUnknownNames)
{
    SoundData data;
    EXPECT_EQ(data.Open("ab"), SoundData::CannotOpen);
    EXPECT_EQ(data.Open(folder.PathOf("missing.wav")), SoundData::CannotOpen);
    EXPECT_EQ(data.Open(folder.PathOf("missing.ogg")), SoundData::CannotOpen);
    EXPECT_EQ(data.Open(folder.Write("x.mp3", PcmWav(1, 8000, 8, Pattern(10)))), SoundData::BadFormat);
    EXPECT_FALSE(data.IsOpen());
}

TEST_F(SoundDataTest, MixedCaseOggEndingOpensAsOggVorbis)
{
    // 2205 mono frames at 22050 Hz last 0.1 s. At 16 bits that is 44100 bytes per second and 4410
    // data bytes.
    const std::string file = folder.Write("x.Ogg", EncodeOgg(1, 22050, Sine(2205, 22050, 440, 0.5)));
    SoundData data;
    ASSERT_EQ(data.Open(file), SoundData::Success);
    EXPECT_EQ(data.GetContainer(), SoundData::OggVorbis);
    EXPECT_EQ(data.GetChannels(), 1);
    EXPECT_EQ(data.GetSampleRate(), 22050u);
    EXPECT_EQ(data.GetBitsPerSample(), 16);
    EXPECT_EQ(data.GetBytesPerSecond(), 44100u);
    EXPECT_EQ(data.GetDataSize(), 2205u * 2);
    EXPECT_NEAR(data.GetDuration(), 0.1, 1e-9);
    EXPECT_EQ(data.GetFormat(), alGetEnumValue("AL_FORMAT_MONO16"));
    EXPECT_EQ(data.GetName(), file);
}

// Chunk ids in any case, an odd-sized chunk and its pad byte before the data.
TEST_F(SoundDataTest, ChunkWalkSkipsOddChunksWithTheirPadByte)
{
    const Bytes samples = Pattern(400);
    // Runs once with lowercase ids and once with mixed-case ids. An 11-byte LIST chunk sits
    // between fmt and data, so the parser must skip its pad byte to find the data chunk.
    for (const auto& [format, dataId] : {std::pair{"fmt ", "data"}, {"FMT ", "Data"}}) {
        const std::string file = folder.Write(
            "odd.wav", WavFile({{format, FormatBody(tagPcm, 2, 44100, 16)}, {"LIST", Pattern(11)}, {dataId, samples}}));
        SoundData data;
        ASSERT_EQ(data.Open(file), SoundData::Success) << format << dataId;
        EXPECT_EQ(data.GetDataSize(), 400u);
        // Stereo 16-bit at 44100 Hz is 44100 × 2 × 2 = 176400 bytes per second.
        EXPECT_DOUBLE_EQ(data.GetDuration(), 400.0 / 176400.0);
        EXPECT_EQ(data.GetFormat(), alGetEnumValue("AL_FORMAT_STEREO16"));
        ASSERT_EQ(data.DecodeWhole(file), SoundData::Success);
        EXPECT_EQ(AsBytes(data.GetDecodeBuffer()), samples);
        // DecodeWhole leaves no file open, even on an object that Open had opened.
        EXPECT_FALSE(data.IsOpen());
    }
}

TEST_F(SoundDataTest, OddDataChunkBeforeAnotherChunk)
{
    const Bytes samples = Pattern(11);
    const std::string file = folder.Write(
        "odd.wav", WavFile({{"fmt ", FormatBody(tagPcm, 1, 8000, 8)}, {"data", samples}, {"LIST", Pattern(4)}}));
    SoundData data;
    ASSERT_EQ(data.DecodeWhole(file), SoundData::Success);
    EXPECT_EQ(AsBytes(data.GetDecodeBuffer()), samples);
}

TEST_F(SoundDataTest, DataChunkLargerThanTheFileIsClamped)
{
    const Bytes samples = Pattern(400);
    // The data chunk claims 0xFFFFFFFF bytes, but only 400 follow. Both the size and the decoded
    // bytes must come out as 400.
    const std::string file =
        folder.Write("big.wav", WavFile({{"fmt ", FormatBody(tagPcm, 2, 44100, 16)}, {"data", samples, 0xFFFFFFFFu}}));
    SoundData data;
    ASSERT_EQ(data.DecodeWhole(file), SoundData::Success);
    EXPECT_EQ(data.GetDataSize(), 400u);
    EXPECT_EQ(AsBytes(data.GetDecodeBuffer()), samples);
}

// Sizes out of range are refused with what is wrong before anything is
// read; a sound within them is taken without reading past what it needs.
TEST_F(SoundDataTest, SizesOutOfRangeAreRefusedWithoutReadingTheWholeFile)
{
    const Bytes samples = Pattern(400);
    const WavChunk format{"fmt ", FormatBody(tagPcm, 2, 44100, 16)};
    const Bytes sound = WavFile({format, {"data", samples}});
    // A chunk that, if read, would make the sound one that does not play.
    const Bytes unplayableFormat = Slice(WavFile({{"fmt ", FormatBody(tagPcm, 3, 44100, 16)}}), 12, 24);
    // Builds a file with count empty LIST chunks, then fmt, then data.
    const auto chunksBefore = [&](std::size_t count) {
        std::vector<WavChunk> chunks(count, WavChunk{"LIST", {}});
        chunks.push_back(format);
        chunks.push_back({"data", samples});
        return WavFile(chunks);
    };
    Bytes overflowing = format.body;
    // Offsets 2 and 14 of the fmt body are the channel count and the bits per sample.
    Put16(overflowing, 2, 0xFFFF); // channels
    Put16(overflowing, 14, 0xFFFF); // bits per sample
    constexpr std::int64_t oneGiB = std::int64_t{1} << 30;
    const struct {
        const char* what;
        std::string file;
        int opened;
        int decoded;
        // When a reason is set, the file is refused as too large, and the message must be the path
        // followed by this text.
        const char* reason; // of a refusal as too large
    } cases[] = {
        {"1 GiB: the sound, then zeros", folder.WritePadded("huge.wav", sound, oneGiB), SoundData::TooLarge,
         SoundData::TooLarge, " holds more than 268435456 bytes"},
        {"1 GiB Ogg", folder.WritePadded("huge.ogg", EncodeOgg(1, 22050, Sine(2205, 22050, 440, 0.5)), oneGiB),
         SoundData::TooLarge, SoundData::TooLarge, " holds more than 268435456 bytes"},
        {"a byte over the limit", folder.WritePadded("over.wav", sound, kMaxSoundFileBytes + 1), SoundData::TooLarge,
         SoundData::TooLarge, " holds more than 268435456 bytes"},
        {"at the limit: an Ogg, then zeros",
         folder.WritePadded("limit.ogg", EncodeOgg(1, 22050, Sine(2205, 22050, 440, 0.5)), kMaxSoundFileBytes),
         SoundData::Success, SoundData::Success, nullptr},
        {"at the limit: the sound, zeros, then another fmt",
         folder.WritePadded("limit.wav", sound, kMaxSoundFileBytes, unplayableFormat), SoundData::Success,
         SoundData::Success, nullptr},
        {"1022 chunks before the sound", folder.Write("chunks.wav", chunksBefore(1022)), SoundData::Success,
         SoundData::Success, nullptr},
        {"1023 chunks before the sound", folder.Write("more.wav", chunksBefore(1023)), SoundData::BadFormat,
         SoundData::BadFormat, nullptr},
        {"channels x bits beyond 32 bits", folder.Write("wide.wav", WavFile({{"fmt ", overflowing}, {"data", samples}})),
         SoundData::BadFormat, SoundData::BadFormat, nullptr},
    };
    for (const auto& c : cases) {
        SoundData data;
        EXPECT_EQ(data.Open(c.file), c.opened) << c.what;
        EXPECT_EQ(data.IsOpen(), c.opened == SoundData::Success) << c.what;
        EXPECT_EQ(data.DecodeWhole(c.file), c.decoded) << c.what;
        EXPECT_FALSE(data.IsOpen()) << c.what;
        // WAV rows must decode to the exact samples. The Ogg row is lossy, so only its length of
        // 2205 16-bit frames is checked.
        if (c.decoded == SoundData::Success && data.GetContainer() == SoundData::Wav) {
            EXPECT_EQ(AsBytes(data.GetDecodeBuffer()), samples) << c.what;
        } else if (c.decoded == SoundData::Success) {
            EXPECT_EQ(data.GetDataSize(), 2205u * 2) << c.what;
        }
        if (c.reason != nullptr) {
            EXPECT_FALSE(data.GetOpenError().missing) << c.what;
            EXPECT_EQ(data.GetOpenError().message, c.file + c.reason) << c.what;
            // A size refusal must leave the decode buffer empty, so nothing of the file was
            // loaded.
            EXPECT_TRUE(data.GetDecodeBuffer().empty()) << c.what;
        }
    }
}

TEST_F(SoundDataTest, MalformedWavFilesAreBadFormat)
{
    const Bytes pcm = FormatBody(tagPcm, 2, 44100, 16);
    const Bytes samples = Pattern(64);
    Bytes zeroAlign = pcm;
    // The edits write the fmt body's block align at offset 12 and byte rate at offset 8. A block
    // align of 6 disagrees with 2 channels × 16 bits / 8 = 4.
    Put16(zeroAlign, 12, 0);
    Bytes zeroRate = pcm;
    Put32(zeroRate, 8, 0);
    Bytes wrongAlign = pcm;
    Put16(wrongAlign, 12, 6);
    // Keeps the 12-byte RIFF header, the 8-byte fmt chunk header and only 10 bytes of the fmt
    // body.
    const Bytes truncated = Slice(WavFile({{"fmt ", pcm}}), 0, 30);
    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"60-byte fmt", WavFile({{"fmt ", FormatBody(tagPcm, 2, 44100, 16, 0, 60)}, {"data", samples}})},
        {"14-byte fmt", WavFile({{"fmt ", FormatBody(tagPcm, 2, 44100, 16, 0, 14)}, {"data", samples}})},
        {"float tag", WavFile({{"fmt ", FormatBody(3, 1, 44100, 32)}, {"data", samples}})},
        {"24-bit mono", WavFile({{"fmt ", FormatBody(tagPcm, 1, 44100, 24)}, {"data", Pattern(63)}})},
        {"block align 0", WavFile({{"fmt ", zeroAlign}, {"data", samples}})},
        {"byte rate 0", WavFile({{"fmt ", zeroRate}, {"data", samples}})},
        {"block align not channels x bits", WavFile({{"fmt ", wrongAlign}, {"data", samples}})},
        {"no data", WavFile({{"fmt ", pcm}, {"LIST", samples}})},
        {"no fmt", WavFile({{"data", samples}})},
        {"RIFX", WavFile({{"fmt ", pcm}, {"data", samples}}, "RIFX")},
        {"WAVX", WavFile({{"fmt ", pcm}, {"data", samples}}, "RIFF", "WAVX")},
        {"fmt cut short", truncated},
        {"header only", Slice(WavFile({}), 0, 10)},
    };
    for (const auto& c : cases) {
        const std::string file = folder.Write("bad.wav", c.file);
        SoundData data;
        // A malformed file must fail without staying open and without reporting a data size, and
        // DecodeWhole must reject it the same way.
        EXPECT_EQ(data.Open(file), SoundData::BadFormat) << c.what;
        EXPECT_FALSE(data.IsOpen()) << c.what;
        EXPECT_EQ(data.GetDataSize(), 0u) << c.what;
        EXPECT_EQ(data.DecodeWhole(file), SoundData::BadFormat) << c.what;
    }
}

// Each row pairs a format tag, channel count, channel mask and bit depth with the OpenAL format
// expected, or with refusal when the format is null.
TEST_F(SoundDataTest, WavFormatTable)
{
    const struct {
        std::uint16_t tag;
        std::uint16_t channels;
        std::uint32_t mask;
        std::uint16_t bits;
        const char* format; // null: not supported
    } cases[] = {
        {tagPcm, 1, 0, 8, "AL_FORMAT_MONO8"},
        {tagPcm, 1, 0, 16, "AL_FORMAT_MONO16"},
        {tagPcm, 2, 0, 8, "AL_FORMAT_STEREO8"},
        {tagPcm, 2, 0, 16, "AL_FORMAT_STEREO16"},
        {tagPcm, 4, 0, 16, "AL_FORMAT_QUAD16"},
        {tagExtensible, 1, 0x4, 8, "AL_FORMAT_MONO8"},
        {tagExtensible, 1, 0x4, 16, "AL_FORMAT_MONO16"},
        {tagExtensible, 2, 0x3, 8, "AL_FORMAT_STEREO8"},
        {tagExtensible, 2, 0x3, 16, "AL_FORMAT_STEREO16"},
        {tagExtensible, 2, 0x30, 16, "AL_FORMAT_REAR16"},
        {tagExtensible, 4, 0x33, 16, "AL_FORMAT_QUAD16"},
        {tagExtensible, 6, 0x3F, 16, "AL_FORMAT_51CHN16"},
        {tagExtensible, 7, 0x13F, 16, "AL_FORMAT_61CHN16"},
        {tagExtensible, 8, 0x63F, 16, "AL_FORMAT_71CHN16"},
        {tagPcm, 4, 0, 8, nullptr},
        {tagPcm, 1, 0, 24, nullptr},
        {tagPcm, 2, 0, 32, nullptr},
        {tagPcm, 3, 0, 16, nullptr},
        {tagPcm, 6, 0, 16, nullptr},
        {tagExtensible, 2, 0x30, 8, nullptr},
        {tagExtensible, 2, 0x5, 16, nullptr},
        {tagExtensible, 6, 0x63F, 16, nullptr},
    };
    for (const auto& c : cases) {
        // The data holds ten whole frames. For example, 2 channels × 16 bits / 8 = 4 bytes per
        // frame, so 40 bytes.
        const std::uint32_t frameBytes = c.channels * c.bits / 8u;
        const std::string file = folder.Write(
            "format.wav", WavFile({{"fmt ", FormatBody(c.tag, c.channels, 22050, c.bits, c.mask)},
                                   {"data", Pattern(frameBytes * 10)}}));
        SoundData data;
        const std::string row = std::to_string(c.tag) + "/" + std::to_string(c.channels) + "/"
                                + std::to_string(c.mask) + "/" + std::to_string(c.bits);
        if (c.format == nullptr) {
            EXPECT_EQ(data.Open(file), SoundData::BadFormat) << row;
            continue;
        }
        ASSERT_EQ(data.Open(file), SoundData::Success) << row;
        // The format class follows the tag alone: plain PCM rows give PlainPcm and extensible rows
        // give Extensible.
        EXPECT_EQ(data.GetFormatClass(), c.tag == tagPcm ? SoundData::PlainPcm : SoundData::Extensible) << row;
        // Checks first that the OpenAL implementation knows the enum name, so an unknown name
        // cannot pass by matching a zero format.
        EXPECT_NE(alGetEnumValue(c.format), 0) << c.format;
        EXPECT_EQ(data.GetFormat(), alGetEnumValue(c.format)) << row;
    }
}

TEST_F(SoundDataTest, OggFormatTable)
{
    const struct {
        int channels;
        const char* format;
    } cases[] = {
        {1, "AL_FORMAT_MONO16"}, {2, "AL_FORMAT_STEREO16"}, {4, "AL_FORMAT_QUAD16"},
        {6, "AL_FORMAT_51CHN16"}, {3, nullptr},
    };
    for (const auto& c : cases) {
        // 2205 frames of silence per channel are enough for the encoder to produce a valid stream
        // of each layout.
        const std::vector<float> silence(static_cast<std::size_t>(c.channels) * 2205, 0.0f);
        const std::string file = folder.Write("format.ogg", EncodeOgg(c.channels, 44100, silence));
        SoundData data;
        if (c.format == nullptr) {
            // Three channels have no OpenAL format, so opening is refused and the file is not left
            // open.
            EXPECT_EQ(data.Open(file), SoundData::BadFormat) << c.channels;
            EXPECT_FALSE(data.IsOpen());
            continue;
        }
        ASSERT_EQ(data.Open(file), SoundData::Success) << c.channels;
        EXPECT_EQ(data.GetFormat(), alGetEnumValue(c.format)) << c.channels;
    }
}

TEST_F(SoundDataTest, NothingOpenAnswersMinus13)
{
    SoundData data;
    // Every streaming call reports NothingOpen, both before any Open and after Close.
    EXPECT_EQ(data.ChooseFormat(), SoundData::NothingOpen);
    std::uint32_t bytes = 7;
    EXPECT_EQ(data.ReadChunk(bytes), SoundData::NothingOpen);
    // The out-count is cleared even on failure, so a caller cannot reuse a stale count.
    EXPECT_EQ(bytes, 0u);
    EXPECT_EQ(data.Rewind(), SoundData::NothingOpen);
    EXPECT_EQ(data.Seek(4), SoundData::NothingOpen);

    ASSERT_EQ(data.Open(folder.Write("a.wav", PcmWav(1, 8000, 8, Pattern(8)))), SoundData::Success);
    EXPECT_EQ(data.Close(), SoundData::Success);
    EXPECT_EQ(data.ChooseFormat(), SoundData::NothingOpen);
}

TEST_F(SoundDataTest, WavChunksRewindAndSeekFollowTheData)
{
    const Bytes samples = Pattern(4004); // 1001 stereo 16-bit frames
    const std::string file = folder.Write("pcm.wav", PcmWav(2, 44100, 16, samples));
    SoundData data;
    ASSERT_EQ(data.Open(file), SoundData::Success);
    // 1002 bytes is not a whole number of 4-byte stereo frames, so the chunk size is rounded down
    // to 1000, which is 250 frames.
    ASSERT_TRUE(data.SetChunkSize(1002));
    EXPECT_EQ(data.GetChunkSize(), 1000u); // whole frames only
    // 4004 bytes come out as four chunks of 1000 and a last chunk of 4.
    EXPECT_EQ(ReadAllChunks(data), samples);

    ASSERT_EQ(data.Rewind(), SoundData::Success);
    EXPECT_EQ(ExpectNextChunk(data), Slice(samples, 0, 1000));
    // Seek takes a byte offset into the data. 1236 is frame 309, and the next chunk starts there.
    ASSERT_EQ(data.Seek(1236), SoundData::Success);
    EXPECT_EQ(ExpectNextChunk(data), Slice(samples, 1236, 1000));
    ASSERT_EQ(data.Seek(3900), SoundData::Success);
    // From 3900, only 104 bytes remain, so the chunk is short rather than running past the data.
    EXPECT_EQ(ExpectNextChunk(data), Slice(samples, 3900, 104)); // never past the data chunk

    SoundData whole;
    ASSERT_EQ(whole.DecodeWhole(file), SoundData::Success);
    EXPECT_EQ(AsBytes(whole.GetDecodeBuffer()), samples);
    EXPECT_EQ(whole.GetDataSize(), 4004u);
}

TEST_F(SoundDataTest, MonoOggDecodesToTheEncodedSine)
{
    const std::size_t frames = 28665; // 1.3 s at 22050 Hz
    // 28665 frames at 22050 Hz last 1.3 s. At 16 bits mono the data size is twice the frame count.
    const std::vector<float> sine = Sine(frames, 22050, 440, 0.5);
    const std::string file = folder.Write("sine.ogg", EncodeOgg(1, 22050, sine));

    SoundData whole;
    ASSERT_EQ(whole.DecodeWhole(file), SoundData::Success);
    EXPECT_FALSE(whole.IsOpen());
    ASSERT_EQ(whole.GetDataSize(), frames * 2);
    const std::vector<std::int16_t> decoded = Samples16(whole.GetDecodeBuffer());
    double product = 0.0, inputEnergy = 0.0, outputEnergy = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        product += sine[i] * decoded[i];
        inputEnergy += sine[i] * sine[i];
        outputEnergy += static_cast<double>(decoded[i]) * decoded[i];
    }
    // Normalised correlation ignores the overall gain, so float input and 16-bit output compare
    // directly. Above 0.95 means the lossy decode kept the sine's shape.
    EXPECT_GT(product / std::sqrt(inputEnergy * outputEnergy), 0.95);

    // Streaming gives the same bytes, and a rewind starts them again.
    SoundData streamed;
    ASSERT_EQ(streamed.Open(file), SoundData::Success);
    // 4410 bytes are 2205 mono 16-bit frames, which is 0.1 s per chunk.
    ASSERT_TRUE(streamed.SetChunkSize(4410));
    EXPECT_EQ(ReadAllChunks(streamed), AsBytes(whole.GetDecodeBuffer()));
    ASSERT_EQ(streamed.Rewind(), SoundData::Success);
    EXPECT_EQ(ExpectNextChunk(streamed), Slice(AsBytes(whole.GetDecodeBuffer()), 0, 4410));
}

TEST_F(SoundDataTest, SixChannelOggComesOutInOpenALOrder)
{
    // Amplitudes a factor 2 apart, so no channel can pass for another.
    const std::array<double, 6> amplitudes = {0.01, 0.02, 0.04, 0.08, 0.16, 0.32};
    std::vector<std::vector<float>> channels;
    for (double amplitude : amplitudes)
        channels.push_back(Sine(22050, 44100, 100, amplitude));
    const std::string file = folder.Write("surround.ogg", EncodeOgg(6, 44100, Interleave(channels)));

    SoundData data;
    ASSERT_EQ(data.DecodeWhole(file), SoundData::Success);
    // 6 channels × 2 bytes give 12 bytes for each of the 22050 frames.
    ASSERT_EQ(data.GetDataSize(), 22050u * 12);
    const std::vector<std::int16_t> decoded = Samples16(data.GetDecodeBuffer());
    // Output channel k should carry the Vorbis input channel order[k], the same mapping
    // ReorderSurround applies.
    const int order[6] = {0, 2, 1, 5, 3, 4};
    for (int k = 0; k < 6; ++k) {
        double energy = 0.0;
        for (std::size_t frame = 0; frame < 22050; ++frame) {
            // Divides by 32768 to scale the samples to the float range of the input amplitudes.
            const double sample = decoded[frame * 6 + static_cast<std::size_t>(k)] / 32768.0;
            energy += sample * sample;
        }
        // A sine of amplitude A has an RMS of A/√2. For example, 0.32 gives about 0.226.
        const double expected = amplitudes[static_cast<std::size_t>(order[k])] / std::sqrt(2.0);
        // The encoder codes the LFE channel (Vorbis channel 5) coarsely: a
        // 100 Hz tone comes back about 30% louder.
        const double tolerance = order[k] == 5 ? 0.4 : 0.1;
        EXPECT_NEAR(std::sqrt(energy / 22050), expected, expected * tolerance) << "output channel " << k;
    }
}

TEST(SoundDataReorder, VorbisFrameBecomesOpenALFrame)
{
    // Two 6-sample frames are followed by two leftover samples, 7 and 8, which are fewer than a
    // frame. The expected output leaves them in place.
    std::int16_t samples[14] = {10, 20, 30, 40, 50, 60, 1, 2, 3, 4, 5, 6, 7, 8};
    // The length is given in bytes: 14 samples × 2 = 28.
    SoundData::ReorderSurround(reinterpret_cast<unsigned char*>(samples), sizeof samples);
    // Within each frame, output k takes input {0, 2, 1, 5, 3, 4}[k]. For example, 10, 20, 30, 40,
    // 50, 60 becomes 10, 30, 20, 60, 40, 50.
    const std::int16_t expected[14] = {10, 30, 20, 60, 40, 50, 1, 3, 2, 6, 4, 5, 7, 8};
    EXPECT_EQ(std::memcmp(samples, expected, sizeof samples), 0);
}

TEST_F(SoundDataTest, OggNeedsTheDecoderTable)
{
    const std::string file = folder.Write("a.ogg", EncodeOgg(1, 22050, Sine(2205, 22050, 440, 0.5)));
    // The decoder table is shared by the whole process. With it unbound, both Open and DecodeWhole
    // report NoDecoder rather than a format error.
    SoundEngine::UnbindVorbisFile();
    SoundData data;
    EXPECT_EQ(data.Open(file), SoundData::NoDecoder);
    EXPECT_EQ(data.DecodeWhole(file), SoundData::NoDecoder);
    // Binding the table again lets the same object open the same file.
    SoundEngine::BindVorbisFile();
    EXPECT_EQ(data.Open(file), SoundData::Success);
}

TEST_F(SoundDataTest, OggSampleRateIsBounded)
{
    const Bytes encoded = EncodeOgg(1, 22050, Sine(2205, 22050, 440, 0.5));
    for (const auto& [rate, expected] : {std::pair{384000u, SoundData::Success}, {384001u, SoundData::BadFormat},
                                         {0x7FFFFFFFu, SoundData::BadFormat}}) {
        Bytes file = encoded;
        // Patches the sample rate in the encoded stream's header. 384000 Hz is accepted, and
        // anything above it is refused.
        SetOggSampleRate(file, rate);
        SoundData data;
        EXPECT_EQ(data.Open(folder.Write("rate.ogg", file)), expected) << rate;
        // A refused file reports a sample rate of 0 rather than the patched value.
        EXPECT_EQ(data.GetSampleRate(), expected == SoundData::Success ? rate : 0u) << rate;
    }
}

TEST_F(SoundDataTest, ChainedOggOpensOnlyWhenEveryLinkHasTheFirstLayout)
{
    // Concatenates complete Ogg streams into one chained file.
    const auto chain = [](const std::vector<Bytes>& links) {
        Bytes file;
        for (const Bytes& link : links)
            file.insert(file.end(), link.begin(), link.end());
        return file;
    };
    const Bytes stereo = EncodeOgg(2, 22050, Interleave({Sine(2205, 22050, 440, 0.5), Sine(2205, 22050, 660, 0.5)}));
    const Bytes mono = EncodeOgg(1, 22050, Sine(2205, 22050, 440, 0.5), 2);
    const Bytes faster = EncodeOgg(2, 44100, Interleave({Sine(4410, 44100, 440, 0.5), Sine(4410, 44100, 660, 0.5)}), 2);
    const Bytes same = EncodeOgg(2, 22050, Interleave({Sine(2205, 22050, 440, 0.5), Sine(2205, 22050, 660, 0.5)}), 2);

    SoundData data;
    // A second link that differs in channel count or sample rate from the first makes the whole
    // file BadFormat.
    EXPECT_EQ(data.Open(folder.Write("mono.ogg", chain({stereo, mono}))), SoundData::BadFormat);
    EXPECT_EQ(data.Open(folder.Write("faster.ogg", chain({stereo, faster}))), SoundData::BadFormat);
    EXPECT_FALSE(data.IsOpen());
    ASSERT_EQ(data.DecodeWhole(folder.Write("same.ogg", chain({stereo, same}))), SoundData::Success);
    // Two matching links of 2205 stereo 16-bit frames give 2 × 2205 × 4 = 17640 bytes. Every link
    // is decoded, not only the first.
    EXPECT_EQ(data.GetDataSize(), 2u * 2205u * 4u);
}

TEST_F(SoundDataTest, GarbageOggIsBadFormat)
{
    SoundData data;
    EXPECT_EQ(data.Open(folder.Write("junk.ogg", Pattern(500))), SoundData::BadFormat);
    // A valid WAV with an .ogg ending is parsed as Ogg and refused, since the container is chosen
    // by name alone.
    EXPECT_EQ(data.Open(folder.Write("wav.ogg", PcmWav(1, 8000, 8, Pattern(64)))), SoundData::BadFormat);
    EXPECT_FALSE(data.IsOpen());
}
