#include "sound/SoundData.h"

#include "core/NativePath.h"
#include "core/RegularFile.h"
#include "sound/OpenALError.h"
#include "sound/VorbisFileTable.h"

#include <ogg/ogg.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace {

// "fmt " chunks outside these sizes are not read: below 16 bytes the basic
// fields are missing, above 44 the chunk is not one of the two known layouts.
constexpr std::uint32_t minimumFormatSize = 16;
constexpr std::uint32_t maximumFormatSize = 44;

constexpr std::uint16_t tagPcm = 1;
constexpr std::uint16_t tagExtensible = 0xFFFE;

// Chunks a WAV may hold before its "fmt " and "data" chunks are both found;
// real files hold a handful.
constexpr int maximumChunksBeforeSound = 1024;

// Bytes read at a time when looking for the end of an Ogg file's pages.
constexpr long oggScanBytes = 65536;

// Sample rates an Ogg Vorbis stream may declare.
constexpr long maximumOggRate = 384000;

// One row of the format choice: the sound's container, class and channel
// count (and speaker mask for the extensible class) select the OpenAL format
// for 8-bit and for 16-bit samples; a null name is not supported.
struct FormatRow {
    int container;
    int formatClass;
    std::uint16_t channels;
    std::uint32_t mask;
    const char* name8;
    const char* name16;
};

constexpr FormatRow formatRows[] = {
    {SoundData::OggVorbis, SoundData::PlainPcm, 1, 0, nullptr, "AL_FORMAT_MONO16"},
    {SoundData::OggVorbis, SoundData::PlainPcm, 2, 0, nullptr, "AL_FORMAT_STEREO16"},
    {SoundData::OggVorbis, SoundData::PlainPcm, 4, 0, nullptr, "AL_FORMAT_QUAD16"},
    {SoundData::OggVorbis, SoundData::PlainPcm, 6, 0, nullptr, "AL_FORMAT_51CHN16"},
    {SoundData::Wav, SoundData::PlainPcm, 1, 0, "AL_FORMAT_MONO8", "AL_FORMAT_MONO16"},
    {SoundData::Wav, SoundData::PlainPcm, 2, 0, "AL_FORMAT_STEREO8", "AL_FORMAT_STEREO16"},
    {SoundData::Wav, SoundData::PlainPcm, 4, 0, nullptr, "AL_FORMAT_QUAD16"},
    {SoundData::Wav, SoundData::Extensible, 1, 0x4, "AL_FORMAT_MONO8", "AL_FORMAT_MONO16"},
    {SoundData::Wav, SoundData::Extensible, 2, 0x3, "AL_FORMAT_STEREO8", "AL_FORMAT_STEREO16"},
    {SoundData::Wav, SoundData::Extensible, 2, 0x30, nullptr, "AL_FORMAT_REAR16"},
    {SoundData::Wav, SoundData::Extensible, 4, 0x33, nullptr, "AL_FORMAT_QUAD16"},
    {SoundData::Wav, SoundData::Extensible, 6, 0x3F, nullptr, "AL_FORMAT_51CHN16"},
    {SoundData::Wav, SoundData::Extensible, 7, 0x13F, nullptr, "AL_FORMAT_61CHN16"},
    {SoundData::Wav, SoundData::Extensible, 8, 0x63F, nullptr, "AL_FORMAT_71CHN16"},
};

// Where each sample of an OpenAL 5.1 frame comes from in a Vorbis frame.
constexpr int surroundOrder[6] = {0, 2, 1, 5, 3, 4};

std::uint16_t ReadU16(const std::uint8_t* bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

std::uint32_t ReadU32(const std::uint8_t* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8
           | static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// RIFF ids are compared without regard to case: some writers store them in
// other capitals.
bool SameId(const std::uint8_t* bytes, const char* id)
{
    for (int i = 0; i < 4; ++i) {
        if (AsciiUpper(static_cast<char>(bytes[i])) != AsciiUpper(id[i]))
            return false;
    }
    return true;
}

// Whether every link of a chained file has the first link's channels and
// rate. The whole file is uploaded in one format, so a link in another
// layout would play as noise or at the wrong speed. A file the decoder cannot
// seek reports its first link for every index.
bool HasOneLayout(const VorbisFileTable& table, OggVorbis_File* stream, const vorbis_info& first)
{
    for (int link = 1;; ++link) {
        const vorbis_info* info = table.ov_info(stream, link);
        if (info == nullptr || info == &first)
            return true;
        if (info->channels != first.channels || info->rate != first.rate)
            return false;
    }
}

// The decoder's view of an Ogg file: the file up to the end of its last page.
// The decoder looks for that page backwards from the end of the file, in time
// that grows with the square of what follows it: 32 MiB of padding took it
// seconds, 256 MiB minutes.
struct OggSource {
    std::FILE* file;
    long end;
};

// Where the last whole page of an Ogg file ends, in one pass over the file;
// the file is left at its start.
long OggPagesEnd(std::FILE* file)
{
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    ogg_page page;
    long position = 0;
    long end = 0;
    std::size_t got = 0;
    do {
        char* buffer = ogg_sync_buffer(&sync, oggScanBytes);
        got = buffer != nullptr ? std::fread(buffer, 1, oggScanBytes, file) : 0;
        ogg_sync_wrote(&sync, static_cast<long>(got));
        // A positive step is a whole page, a negative one bytes skipped.
        for (long step = 0; (step = ogg_sync_pageseek(&sync, &page)) != 0;) {
            position += step > 0 ? step : -step;
            if (step > 0)
                end = position;
        }
    } while (got != 0);
    ogg_sync_clear(&sync);
    std::rewind(file);
    return end;
}

} // namespace

SoundData::SoundData() = default;

SoundData::~SoundData()
{
    if (!buffers.empty()) {
        alDeleteBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
        buffers.clear();
    }
    CloseOgg();
    Reset();
}

void SoundData::Reset()
{
    std::vector<unsigned char>().swap(decodeBuffer);
    if (file != nullptr) {
        std::fclose(file);
        file = nullptr;
    }
    container = Wav;
    formatClass = PlainPcm;
    formatTag = 0;
    channels = 0;
    sampleRate = 0;
    bytesPerSecond = 0;
    blockAlign = 0;
    bitsPerSample = 0;
    extensionSize = 0;
    validBitsPerSample = 0;
    channelMask = 0;
    std::memset(subFormat, 0, sizeof subFormat);
    dataSize = 0;
    duration = 0.0;
    dataStart = 0;
}

int SoundData::DetectContainer(const std::string& fileName)
{
    if (fileName.size() < 3)
        return CannotOpen;
    const Core::String ending = Core::String(fileName.substr(fileName.size() - 3)).ToUpper();
    if (ending == "WAV")
        return Wav;
    if (ending == "OGG")
        return OggVorbis;
    return BadFormat;
}

int SoundData::Open(const std::string& fileName)
{
    CloseOgg();
    Reset();
    name.clear();
    openError = {};
    alFormat = 0;
    const int detected = DetectContainer(fileName);
    if (detected < 0)
        return detected;
    const std::string path = Core::NativePath(fileName);
    const int result = detected == Wav ? OpenWav(path) : OpenOgg(path);
    if (result != Success)
        return result;
    name = fileName;
    return Success;
}

int SoundData::OpenFile(const std::string& path, std::FILE*& opened, long& length)
{
    opened = Core::OpenRegularFile(path, &openError);
    if (opened == nullptr)
        return CannotOpen;
    length = -1;
    if (std::fseek(opened, 0, SEEK_END) == 0)
        length = std::ftell(opened);
    int result = Success;
    if (length < 0 || std::fseek(opened, 0, SEEK_SET) != 0) {
        openError = {false, "cannot read " + path + ": " + std::strerror(errno)};
        result = CannotOpen;
    } else if (length > kMaxSoundFileBytes) {
        openError = {false, path + " holds more than " + std::to_string(kMaxSoundFileBytes) + " bytes"};
        result = TooLarge;
    }
    if (result != Success) {
        std::fclose(opened);
        opened = nullptr;
    }
    return result;
}

int SoundData::OpenWav(const std::string& path)
{
    // The file's length bounds the data chunk: a size field is not trusted.
    long fileLength = 0;
    const int opened = OpenFile(path, file, fileLength);
    if (opened != Success)
        return opened;
    std::uint8_t header[12];
    if (std::fread(header, 1, sizeof header, file) != sizeof header || !SameId(header, "RIFF")
        || !SameId(header + 8, "WAVE")) {
        Reset();
        return BadFormat;
    }

    bool formatFound = false;
    bool dataFound = false;
    std::uint8_t chunk[8];
    // Nothing after the two chunks the sound needs is read, and only so many
    // chunks before them: padding of zero-sized chunks would otherwise be
    // walked 8 bytes at a time.
    for (int walked = 0; !(formatFound && dataFound) && walked < maximumChunksBeforeSound
                         && std::fread(chunk, 1, sizeof chunk, file) == sizeof chunk;
         ++walked) {
        const std::uint32_t size = ReadU32(chunk + 4);
        long skip = static_cast<long>(size);
        if (SameId(chunk, "fmt ") && size <= maximumFormatSize) {
            std::uint8_t body[maximumFormatSize] = {};
            if (size < minimumFormatSize || std::fread(body, 1, size, file) != size) {
                Reset();
                return BadFormat;
            }
            const std::uint16_t tag = ReadU16(body);
            if (tag == tagPcm || tag == tagExtensible) {
                formatClass = tag == tagPcm ? PlainPcm : Extensible;
                formatTag = tag;
                channels = ReadU16(body + 2);
                sampleRate = ReadU32(body + 4);
                bytesPerSecond = ReadU32(body + 8);
                blockAlign = ReadU16(body + 12);
                bitsPerSample = ReadU16(body + 14);
                extensionSize = ReadU16(body + 16);
            }
            if (tag == tagExtensible) {
                validBitsPerSample = ReadU16(body + 18);
                channelMask = ReadU32(body + 20);
                std::memcpy(subFormat, body + 24, sizeof subFormat);
            }
            formatFound = true;
            skip = 0;
        } else if (SameId(chunk, "data")) {
            dataStart = std::ftell(file);
            const long left = std::max(fileLength - dataStart, 0L);
            dataSize = static_cast<std::uint32_t>(std::min(static_cast<long>(size), left));
            dataFound = true;
        }
        if (size % 2 != 0)
            ++skip;
        if (skip != 0 && std::fseek(file, skip, SEEK_CUR) != 0)
            break;
    }

    if (!formatFound || !dataFound || !HasConsistentFormat() || std::fseek(file, dataStart, SEEK_SET) != 0) {
        Reset();
        return BadFormat;
    }
    // A file cut in the middle of a frame keeps its whole frames: OpenAL
    // takes no part of one.
    dataSize -= dataSize % blockAlign;
    duration = static_cast<double>(dataSize) / bytesPerSecond;
    container = Wav;
    const int chosen = ChooseFormat();
    if (chosen != Success)
        Reset();
    return chosen;
}

bool SoundData::HasConsistentFormat() const
{
    // A zero block align or byte rate would divide by zero in the split,
    // chunk and duration arithmetic.
    return blockAlign != 0 && bytesPerSecond != 0 && blockAlign == std::uint32_t{channels} * bitsPerSample / 8;
}

int SoundData::OpenOgg(const std::string& path)
{
    const VorbisFileTable& table = GetVorbisFileTable();
    if (!table.bound)
        return NoDecoder;
    std::FILE* oggFile = nullptr;
    long length = 0;
    const int opened = OpenFile(path, oggFile, length);
    if (opened != Success)
        return opened;
    auto* source = new OggSource{oggFile, OggPagesEnd(oggFile)};
    oggStream = new OggVorbis_File();
    if (table.ov_open_callbacks(source, oggStream, nullptr, 0, table.callbacks) < 0) {
        // A failed open leaves the file to its caller.
        std::fclose(oggFile);
        delete source;
        delete oggStream;
        oggStream = nullptr;
        return BadFormat;
    }
    oggInfo = table.ov_info(oggStream, -1);
    const ogg_int64_t frames = table.ov_pcm_total(oggStream, -1);
    if (oggInfo == nullptr || oggInfo->channels <= 0 || oggInfo->rate < 1 || oggInfo->rate > maximumOggRate
        || !HasOneLayout(table, oggStream, *oggInfo) || frames < 0
        || frames > static_cast<ogg_int64_t>(UINT32_MAX / (2u * static_cast<unsigned>(oggInfo->channels)))) {
        CloseOgg();
        Reset();
        return BadFormat;
    }
    container = OggVorbis;
    formatClass = PlainPcm;
    channels = static_cast<std::uint16_t>(oggInfo->channels);
    sampleRate = static_cast<std::uint32_t>(oggInfo->rate);
    bitsPerSample = 16;
    blockAlign = static_cast<std::uint16_t>(channels * 2);
    bytesPerSecond = blockAlign * sampleRate;
    duration = table.ov_time_total(oggStream, -1);
    dataSize = static_cast<std::uint32_t>(frames * blockAlign);
    dataStart = 0;
    table.ov_raw_seek(oggStream, 0);
    const int chosen = ChooseFormat();
    if (chosen != Success) {
        CloseOgg();
        Reset();
    }
    return chosen;
}

int SoundData::ChooseFormat()
{
    if (!IsOpen())
        return NothingOpen;
    for (const FormatRow& row : formatRows) {
        if (row.container != container || row.formatClass != formatClass || row.channels != channels
            || (formatClass == Extensible && row.mask != channelMask))
            continue;
        // Other depths would be uploaded as 16-bit and play as noise.
        const char* formatName = bitsPerSample == 8 ? row.name8 : bitsPerSample == 16 ? row.name16 : nullptr;
        if (formatName == nullptr)
            return BadFormat;
        alFormat = alGetEnumValue(formatName);
        return Success;
    }
    return BadFormat;
}

std::uint32_t SoundData::DecodeOgg(unsigned char* buffer, std::uint32_t length)
{
    const VorbisFileTable& table = GetVorbisFileTable();
    if (oggInfo == nullptr || !table.bound)
        return 0;
    std::uint32_t obtained = 0;
    int section = 0;
    while (obtained < length) {
        const int wanted = static_cast<int>(std::min<std::uint32_t>(length - obtained, INT_MAX));
        const long got = table.ov_read(oggStream, reinterpret_cast<char*>(buffer + obtained), wanted, 0, 2, 1, &section);
        if (got <= 0)
            break;
        obtained += static_cast<std::uint32_t>(got);
    }
    if (channels == 6)
        ReorderSurround(buffer, obtained);
    return obtained;
}

void SoundData::ReorderSurround(unsigned char* samples, std::uint32_t bytes)
{
    constexpr std::uint32_t frameBytes = 12;
    for (std::uint32_t frame = 0; frame + frameBytes <= bytes; frame += frameBytes) {
        unsigned char old[frameBytes];
        std::memcpy(old, samples + frame, frameBytes);
        for (int i = 0; i < 6; ++i)
            std::memcpy(samples + frame + 2 * i, old + 2 * surroundOrder[i], 2);
    }
}

int SoundData::ReadChunk(std::uint32_t& bytes)
{
    bytes = 0;
    if (!IsOpen())
        return NothingOpen;
    const std::uint32_t room = std::min<std::uint32_t>(chunkSize, static_cast<std::uint32_t>(decodeBuffer.size()));
    if (oggInfo != nullptr) {
        bytes = DecodeOgg(decodeBuffer.data(), room);
        return Success;
    }
    const long position = std::ftell(file);
    if (position < 0)
        return BadFormat;
    const long left = dataStart + static_cast<long>(dataSize) - position;
    const std::uint32_t wanted = left <= 0 ? 0 : static_cast<std::uint32_t>(std::min<long>(room, left));
    if (wanted != 0)
        bytes = static_cast<std::uint32_t>(std::fread(decodeBuffer.data(), 1, wanted, file));
    return Success;
}

int SoundData::Rewind()
{
    return Seek(0);
}

int SoundData::Seek(std::uint32_t offset)
{
    if (!IsOpen())
        return NothingOpen;
    if (oggInfo != nullptr) {
        const VorbisFileTable& table = GetVorbisFileTable();
        if (!table.bound)
            return NoDecoder;
        return table.ov_raw_seek(oggStream, offset) == 0 ? Success : BadFormat;
    }
    std::clearerr(file);
    return std::fseek(file, dataStart + static_cast<long>(offset), SEEK_SET) == 0 ? Success : BadFormat;
}

int SoundData::DecodeWhole(const std::string& fileName)
{
    const int opened = Open(fileName);
    if (opened != Success)
        return opened;
    if (oggInfo != nullptr) {
        // The decoded length is known only once the stream runs dry: one
        // second at a time until a piece comes back short. Neither what the
        // file declares nor what it decodes to may pass the limit.
        std::uint32_t total = 0;
        const bool declaredTooLarge = dataSize > kMaxDecodedSoundBytes;
        for (std::uint32_t piece = 0, got = 0; !declaredTooLarge && got == piece && total <= kMaxDecodedSoundBytes;) {
            piece = std::min(bytesPerSecond, kMaxDecodedSoundBytes + 1 - total);
            decodeBuffer.resize(total + piece);
            got = DecodeOgg(decodeBuffer.data() + total, piece);
            total += got;
        }
        if (declaredTooLarge || total > kMaxDecodedSoundBytes) {
            openError = {false, Core::NativePath(name) + " decodes to more than " + std::to_string(kMaxDecodedSoundBytes)
                                    + " bytes"};
            Close();
            Reset();
            return TooLarge;
        }
        decodeBuffer.resize(total);
        dataSize = total;
    } else {
        decodeBuffer.resize(dataSize);
        if (std::fread(decodeBuffer.data(), 1, dataSize, file) != dataSize) {
            Reset();
            return BadFormat;
        }
    }
    Close();
    return Success;
}

int SoundData::Close()
{
    CloseOgg();
    if (file != nullptr) {
        std::fclose(file);
        file = nullptr;
    }
    return Success;
}

void SoundData::CloseOgg()
{
    if (oggStream != nullptr) {
        const VorbisFileTable& table = GetVorbisFileTable();
        if (table.bound)
            table.ov_clear(oggStream);
        delete oggStream;
        oggStream = nullptr;
    }
    oggInfo = nullptr;
}

bool SoundData::SetChunkSize(std::uint32_t bytes)
{
    if (blockAlign == 0)
        return false;
    const std::uint32_t whole = bytes - bytes % blockAlign;
    if (whole == 0)
        return false;
    chunkSize = whole;
    decodeBuffer.assign(whole, 0);
    return true;
}

bool SoundData::CreateStaticBuffers(float wantedSplit)
{
    // NaN and every split of 0 or less make one buffer: two buffers would
    // make the sound a stream without an open file.
    split = wantedSplit > 0.0f ? std::min(wantedSplit, 1.0f) : 0.0f;
    buffers.assign(split > 0.0f ? 2 : 1, 0);
    const OpenALErrorLock errorLock;
    ClearOpenALError();
    alGenBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
    if (!OpenALSucceeded()) {
        buffers.clear();
        return false;
    }
    const auto rate = static_cast<ALsizei>(sampleRate);
    if (split == 0.0f) {
        alBufferData(buffers[0], alFormat, decodeBuffer.data(), static_cast<ALsizei>(dataSize), rate);
    } else {
        std::uint32_t point = static_cast<std::uint32_t>(static_cast<double>(split) * dataSize);
        point -= point % blockAlign;
        alBufferData(buffers[0], alFormat, decodeBuffer.data(), static_cast<ALsizei>(point), rate);
        alBufferData(buffers[1], alFormat, decodeBuffer.data() + point, static_cast<ALsizei>(dataSize - point), rate);
    }
    if (!OpenALSucceeded())
        return false;
    std::vector<unsigned char>().swap(decodeBuffer);
    return true;
}

bool SoundData::CreateStreamBuffers(float seconds, unsigned count)
{
    buffers.assign(std::max(count, 2u), 0);
    const OpenALErrorLock errorLock;
    ClearOpenALError();
    alGenBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
    if (!OpenALSucceeded()) {
        buffers.clear();
        return false;
    }
    // The byte rate comes from the file: a chunk never exceeds the whole
    // sound, so a bogus rate cannot make a huge allocation.
    const double wanted = static_cast<double>(seconds) * bytesPerSecond;
    const std::uint64_t wholeSound = (static_cast<std::uint64_t>(dataSize) + blockAlign - 1) / blockAlign * blockAlign;
    if (!(wanted >= 1.0))
        return false;
    const auto bytes = wanted >= static_cast<double>(wholeSound) ? wholeSound : static_cast<std::uint64_t>(wanted);
    if (!SetChunkSize(static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, UINT32_MAX))))
        return false;
    for (ALuint buffer : buffers) {
        if (FillBuffer(buffer) < 0)
            return false;
    }
    return true;
}

long SoundData::FillBuffer(ALuint buffer)
{
    std::uint32_t bytes = 0;
    ReadChunk(bytes);
    // Even an empty chunk is uploaded: a buffer that never got a format
    // cannot be queued with the others, so a sound shorter than its ring
    // would never play.
    ClearOpenALError();
    alBufferData(buffer, alFormat, decodeBuffer.data(), static_cast<ALsizei>(bytes), static_cast<ALsizei>(sampleRate));
    return OpenALSucceeded() ? static_cast<long>(bytes) : -1;
}

std::size_t SoundData::ReadCallback(void* buffer, std::size_t size, std::size_t count, void* source)
{
    const auto* ogg = static_cast<const OggSource*>(source);
    const long position = std::ftell(ogg->file);
    if (size == 0 || position < 0 || position >= ogg->end)
        return 0;
    const std::size_t left = static_cast<std::size_t>(ogg->end - position) / size;
    return std::fread(buffer, size, std::min(count, left), ogg->file);
}

int SoundData::SeekCallback(void* source, std::int64_t offset, int origin)
{
    const auto* ogg = static_cast<const OggSource*>(source);
    if (origin == SEEK_END)
        return std::fseek(ogg->file, ogg->end + static_cast<long>(offset), SEEK_SET);
    return std::fseek(ogg->file, static_cast<long>(offset), origin);
}

int SoundData::CloseCallback(void* source)
{
    const auto* ogg = static_cast<const OggSource*>(source);
    const int closed = std::fclose(ogg->file);
    delete ogg;
    return closed;
}

long SoundData::TellCallback(void* source)
{
    return std::ftell(static_cast<const OggSource*>(source)->file);
}
