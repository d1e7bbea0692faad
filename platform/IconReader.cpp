#include "platform/IconReader.h"

#include "core/NativePath.h"
#include "core/RegularFile.h"
#include "core/ReportOnce.h"

#include <stb_image.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <memory>

namespace PAL {

namespace {

constexpr std::size_t kDirectoryHeaderBytes = 6;
constexpr std::size_t kDirectoryEntryBytes = 16;
constexpr std::uint16_t kIconResourceType = 1;
constexpr std::uint32_t kDibHeaderMinBytes = 40;
constexpr std::uint32_t kDibUncompressed = 0;
constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint16_t ReadU16(const std::uint8_t* at)
{
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

std::uint32_t ReadU32(const std::uint8_t* at)
{
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
           (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

bool IsSideAllowed(std::int64_t side)
{
    return side >= 1 && side <= kMaxIconSide;
}

// One directory entry whose header has been checked: its bytes, the size it
// declares, and for a DIB where its pixels start.
struct Entry
{
    std::span<const std::uint8_t> data;
    bool png = false;
    int width = 0;
    int height = 0;
    std::uint32_t dibHeaderBytes = 0;
};

std::uint32_t ReadU32BigEndian(const std::uint8_t* at)
{
    return (static_cast<std::uint32_t>(at[0]) << 24) | (static_cast<std::uint32_t>(at[1]) << 16) |
           (static_cast<std::uint32_t>(at[2]) << 8) | static_cast<std::uint32_t>(at[3]);
}

// Every chunk (length, type, data, CRC) lies within the entry. stb sizes its
// buffer from a chunk's stated length before it reads the data, so a lying
// length must not reach it.
bool ArePngChunksWithin(std::span<const std::uint8_t> data)
{
    constexpr std::size_t kChunkOverhead = 12;
    std::size_t at = kPngSignature.size();
    while (data.size() - at >= kChunkOverhead) {
        const std::uint32_t length = ReadU32BigEndian(data.data() + at);
        if (length > data.size() - at - kChunkOverhead)
            return false;
        const bool end = std::equal(data.begin() + static_cast<std::ptrdiff_t>(at) + 4,
                                    data.begin() + static_cast<std::ptrdiff_t>(at) + 8, "IEND");
        at += kChunkOverhead + length;
        if (end)
            return true;
    }
    return false;
}

std::optional<Entry> ProbePng(std::span<const std::uint8_t> data)
{
    // stb takes the length as an int.
    if (data.size() > static_cast<std::size_t>(INT_MAX) || !ArePngChunksWithin(data))
        return std::nullopt;
    int width = 0;
    int height = 0;
    int channels = 0;
    // Reads the header only, so the claimed size is checked before stb
    // allocates for it.
    if (!stbi_info_from_memory(data.data(), static_cast<int>(data.size()), &width, &height, &channels) ||
        !IsSideAllowed(width) || !IsSideAllowed(height))
        return std::nullopt;
    return Entry{data, true, width, height, 0};
}

// A DIB entry is a BITMAPINFOHEADER, then BGRA rows from the bottom up. Its
// height counts the colour rows and the AND-mask rows below them; with alpha
// in the pixels the mask is not needed, so it need not be there.
std::optional<Entry> ProbeDib(std::span<const std::uint8_t> data)
{
    if (data.size() < kDibHeaderMinBytes)
        return std::nullopt;
    const std::uint32_t headerBytes = ReadU32(data.data());
    const auto width = static_cast<std::int32_t>(ReadU32(data.data() + 4));
    const auto doubledHeight = static_cast<std::int32_t>(ReadU32(data.data() + 8));
    const std::uint16_t bitCount = ReadU16(data.data() + 14);
    const std::uint32_t compression = ReadU32(data.data() + 16);
    if (headerBytes < kDibHeaderMinBytes || headerBytes > data.size() || bitCount != 32 ||
        compression != kDibUncompressed || doubledHeight <= 0 || !IsSideAllowed(width) ||
        !IsSideAllowed(doubledHeight / 2))
        return std::nullopt;
    const int height = doubledHeight / 2;
    const std::size_t pixelBytes = static_cast<std::size_t>(width) * 4 * static_cast<std::size_t>(height);
    if (pixelBytes > data.size() - headerBytes)
        return std::nullopt;
    return Entry{data, false, width, height, headerBytes};
}

std::optional<Entry> ProbeEntry(std::span<const std::uint8_t> data)
{
    const bool png =
        data.size() >= kPngSignature.size() && std::equal(kPngSignature.begin(), kPngSignature.end(), data.begin());
    return png ? ProbePng(data) : ProbeDib(data);
}

std::optional<IconImage> DecodePng(const Entry& entry)
{
    int width = 0;
    int height = 0;
    int channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(entry.data.data(), static_cast<int>(entry.data.size()), &width, &height, &channels, 4),
        stbi_image_free);
    if (!pixels || width != entry.width || height != entry.height)
        return std::nullopt;
    IconImage image{width, height, {}};
    image.rgba.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(width) * height * 4);
    return image;
}

IconImage DecodeDib(const Entry& entry)
{
    const auto width = static_cast<std::size_t>(entry.width);
    const auto height = static_cast<std::size_t>(entry.height);
    const std::size_t rowBytes = width * 4;
    IconImage image{entry.width, entry.height, std::vector<std::uint8_t>(rowBytes * height)};
    for (std::size_t row = 0; row < height; ++row) {
        const std::uint8_t* source = entry.data.data() + entry.dibHeaderBytes + rowBytes * (height - 1 - row);
        std::uint8_t* target = image.rgba.data() + rowBytes * row;
        for (std::size_t x = 0; x < width; ++x, source += 4, target += 4) {
            target[0] = source[2];
            target[1] = source[1];
            target[2] = source[0];
            target[3] = source[3];
        }
    }
    return image;
}

} // namespace

std::optional<IconImage> ReadIcon(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kDirectoryHeaderBytes || ReadU16(bytes.data()) != 0 ||
        ReadU16(bytes.data() + 2) != kIconResourceType)
        return std::nullopt;
    const std::size_t count = ReadU16(bytes.data() + 4);
    if (count == 0 || count > (bytes.size() - kDirectoryHeaderBytes) / kDirectoryEntryBytes)
        return std::nullopt;

    // Only the largest entry is decoded, chosen by the sizes the entries'
    // headers declare, so a file cannot make us decode one image per entry.
    std::optional<Entry> largest;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* record = bytes.data() + kDirectoryHeaderBytes + i * kDirectoryEntryBytes;
        const std::uint32_t size = ReadU32(record + 8);
        const std::uint32_t offset = ReadU32(record + 12);
        if (size == 0 || offset > bytes.size() || size > bytes.size() - offset)
            return std::nullopt;
        std::optional<Entry> entry = ProbeEntry(bytes.subspan(offset, size));
        if (entry && (!largest || entry->width * entry->height > largest->width * largest->height))
            largest = entry;
    }
    if (!largest)
        return std::nullopt;
    return largest->png ? DecodePng(*largest) : DecodeDib(*largest);
}

std::optional<IconImage> ReadIconFile(const std::string& path)
{
    std::string bytes;
    Core::FileError error;
    std::optional<IconImage> icon;
    if (Core::ReadRegularFile(Core::NativePath(path), bytes, kMaxIconFileBytes, &error))
        icon = ReadIcon({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    if (!icon)
        Core::ReportOnce("Window icon \"" + path + "\" not loaded: "
                         + (error.message.empty() ? "no entry of it is a PNG or 32-bit image that decodes"
                                                  : error.message)
                         + ".");
    return icon;
}

} // namespace PAL
