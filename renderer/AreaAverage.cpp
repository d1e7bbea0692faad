#include "renderer/AreaAverage.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace Renderer {

namespace {

// The sums kept per pixel: red, green and blue times alpha, alpha, and red,
// green and blue alone for an area wholly transparent. The running sums along
// a row are whole numbers well below 2^53, which doubles hold exactly, so a
// wholly transparent area sums to an alpha of exactly 0.
constexpr int kSums = 7;
constexpr int kPlain = 4;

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

// One source row: each pixel's sums, and their running sums from the left
// (entry x sums the pixels before x). Both have one entry past
// the row's end, the pixel a zero, so that a cut at the end reads nothing.
struct WeightedRow
{
    explicit WeightedRow(int width)
        : pixels(static_cast<std::size_t>(width + 1) * kSums)
        , sums(static_cast<std::size_t>(width + 1) * kSums)
    {
    }

    void Load(const std::uint8_t* rgba, int width)
    {
        std::array<double, kSums> running{};
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* in = rgba + static_cast<std::ptrdiff_t>(x) * kChannels;
            double* pixel = &pixels[static_cast<std::size_t>(x) * kSums];
            double* sum = &sums[static_cast<std::size_t>(x) * kSums];
            const double alpha = in[kAlpha];
            for (int c = 0; c < kAlpha; ++c) {
                pixel[c] = in[c] * alpha;
                pixel[kPlain + c] = in[c];
            }
            pixel[kAlpha] = alpha;
            for (int c = 0; c < kSums; ++c) {
                sum[c] = running[c];
                running[c] += pixel[c];
            }
        }
        std::copy(running.begin(), running.end(), &sums[static_cast<std::size_t>(width) * kSums]);
    }

    // The sums from the row's start to the cut.
    void Before(const Cut& cut, double* out) const
    {
        const std::size_t at = static_cast<std::size_t>(cut.index) * kSums;
        for (int c = 0; c < kSums; ++c)
            out[c] = sums[at + c] + cut.fraction * pixels[at + c];
    }

    std::vector<double> pixels;
    std::vector<double> sums;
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
        , area_(static_cast<double>(sourceWidth) * sourceHeight / (static_cast<double>(size.width) * size.height))
    {
        assert(size.width >= 1 && size.width <= sourceWidth && size.height >= 1 && size.height <= sourceHeight);
        picture_.width = size.width;
        picture_.height = size.height;
        picture_.rgba.resize(static_cast<std::size_t>(size.width) * size.height * kChannels);
        for (std::vector<double>& band : bands_)
            band.assign(static_cast<std::size_t>(size.width) * kSums, 0.0);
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
        double* band = bands_[0].data();
        double* next = bands_[1].data();
        // Each column's sums are what lies before its right cut less what
        // lies before its left one, the right cut of the column before.
        std::array<double, kSums> before{};
        std::array<double, kSums> after{};
        for (int x = 0; x < picture_.width; ++x, band += kSums, next += kSums) {
            source.Before(columns_[static_cast<std::size_t>(x) + 1], after.data());
            for (int c = 0; c < kSums; ++c) {
                const double column = after[c] - before[c];
                band[c] += inside * column;
                if (spills)
                    next[c] += (1.0 - inside) * column;
            }
            before = after;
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
        std::vector<double>& band = bands_[0];
        for (std::size_t i = 0; i < band.size(); i += kSums, out += kChannels) {
            double* sums = &band[i];
            const double alpha = sums[kAlpha];
            for (int c = 0; c < kAlpha; ++c)
                out[c] = Round(alpha > 0.0 ? sums[c] / alpha : sums[kPlain + c] / area_);
            out[kAlpha] = Round(alpha / area_);
            std::fill(sums, sums + kSums, 0.0);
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
    // The sums of the picture row being made and of the one after it.
    std::array<std::vector<double>, 2> bands_;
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
