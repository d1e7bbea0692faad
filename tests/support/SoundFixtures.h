#pragma once

// Sound files built by the tests themselves: the writers of WAV and Ogg
// Vorbis files, test signals, and a temporary folder to put them in.

#include "tests/support/WaitUntil.h"
#include "tools/soundfiles/SoundFiles.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace SoundFixtures {

using SoundFiles::Bytes;
using SoundFiles::EncodeOgg;
using SoundFiles::FormatBody;
using SoundFiles::Pcm;
using SoundFiles::PcmWav;
using SoundFiles::Put16;
using SoundFiles::Put32;
using SoundFiles::tagExtensible;
using SoundFiles::tagPcm;
using SoundFiles::WavChunk;
using SoundFiles::WavFile;

// count bytes of a pattern that does not repeat within 251 bytes.
Bytes Pattern(std::size_t count);

// count bytes of bytes from start.
Bytes Slice(const Bytes& bytes, std::size_t start, std::size_t count);

// frames of a sine, one channel.
std::vector<float> Sine(std::size_t frames, double rate, double frequency, double amplitude);

// Interleaves equally long channels.
std::vector<float> Interleave(const std::vector<std::vector<float>>& channels);

// Rewrites the sample rate in the identification header on the first page
// of an Ogg Vorbis file, with the page's checksum.
void SetOggSampleRate(Bytes& file, std::uint32_t rate);

// Every wait polls the state it waits for, with a bound. Sounds play on
// the mixer's own thread, which a loaded machine can starve for seconds, so
// the bound is generous: a passing wait ends as soon as its state holds.
template <class Done>
bool WaitUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(30),
               std::chrono::milliseconds step = std::chrono::milliseconds(1))
{
    return KelTest::WaitUntil(done, limit, step);
}

// A folder under the system's temporary folder, removed with its content.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Writes the file and answers its full path.
    std::string Write(const std::string& name, const Bytes& bytes) const;
    // Writes head, then nothing (a hole that takes no disk) up to length
    // bytes less the tail, then the tail; answers the full path.
    std::string WritePadded(const std::string& name, const Bytes& head, std::int64_t length,
                            const Bytes& tail = {}) const;
    std::string PathOf(const std::string& name) const;

private:
    std::string path;
};

} // namespace SoundFixtures
