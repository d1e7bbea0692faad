/*
 * Builds WAV and Ogg Vorbis file bytes in memory. Append32, Put16 and Put32 write little-endian
 * integers, FormatBody lays out the body of a "fmt " chunk, and WavFile wraps chunks in a RIFF
 * container; PcmWav combines these for plain PCM. Pcm turns float samples into 8- or 16-bit bytes.
 * EncodeOgg runs libvorbis over float samples and collects the pages libogg produces.
 */
#include "tools/soundfiles/SoundFiles.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace SoundFiles {

namespace {

void Append(Bytes& bytes, const std::string& text)
{
    bytes.insert(bytes.end(), text.begin(), text.end());
}

void Append32(Bytes& bytes, std::uint32_t value)
{
    // Least significant byte first, as RIFF requires.
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void AppendPage(Bytes& bytes, const ogg_page& page)
{
    // An Ogg page is its header followed by its body. Both are copied at once, because libogg
    // reuses those buffers on its next call.
    bytes.insert(bytes.end(), page.header, page.header + page.header_len);
    bytes.insert(bytes.end(), page.body, page.body + page.body_len);
}

} // namespace

void Put16(Bytes& bytes, std::size_t offset, std::uint16_t value)
{
    // at() throws std::out_of_range when the offset lies outside the body.
    bytes.at(offset) = static_cast<std::uint8_t>(value);
    bytes.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

void Put32(Bytes& bytes, std::size_t offset, std::uint32_t value)
{
    Put16(bytes, offset, static_cast<std::uint16_t>(value));
    Put16(bytes, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

Bytes FormatBody(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, std::uint32_t mask,
                 std::size_t size)
{
    Bytes body(40, 0);
    // Bytes per frame. Mono 16-bit gives 2, so the byte rate at 22050 Hz is 44100.
    const auto blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    Put16(body, 0, tag);
    Put16(body, 2, channels);
    Put32(body, 4, rate);
    Put32(body, 8, rate * blockAlign);
    Put16(body, 12, blockAlign);
    Put16(body, 14, bits);
    // Bytes 16 to 25 hold the extensible-format fields: an extension size of 22, the valid bits,
    // the channel mask and the sub-format tag.
    Put16(body, 16, 22);
    Put16(body, 18, bits);
    Put32(body, 20, mask);
    Put16(body, 24, tag == tagExtensible ? tagPcm : 0);
    // A size of 0 picks the standard length: 40 bytes for the extensible tag and 16 otherwise,
    // which cuts the extension fields off a plain PCM body. A nonzero size pads or truncates the
    // body to that length.
    body.resize(size != 0 ? size : tag == tagExtensible ? 40 : 16, 0);
    return body;
}

Bytes WavFile(const std::vector<WavChunk>& chunks, const std::string& riff, const std::string& wave)
{
    Bytes content;
    Append(content, wave);
    for (const WavChunk& chunk : chunks) {
        Append(content, chunk.id);
        // A declaredSize replaces the length written in the header, while the body is still
        // written whole.
        Append32(content, chunk.declaredSize.value_or(static_cast<std::uint32_t>(chunk.body.size())));
        content.insert(content.end(), chunk.body.begin(), chunk.body.end());
        // An odd-sized body gets one zero byte, not counted in its size, so the next chunk starts
        // on an even offset.
        if (chunk.body.size() % 2 != 0)
            content.push_back(0);
    }
    Bytes file;
    Append(file, riff);
    // The RIFF size counts everything after it: the form type and every chunk, including its
    // padding.
    Append32(file, static_cast<std::uint32_t>(content.size()));
    file.insert(file.end(), content.begin(), content.end());
    return file;
}

Bytes PcmWav(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, const Bytes& samples)
{
    return WavFile({{"fmt ", FormatBody(tagPcm, channels, rate, bits)}, {"data", samples}});
}

Bytes Pcm(const std::vector<float>& samples, std::uint16_t bits)
{
    Bytes bytes;
    for (float sample : samples) {
        if (bits == 8) {
            // 8-bit samples are unsigned and centred on 128, so -1..1 maps to 1..255.
            bytes.push_back(static_cast<std::uint8_t>(std::lround(128.0f + 127.0f * sample)));
        } else {
            // Casting through int16_t and then uint16_t yields the two's-complement bytes, written
            // low byte first. Input is expected within -1..1.
            const auto value = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(32767.0f * sample)));
            bytes.push_back(static_cast<std::uint8_t>(value));
            bytes.push_back(static_cast<std::uint8_t>(value >> 8));
        }
    }
    return bytes;
}

Bytes EncodeOgg(int channels, long rate, const std::vector<float>& interleaved, int serial)
{
    vorbis_info info;
    vorbis_info_init(&info);
    // Variable bitrate at quality 0.5. Only info has been set up at this point, so it is the only
    // thing cleared before the throw.
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.5f) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error("vorbis_encode_init_vbr refused the format");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    Bytes file;
    ogg_page page;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Flushing puts the three header packets on pages of their own, ahead of any audio.
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(file, page);

    const auto drain = [&] {
        ogg_packet packet;
        // Takes every block the analysis has ready, encodes it, passes the resulting packets into
        // the stream and appends each page as it fills.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    AppendPage(file, page);
            }
        }
    };
    const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
    constexpr std::size_t step = 1024;
    // Feeds the samples in 1024-frame chunks, splitting the interleaved frames into one buffer per
    // channel.
    for (std::size_t start = 0; start < frames; start += step) {
        const std::size_t count = std::min(step, frames - start);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
        for (std::size_t i = 0; i < count; ++i) {
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = interleaved[(start + i) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        drain();
    }
    // Writing 0 frames marks the end of the stream, so the remaining blocks and the last packets
    // come out in the next drain.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    // Emits the final page, which is usually only partly full.
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(file, page);

    // Frees the libogg and libvorbis state in the reverse order of its setup.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return file;
}

} // namespace SoundFiles
