#pragma once

#include "core/Base.h"
#include "core/RegularFile.h"
#include "core/String.h"

#include <AL/al.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct OggVorbis_File;
struct vorbis_info;

// Largest sound file taken, and largest sound decoded whole into memory. A
// file of any length would keep the game reading it, and a few compressed
// bytes can claim far more sound than that. 256 MiB holds about 25 minutes of
// 16-bit stereo at 44100 Hz; a WAV the file limit takes always decodes whole.
constexpr std::int64_t kMaxSoundFileBytes = std::int64_t{256} << 20;
constexpr std::uint32_t kMaxDecodedSoundBytes = static_cast<std::uint32_t>(kMaxSoundFileBytes);

// One sound file made ready for OpenAL: a RIFF WAVE or Ogg Vorbis file, its
// sample format, and either the whole sound in one or two buffers (static) or
// an open file that refills a ring of buffers chunk by chunk (streamed).
class SoundData : public Core::Base {
public:
    // Result codes of the operations.
    static constexpr int Success = 0;
    static constexpr int CannotOpen = -1;
    static constexpr int BadFormat = -2;
    // The file, or the sound it decodes to, is larger than the limits above.
    static constexpr int TooLarge = -3;
    static constexpr int NothingOpen = -13;
    static constexpr int NoDecoder = -16;

    // Containers.
    static constexpr int Wav = 0;
    static constexpr int OggVorbis = 1;

    // Format classes.
    static constexpr int PlainPcm = 1;
    static constexpr int Extensible = 2;

    SoundData();
    ~SoundData() override;
    SoundData(const SoundData&) = delete;
    SoundData& operator=(const SoundData&) = delete;

    // Frees the decode buffer, closes the file and clears the format fields,
    // data size, duration and data start.
    void Reset();
    // Wav or OggVorbis from the last three characters of the name (any
    // case); CannotOpen for a shorter name, BadFormat for another ending.
    static int DetectContainer(const std::string& name);
    // Opens and parses the file, chooses the OpenAL format and keeps the
    // file open at the start of the sample data.
    int Open(const std::string& name);
    int ChooseFormat();
    // Decodes up to length bytes of 16-bit samples; the bytes obtained.
    std::uint32_t DecodeOgg(unsigned char* buffer, std::uint32_t length);
    // Six-channel frames from the Vorbis order (front left, centre, front
    // right, rear left, rear right, LFE) to OpenAL's 5.1 order.
    static void ReorderSurround(unsigned char* samples, std::uint32_t bytes);
    // Up to one chunk into the chunk buffer; bytes is 0 on any error and at
    // the end of the data.
    int ReadChunk(std::uint32_t& bytes);
    int Rewind();
    // WAV: to that byte of the sample data. Ogg: to that position of the
    // compressed stream.
    int Seek(std::uint32_t offset);
    // Opens the file, decodes the whole sound into the decode buffer and
    // closes the file again.
    int DecodeWhole(const std::string& name);
    int Close();

    // The chunk buffer of a streamed sound, whole frames only; false when
    // that leaves no frame.
    bool SetChunkSize(std::uint32_t bytes);
    // Uploads the decoded sound: one buffer when split is 0 or less,
    // otherwise an intro of split (clamped to 1) of the sound and the loop
    // part. Frees the decoded memory. False on an OpenAL error.
    bool CreateStaticBuffers(float split);
    // Generates at least two buffers and fills each with one chunk of about
    // the given seconds. False on an OpenAL error or an empty chunk.
    bool CreateStreamBuffers(float seconds, unsigned count);
    // One chunk into the buffer, which keeps the format even when the chunk
    // is empty: the bytes uploaded, or -1 on an OpenAL error.
    long FillBuffer(ALuint buffer);

    const Core::String& GetName() const { return name; }
    double GetDuration() const { return duration; }
    int GetContainer() const { return container; }
    int GetFormatClass() const { return formatClass; }
    std::uint16_t GetChannels() const { return channels; }
    std::uint32_t GetSampleRate() const { return sampleRate; }
    std::uint32_t GetBytesPerSecond() const { return bytesPerSecond; }
    std::uint16_t GetBlockAlign() const { return blockAlign; }
    std::uint16_t GetBitsPerSample() const { return bitsPerSample; }
    std::uint32_t GetChannelMask() const { return channelMask; }
    std::uint32_t GetDataSize() const { return dataSize; }
    const std::vector<unsigned char>& GetDecodeBuffer() const { return decodeBuffer; }
    int GetFormat() const { return alFormat; }
    const std::vector<ALuint>& GetBuffers() const { return buffers; }
    std::uint32_t GetChunkSize() const { return chunkSize; }
    float GetSplit() const { return split; }
    bool IsOpen() const { return file != nullptr || oggInfo != nullptr; }
    // Why the last Open or DecodeWhole could not open its file (CannotOpen)
    // or refused it as too large (TooLarge); empty otherwise.
    const Core::FileError& GetOpenError() const { return openError; }

    // The stdio operations under the Ogg Vorbis decoder, which sees the file
    // up to the end of its last page.
    static std::size_t ReadCallback(void* buffer, std::size_t size, std::size_t count, void* source);
    static int SeekCallback(void* source, std::int64_t offset, int origin);
    static int CloseCallback(void* source);
    static long TellCallback(void* source);

private:
    // Opens a regular file of at most kMaxSoundFileBytes; its length in
    // length.
    int OpenFile(const std::string& path, std::FILE*& opened, long& length);
    int OpenWav(const std::string& path);
    int OpenOgg(const std::string& path);
    // Whether the "fmt " fields describe whole frames with a usable rate.
    bool HasConsistentFormat() const;
    void CloseOgg();

    int container = Wav;
    int formatClass = PlainPcm;
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t bytesPerSecond = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t extensionSize = 0;
    std::uint16_t validBitsPerSample = 0;
    std::uint32_t channelMask = 0;
    std::uint8_t subFormat[16] = {};
    std::vector<unsigned char> decodeBuffer;
    std::uint32_t dataSize = 0;
    double duration = 0.0;
    std::FILE* file = nullptr;
    long dataStart = 0;
    OggVorbis_File* oggStream = nullptr;
    vorbis_info* oggInfo = nullptr; // null when no Ogg stream is open
    Core::String name;
    Core::FileError openError;
    int alFormat = 0;
    std::vector<ALuint> buffers;
    std::uint32_t chunkSize = 0;
    float split = 0.0f;
};
