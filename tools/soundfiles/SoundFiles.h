#pragma once

// Writing sound files: RIFF WAVE files with any chunk list, and Ogg Vorbis
// files encoded with libvorbisenc. The resource generator writes the game's
// sounds with them and the tests build their fixtures with them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace SoundFiles {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t tagPcm = 1;
constexpr std::uint16_t tagExtensible = 0xFFFE;

// One RIFF chunk. The size field is the body's size unless declaredSize is
// given; an odd-sized body is followed by its pad byte.
struct WavChunk {
    std::string id;
    Bytes body;
    std::optional<std::uint32_t> declaredSize = std::nullopt;
};

// A "fmt " body with a consistent block align and byte rate. Size 0 picks
// 16 bytes for PCM and 40 for the extensible format; a larger size is
// zero-filled, a smaller one cut.
Bytes FormatBody(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                 std::uint32_t mask = 0, std::size_t size = 0);

// Overwrites a little-endian field of a body.
void Put16(Bytes& bytes, std::size_t offset, std::uint16_t value);
void Put32(Bytes& bytes, std::size_t offset, std::uint32_t value);

// "RIFF", the size, "WAVE" (ids as given) and the chunks.
Bytes WavFile(const std::vector<WavChunk>& chunks, const std::string& riff = "RIFF", const std::string& wave = "WAVE");

// A plain PCM WAV: a 16-byte "fmt " chunk, then "data".
Bytes PcmWav(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, const Bytes& samples);

// Samples in -1..1 as PCM bytes: 8-bit unsigned or 16-bit signed
// little-endian.
Bytes Pcm(const std::vector<float>& samples, std::uint16_t bits);

// An Ogg Vorbis file (VBR) of the interleaved samples; it decodes to exactly
// interleaved.size() / channels frames. Files of different serial numbers
// put one after the other make a chained file.
Bytes EncodeOgg(int channels, long rate, const std::vector<float>& interleaved, int serial = 1);

} // namespace SoundFiles
