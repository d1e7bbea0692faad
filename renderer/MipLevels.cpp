#include "renderer/MipLevels.h"

#include "renderer/AreaAverage.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Renderer {

namespace {

// Colours are weighted by alpha plus this, so that an area wholly
// transparent keeps the mean of its own colours while a transparent pixel
// beside an opaque one counts for nothing that shows.
constexpr float kAlphaFloor = 1.0f / 65536.0f;
// The filter reaches two of its own pixels each way.
constexpr float kFilterRadius = 2.0f;

// The Mitchell-Netravali cubic with B = C = 1/3.
float Mitchell(float x)
{
    x = std::fabs(x);
    if (x < 1.0f)
        return (7.0f * x * x * x - 12.0f * x * x + 16.0f / 3.0f) / 6.0f;
    if (x < 2.0f)
        return (-7.0f / 3.0f * x * x * x + 12.0f * x * x - 20.0f * x + 32.0f / 3.0f) / 6.0f;
    return 0.0f;
}

// The source pixels one pixel of the result takes, with their weights.
struct Taps
{
    int first = 0;
    std::vector<float> weights;
};

// For each of count pixels made from span pixels (count <= span): the filter
// stretched by the ratio, sampled at the source pixels' centres, edges
// clamped, weights summing to 1. At the same size each pixel is its own.
std::vector<Taps> MakeTaps(int span, int count)
{
    std::vector<Taps> taps(static_cast<std::size_t>(count));
    const float ratio = static_cast<float>(span) / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        Taps& tap = taps[static_cast<std::size_t>(i)];
        if (span == count) {
            tap.first = i;
            tap.weights = {1.0f};
            continue;
        }
        const float centre = (static_cast<float>(i) + 0.5f) * ratio;
        const int from = static_cast<int>(std::floor(centre - kFilterRadius * ratio));
        const int to = static_cast<int>(std::ceil(centre + kFilterRadius * ratio));
        tap.first = std::max(from, 0);
        const int last = std::min(to, span - 1);
        tap.weights.assign(static_cast<std::size_t>(last - tap.first + 1), 0.0f);
        float sum = 0.0f;
        for (int j = from; j <= to; ++j) {
            const float weight = Mitchell((static_cast<float>(j) + 0.5f - centre) / ratio);
            tap.weights[static_cast<std::size_t>(std::clamp(j, 0, span - 1) - tap.first)] += weight;
            sum += weight;
        }
        for (float& weight : tap.weights)
            weight /= sum;
        // A tap on the filter's edge weighs exactly 0: adding its products
        // changes no sum, so it is left out.
        while (tap.weights.size() > 1 && tap.weights.back() == 0.0f)
            tap.weights.pop_back();
        const auto zeros = std::find_if(tap.weights.begin(), tap.weights.end() - 1, [](float w) { return w != 0.0f; });
        tap.first += static_cast<int>(zeros - tap.weights.begin());
        tap.weights.erase(tap.weights.begin(), zeros);
    }
    return taps;
}

std::uint8_t Round(float value)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f) + 0.5f);
}

// Four floats worked on at once: each lane is rounded as the same operation
// on one float would be, so the results do not depend on the grouping.
using Lanes = float __attribute__((vector_size(16)));
using Words = std::int32_t __attribute__((vector_size(16)));
constexpr int kLaneCount = 4;
// Red, green, blue and weight: the planes a row is split into.
constexpr int kPlanes = 4;

// The rows of a picture as the sums down the columns read them: each split
// into planes of red, green and blue, and of alpha plus the floor, four
// pixels to a lane group, padded with zeros to whole groups. An output row
// reads a few source rows and the next one most of the same, so the last
// few converted rows are kept.
class PlanarRows
{
public:
    PlanarRows(const Bitmap& picture, std::size_t kept)
        : picture_(picture)
        , groups_((static_cast<std::size_t>(picture.width) + kLaneCount - 1) / kLaneCount)
        , kept_(kept)
        , planes_(kept * kPlanes * groups_, Lanes{})
        , rows_(kept, -1)
    {
    }

    std::size_t Groups() const { return groups_; }

    // Row y's planes, one after another, Groups() each.
    const Lanes* Row(int y)
    {
        const std::size_t slot = static_cast<std::size_t>(y) % kept_;
        Lanes* planes = &planes_[slot * kPlanes * groups_];
        if (rows_[slot] != y) {
            Split(&picture_.rgba[static_cast<std::size_t>(y) * picture_.width * kChannels], planes);
            rows_[slot] = y;
        }
        return planes;
    }

private:
    // Four pixels at a time, the bytes of each as one little-endian word,
    // red lowest; the last group padded with pixels of zeros.
    void Split(const std::uint8_t* in, Lanes* planes) const
    {
        constexpr std::size_t kGroupBytes = kLaneCount * kChannels;
        const std::size_t whole = static_cast<std::size_t>(picture_.width) / kLaneCount;
        Words words{};
        for (std::size_t g = 0; g < whole; ++g, in += kGroupBytes) {
            std::memcpy(&words, in, kGroupBytes);
            SplitGroup(words, planes + g);
        }
        if (whole < groups_) {
            words = Words{};
            std::memcpy(&words, in, static_cast<std::size_t>(picture_.width) % kLaneCount * kChannels);
            SplitGroup(words, planes + whole);
        }
    }

    void SplitGroup(const Words& words, Lanes* group) const
    {
        constexpr int kBits = 8;
        for (int c = 0; c < kAlpha; ++c)
            group[c * groups_] = __builtin_convertvector(words >> (c * kBits) & 0xff, Lanes);
        group[kAlpha * groups_] = __builtin_convertvector(words >> (kAlpha * kBits) & 0xff, Lanes) + kAlphaFloor;
    }

    const Bitmap& picture_;
    std::size_t groups_;
    std::size_t kept_;
    std::vector<Lanes> planes_;
    // The row each slot holds, -1 for none yet.
    std::vector<int> rows_;
};

// The picture filtered down to the size, a row at a time: the rows an output
// row takes are summed down the columns first, then across.
Bitmap Filter(const Bitmap& from, const LevelSize& size)
{
    assert(size.width <= from.width && size.height <= from.height);
    const std::vector<Taps> across = MakeTaps(from.width, size.width);
    const std::vector<Taps> down = MakeTaps(from.height, size.height);
    std::size_t tallest = 1;
    for (const Taps& rows : down)
        tallest = std::max(tallest, rows.weights.size());
    PlanarRows source(from, tallest);
    const std::size_t groups = source.Groups();
    Bitmap result;
    result.width = size.width;
    result.height = size.height;
    result.rgba.resize(static_cast<std::size_t>(size.width) * size.height * kChannels);
    // One row summed down, in planes: colours times weight, and the weight;
    // then the same sums a pixel to a lane group, for the sums across.
    std::vector<Lanes> planes(kPlanes * groups);
    std::vector<Lanes> column(static_cast<std::size_t>(from.width));
    std::uint8_t* out = result.rgba.data();
    for (const Taps& rows : down) {
        std::fill(planes.begin(), planes.end(), Lanes{});
        for (std::size_t r = 0; r < rows.weights.size(); ++r) {
            const float part = rows.weights[r];
            const Lanes* row = source.Row(rows.first + static_cast<int>(r));
            for (std::size_t g = 0; g < groups; ++g) {
                const Lanes weight = row[kAlpha * groups + g] * part;
                for (int c = 0; c < kAlpha; ++c)
                    planes[c * groups + g] += row[c * groups + g] * weight;
                planes[kAlpha * groups + g] += weight;
            }
        }
        for (std::size_t x = 0; x < column.size(); ++x) {
            const std::size_t group = x / kLaneCount;
            const int lane = static_cast<int>(x % kLaneCount);
            column[x] = Lanes{planes[group][lane], planes[groups + group][lane], planes[2 * groups + group][lane],
                              planes[kAlpha * groups + group][lane]};
        }
        for (const Taps& columns : across) {
            Lanes sum{};
            const Lanes* pixel = &column[static_cast<std::size_t>(columns.first)];
            for (const float weight : columns.weights)
                sum += *pixel++ * weight;
            const float weight = sum[kAlpha];
            for (int c = 0; c < kAlpha; ++c)
                out[c] = weight > 0.0f ? Round(sum[c] / weight) : 0;
            out[kAlpha] = Round(weight - kAlphaFloor);
            out += kChannels;
        }
    }
    return result;
}

} // namespace

std::vector<Bitmap> MakeMipLevels(const Bitmap& source, const std::vector<LevelSize>& sizes)
{
    // The averages at twice each size that is below the source's.
    std::vector<LevelSize> doubled;
    for (const LevelSize& size : sizes) {
        const LevelSize twice{std::min(2 * size.width, source.width), std::min(2 * size.height, source.height)};
        if (twice.width != source.width || twice.height != source.height)
            doubled.push_back(twice);
    }
    const std::vector<Bitmap> averages = AreaAverage(source, doubled);
    std::vector<Bitmap> levels;
    levels.reserve(sizes.size());
    std::size_t next = 0;
    for (const LevelSize& size : sizes) {
        const bool fromSource = std::min(2 * size.width, source.width) == source.width
                                && std::min(2 * size.height, source.height) == source.height;
        levels.push_back(Filter(fromSource ? source : averages[next++], size));
    }
    return levels;
}

} // namespace Renderer
