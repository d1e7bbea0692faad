/*
 * Makes test sound data: byte patterns and slices, sine signals, interleaved channels, and a patch
 * for an Ogg file's sample rate. It also provides a temporary folder whose files go away with it.
 */
#include "tests/support/SoundFixtures.h"

#include <ogg/ogg.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace SoundFixtures {

Bytes Pattern(std::size_t count)
{
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(i % 251 * 7 + i / 251);
    return bytes;
}

Bytes Slice(const Bytes& bytes, std::size_t start, std::size_t count)
{
    return Bytes(bytes.begin() + static_cast<long>(start), bytes.begin() + static_cast<long>(start + count));
}

std::vector<float> Sine(std::size_t frames, double rate, double frequency, double amplitude)
{
    std::vector<float> samples(frames);
    for (std::size_t i = 0; i < frames; ++i)
        samples[i] = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(i) / rate));
    return samples;
}

std::vector<float> Interleave(const std::vector<std::vector<float>>& channels)
{
    std::vector<float> samples;
    // The frame count is taken from the first channel. The output goes frame by frame, with one
    // sample from each channel per frame.
    for (std::size_t frame = 0; frame < channels.front().size(); ++frame) {
        for (const auto& channel : channels)
            samples.push_back(channel[frame]);
    }
    return samples;
}

void SetOggSampleRate(Bytes& file, std::uint32_t rate)
{
    // Page header: 27 fixed bytes, then one lacing value per segment.
    const std::size_t segments = file.at(26);
    const std::size_t headerLength = 27 + segments;
    long bodyLength = 0;
    for (std::size_t i = 0; i < segments; ++i)
        bodyLength += file.at(27 + i);
    // Identification packet: type, "vorbis", version, channels, then the rate.
    Put32(file, headerLength + 12, rate);
    // The rate lies in the page body, so the page's CRC has to be recomputed over the changed
    // bytes.
    ogg_page page{file.data(), static_cast<long>(headerLength), file.data() + headerLength, bodyLength};
    ogg_page_checksum_set(&page);
}

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kel-sound-XXXXXX").string();
    // mkdtemp replaces the X's in pattern's own buffer, which is why pattern then becomes the
    // path.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    path = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path, ignored);
}

std::string TempFolder::Write(const std::string& name, const Bytes& bytes) const
{
    const std::string file = PathOf(name);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + file);
    return file;
}

std::string TempFolder::WritePadded(const std::string& name, const Bytes& head, std::int64_t length,
                                    const Bytes& tail) const
{
    const std::string file = Write(name, head);
    // resize_file fills the file with zeros up to length less the tail. For example, a head of 10,
    // a length of 100 and a tail of 4 resize the file to 96, and appending the tail makes 100.
    std::filesystem::resize_file(file, static_cast<std::uintmax_t>(length) - tail.size());
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out.write(reinterpret_cast<const char*>(tail.data()), static_cast<std::streamsize>(tail.size()));
    if (!out)
        throw std::runtime_error("cannot write " + file);
    return file;
}

std::string TempFolder::PathOf(const std::string& name) const
{
    return path + "/" + name;
}

} // namespace SoundFixtures
