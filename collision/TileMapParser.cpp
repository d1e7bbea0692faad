#include "collision/TileMapParser.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

namespace Collision2D {

namespace {

// Longest field before its terminator.
constexpr std::size_t kMaximumFieldLength = 12;

// Label lengths, in file order.
constexpr int kColumnsLabel = 3;
constexpr int kRowsLabel = 3;
constexpr int kDimensionLabel = 5;
constexpr int kTileCountLabel = 12;
constexpr int kFrameCountLabel = 5;
constexpr int kDelaysLabel = 11;
constexpr int kImagesLabel = 13;
constexpr int kIdsLabel = 4;
constexpr int kUsedCellsLabel = 12;

// Characters as a text-mode read gives them.
class TextReader
{
public:
    explicit TextReader(std::string_view bytes)
        : bytes_(bytes)
    {
    }

    bool Next(char& c)
    {
        if (position_ >= bytes_.size())
            return false;
        c = bytes_[position_++];
        if (c == '\r' && position_ < bytes_.size() && bytes_[position_] == '\n')
            c = bytes_[position_++];
        return true;
    }

    // Labels, headings and separators are skipped without being looked at.
    bool Skip(int count)
    {
        char c = 0;
        for (int i = 0; i < count; ++i) {
            if (!Next(c))
                return false;
        }
        return true;
    }

    bool SkipLine()
    {
        char c = 0;
        do {
            if (!Next(c))
                return false;
        } while (c != '\n');
        return true;
    }

    // The characters before the next terminator, which is consumed.
    bool Field(std::string_view terminators, std::string& field)
    {
        field.clear();
        char c = 0;
        while (Next(c)) {
            if (terminators.find(c) != std::string_view::npos)
                return true;
            if (field.size() == kMaximumFieldLength)
                return false;
            field += c;
        }
        return false;
    }

private:
    std::string_view bytes_;
    std::size_t position_ = 0;
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Leading blanks skipped; the sign, when there is one, taken off.
std::string_view Unsigned(std::string_view text, bool& negative)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    return text.substr(i);
}

// A decimal conversion: leading blanks, an optional sign, the digits; the
// rest is ignored and no digit gives 0. Twelve digits fit easily.
std::int64_t ToInteger(std::string_view field)
{
    bool negative = false;
    std::int64_t value = 0;
    for (char c : Unsigned(field, negative)) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// The same for a floating-point number; values beyond float go to infinity
// or zero, as the standard conversion does.
float ToDecimal(std::string_view field)
{
    bool negative = false;
    const std::string_view text = Unsigned(field, negative);
    float value = 0.0f;
    if (text.empty() || text.front() == '+' || text.front() == '-')
        return 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        const std::string_view digits(text.data(), static_cast<std::size_t>(end - text.data()));
        const auto exponent = digits.find_first_of("eE");
        const bool tiny = exponent != std::string_view::npos && exponent + 1 < digits.size()
            && digits[exponent + 1] == '-';
        value = tiny ? 0.0f : std::numeric_limits<float>::infinity();
    } else if (error != std::errc()) {
        value = 0.0f;
    }
    return negative ? -value : value;
}

std::int32_t Saturated(std::int64_t value)
{
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// A label, then an integer ended by a newline.
bool LabelledInteger(TextReader& reader, int labelLength, std::int64_t& value)
{
    std::string field;
    if (!reader.Skip(labelLength) || !reader.Field("\n", field))
        return false;
    value = ToInteger(field);
    return true;
}

// A label, then count fields each ended by a space or a newline.
template <typename Take>
bool LabelledList(TextReader& reader, int labelLength, std::int64_t count, Take take)
{
    if (!reader.Skip(labelLength))
        return false;
    std::string field;
    for (std::int64_t i = 0; i < count; ++i) {
        if (!reader.Field(" \n", field))
            return false;
        take(field);
    }
    return true;
}

bool ReadTile(TextReader& reader, Tile& tile)
{
    std::int64_t count = 0;
    if (!reader.SkipLine() || !LabelledInteger(reader, kFrameCountLabel, count))
        return false;
    if (count < 0 || count > kMaximumTileFrames)
        return false;
    // Frames are added as their fields are read: a count alone allocates
    // nothing.
    std::vector<float> delays;
    std::vector<std::int32_t> images;
    if (!LabelledList(reader, kDelaysLabel, count, [&](const std::string& f) { delays.push_back(ToDecimal(f)); })
        || !LabelledList(reader, kImagesLabel, count,
                         [&](const std::string& f) { images.push_back(Saturated(ToInteger(f))); }))
        return false;
    std::size_t frame = 0;
    tile.frames.reserve(delays.size());
    if (!LabelledList(reader, kIdsLabel, count, [&](const std::string& f) {
            tile.frames.push_back({images[frame], delays[frame], static_cast<std::uint8_t>(ToInteger(f) & 0xFF)});
            ++frame;
        }))
        return false;
    tile.currentFrame = 0;
    tile.elapsedTime = 0.0f;
    tile.isActivated = true;
    // The empty line between tiles.
    return reader.Skip(1);
}

bool ReadHeader(TextReader& reader, TileMapContent& out, std::int64_t& tileCount)
{
    std::int64_t columns = 0;
    std::int64_t rows = 0;
    std::int64_t dimension = 0;
    if (!LabelledInteger(reader, kColumnsLabel, columns) || !LabelledInteger(reader, kRowsLabel, rows)
        || !LabelledInteger(reader, kDimensionLabel, dimension)
        || !LabelledInteger(reader, kTileCountLabel, tileCount))
        return false;
    // Width and height (dimension times columns or rows) stay within int32.
    constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();
    if (columns < 1 || rows < 1 || dimension < 1 || columns * rows > kMaximumTileMapCells
        || dimension * std::max(columns, rows) > kLargest || tileCount < 0 || tileCount > kMaximumTileMapTiles)
        return false;
    out.columns = static_cast<std::int32_t>(columns);
    out.rows = static_cast<std::int32_t>(rows);
    out.dimension = static_cast<std::int32_t>(dimension);
    // The empty line after the header.
    return reader.Skip(1);
}

bool ReadUsedCells(TextReader& reader, TileMapContent& out)
{
    std::int64_t count = 0;
    if (!LabelledInteger(reader, kUsedCellsLabel, count) || count < 0)
        return false;
    std::string column;
    std::string row;
    std::string tile;
    for (std::int64_t i = 0; i < count; ++i) {
        // "(column,row,tile)", then the line end, which the last entry may
        // lack.
        char c = 0;
        if (!reader.Skip(1) || !reader.Field(",", column) || !reader.Field(",", row) || !reader.Field(")", tile))
            return false;
        reader.Next(c);
        const std::int64_t x = ToInteger(column);
        const std::int64_t y = ToInteger(row);
        const std::int64_t index = ToInteger(tile);
        if (x < 0 || x >= out.columns || y < 0 || y >= out.rows || index < 0
            || index >= static_cast<std::int64_t>(out.tiles.size()))
            continue;
        out.usedCells.push_back({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
                                 static_cast<std::int32_t>(index)});
    }
    return true;
}

} // namespace

bool ParseTileMap(std::string_view bytes, TileMapContent& out)
{
    out = TileMapContent();
    TextReader reader(bytes);
    std::int64_t tileCount = 0;
    if (!ReadHeader(reader, out, tileCount))
        return false;
    for (std::int64_t i = 0; i < tileCount; ++i) {
        Tile tile;
        if (!ReadTile(reader, tile))
            return false;
        out.tiles.push_back(std::move(tile));
    }
    return ReadUsedCells(reader, out);
}

} // namespace Collision2D
