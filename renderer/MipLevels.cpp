#include "renderer/MipLevels.h"

#include "renderer/AreaAverage.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>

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
    }
    return taps;
}

std::uint8_t Round(float value)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f) + 0.5f);
}

// The picture filtered down to the size, a row at a time: the rows an output
// row takes are summed down the columns first, then across.
Bitmap Filter(const Bitmap& from, const LevelSize& size)
{
    assert(size.width <= from.width && size.height <= from.height);
    const std::vector<Taps> across = MakeTaps(from.width, size.width);
    const std::vector<Taps> down = MakeTaps(from.height, size.height);
    Bitmap result;
    result.width = size.width;
    result.height = size.height;
    result.rgba.resize(static_cast<std::size_t>(size.width) * size.height * kChannels);
    // One row summed down: colours times weight, and the weight.
    std::vector<float> column(static_cast<std::size_t>(from.width) * kChannels);
    const std::size_t stride = static_cast<std::size_t>(from.width) * kChannels;
    std::uint8_t* out = result.rgba.data();
    for (const Taps& rows : down) {
        std::fill(column.begin(), column.end(), 0.0f);
        for (std::size_t r = 0; r < rows.weights.size(); ++r) {
            const float part = rows.weights[r];
            const std::uint8_t* in = &from.rgba[(static_cast<std::size_t>(rows.first) + r) * stride];
            for (std::size_t i = 0; i < stride; i += kChannels) {
                const float weight = (static_cast<float>(in[i + kAlpha]) + kAlphaFloor) * part;
                for (int c = 0; c < kAlpha; ++c)
                    column[i + c] += static_cast<float>(in[i + c]) * weight;
                column[i + kAlpha] += weight;
            }
        }
        for (const Taps& columns : across) {
            std::array<float, kChannels> sum{};
            for (std::size_t x = 0; x < columns.weights.size(); ++x) {
                const float* pixel = &column[(static_cast<std::size_t>(columns.first) + x) * kChannels];
                for (int c = 0; c < kChannels; ++c)
                    sum[c] += pixel[c] * columns.weights[x];
            }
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
