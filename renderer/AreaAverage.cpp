#include "renderer/AreaAverage.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace Renderer {

namespace {

// The sums kept per pixel, a lane each: red, green and blue times alpha,
// alpha, red, green and blue alone for an area wholly transparent, and one
// lane unused. Along a row they are whole numbers below 2^31 (a row is at
// most kMaxImageSide pixels), summed exactly in integers; a picture row's
// sums are doubles, which hold whole numbers well below 2^53 exactly, so a
// wholly transparent area sums to an alpha of exactly 0.
constexpr int kLanes = 8;
constexpr int kPlain = 4;
using WholeSums = std::int32_t __attribute__((vector_size(kLanes * sizeof(std::int32_t))));
using Sums = double __attribute__((vector_size(kLanes * sizeof(double))));

// A boundary between two pixels of the smaller picture, in source pixels:
// the source pixel it falls in and how far into it.
struct Cut
{
    int index = 0;
    double fraction = 0.0;
};

// The count + 1 boundaries of count pixels spread over span source pixels,
// cut i at i x span / count, computed exactly.
std::vector<Cut> Cuts(int span, int count)
{
    std::vector<Cut> cuts(static_cast<std::size_t>(count) + 1);
    for (int i = 0; i <= count; ++i) {
        const std::int64_t scaled = std::int64_t{i} * span;
        cuts[static_cast<std::size_t>(i)] = {static_cast<int>(scaled / count),
                                             static_cast<double>(scaled % count) / count};
    }
    return cuts;
}

// Whether every cut falls between two source pixels.
bool AllWhole(const std::vector<Cut>& cuts)
{
    return std::all_of(cuts.begin(), cuts.end(), [](const Cut& cut) { return cut.fraction == 0.0; });
}

// One source row: the running sums of its pixels from the left (entry x sums
// the pixels before x), with one entry past the row's end; a pixel's own sums
// are the difference of its entry and the next.
struct WeightedRow
{
    explicit WeightedRow(int width)
        : sums(static_cast<std::size_t>(width) + 2)
    {
        assert(width <= kMaxImageSide);
    }

    void Load(const std::uint8_t* rgba, int width)
    {
        // Summed in registers, each entry then stored whole.
        std::int32_t red = 0;
        std::int32_t green = 0;
        std::int32_t blue = 0;
        std::int32_t alpha = 0;
        std::int32_t plainRed = 0;
        std::int32_t plainGreen = 0;
        std::int32_t plainBlue = 0;
        for (int x = 0; x < width; ++x, rgba += kChannels) {
            const std::int32_t a = rgba[kAlpha];
            red += rgba[0] * a;
            green += rgba[1] * a;
            blue += rgba[2] * a;
            alpha += a;
            plainRed += rgba[0];
            plainGreen += rgba[1];
            plainBlue += rgba[2];
            sums[static_cast<std::size_t>(x) + 1] =
                WholeSums{red, green, blue, alpha, plainRed, plainGreen, plainBlue, 0};
        }
        // Past the end the pixel is a zero, so that a cut at the end reads
        // nothing.
        sums[static_cast<std::size_t>(width) + 1] = sums[static_cast<std::size_t>(width)];
    }

    // The sums from the row's start to the cut.
    void Before(const Cut& cut, Sums& out) const
    {
        const WholeSums& at = sums[static_cast<std::size_t>(cut.index)];
        const WholeSums pixel = sums[static_cast<std::size_t>(cut.index) + 1] - at;
        out = __builtin_convertvector(at, Sums) + cut.fraction * __builtin_convertvector(pixel, Sums);
    }

    // The sums from one whole cut to another.
    void Between(const Cut& from, const Cut& to, Sums& out) const
    {
        const WholeSums between =
            sums[static_cast<std::size_t>(to.index)] - sums[static_cast<std::size_t>(from.index)];
        out = __builtin_convertvector(between, Sums);
    }

    std::vector<WholeSums> sums;
};

// One smaller picture, made as the source's rows go by: each row is summed
// across into the picture's columns, then into the one or two picture rows it
// lies in.
class Level
{
public:
    Level(const LevelSize& size, int sourceWidth, int sourceHeight)
        : columns_(Cuts(sourceWidth, size.width))
        , rows_(Cuts(sourceHeight, size.height))
        , wholeColumns_(AllWhole(columns_))
        , area_(static_cast<double>(sourceWidth) * sourceHeight / (static_cast<double>(size.width) * size.height))
    {
        assert(size.width >= 1 && size.width <= sourceWidth && size.height >= 1 && size.height <= sourceHeight);
        picture_.width = size.width;
        picture_.height = size.height;
        picture_.rgba.resize(static_cast<std::size_t>(size.width) * size.height * kChannels);
        for (std::vector<Sums>& band : bands_)
            band.assign(static_cast<std::size_t>(size.width), Sums{});
    }

    // Source row y, rows taken top to bottom.
    void Add(const WeightedRow& source, int y)
    {
        // A picture row is at least one source row tall, so source row y
        // lies wholly in it or ends it, spilling at most into the next.
        const Cut& end = rows_[static_cast<std::size_t>(row_) + 1];
        const bool spills = end.index == y;
        const bool ends = spills || (end.index == y + 1 && end.fraction == 0.0);
        const double inside = spills ? end.fraction : 1.0;
        Sums* band = bands_[0].data();
        Sums* next = bands_[1].data();
        // Each column's sums are what lies before its right cut less what
        // lies before its left one, the right cut of the column before;
        // between whole cuts that difference is taken in whole numbers.
        Sums before{};
        Sums after{};
        Sums column{};
        for (int x = 0; x < picture_.width; ++x, ++band, ++next) {
            const Cut& right = columns_[static_cast<std::size_t>(x) + 1];
            if (wholeColumns_) {
                source.Between(columns_[static_cast<std::size_t>(x)], right, column);
            } else {
                source.Before(right, after);
                column = after - before;
                before = after;
            }
            if (spills) {
                *band += inside * column;
                *next += (1.0 - inside) * column;
            } else {
                *band += column;
            }
        }
        if (ends)
            FinishRow();
    }

    Bitmap Take()
    {
        assert(row_ == picture_.height);
        return std::move(picture_);
    }

private:
    void FinishRow()
    {
        std::uint8_t* out = &picture_.rgba[static_cast<std::size_t>(row_) * picture_.width * kChannels];
        // The band is cleared as it is read, for the row after next.
        for (Sums& sums : bands_[0]) {
            const double alpha = sums[kAlpha];
            for (int c = 0; c < kAlpha; ++c)
                out[c] = Round(alpha > 0.0 ? sums[c] / alpha : sums[kPlain + c] / area_);
            out[kAlpha] = Round(alpha / area_);
            out += kChannels;
            sums = Sums{};
        }
        std::swap(bands_[0], bands_[1]);
        ++row_;
    }

    static std::uint8_t Round(double value)
    {
        return static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0) + 0.5);
    }

    Bitmap picture_;
    std::vector<Cut> columns_;
    std::vector<Cut> rows_;
    // Whether every column starts and ends between two source pixels.
    bool wholeColumns_ = false;
    // The sums of the picture row being made and of the one after it.
    std::array<std::vector<Sums>, 2> bands_;
    // Source pixels per picture pixel.
    double area_ = 1.0;
    int row_ = 0;
};

} // namespace

std::vector<Bitmap> AreaAverage(const Bitmap& source, const std::vector<LevelSize>& sizes)
{
    std::vector<Level> levels;
    levels.reserve(sizes.size());
    for (const LevelSize& size : sizes)
        levels.emplace_back(size, source.width, source.height);
    WeightedRow row(source.width);
    const std::size_t stride = static_cast<std::size_t>(source.width) * kChannels;
    for (int y = 0; y < source.height; ++y) {
        row.Load(&source.rgba[static_cast<std::size_t>(y) * stride], source.width);
        for (Level& level : levels)
            level.Add(row, y);
    }
    std::vector<Bitmap> pictures;
    pictures.reserve(levels.size());
    for (Level& level : levels)
        pictures.push_back(level.Take());
    return pictures;
}

} // namespace Renderer
