#include "renderer/VisibleRegions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace Renderer {

namespace {

// Side, in level-0 texels, of the cells the regions are made of: fine enough
// to follow a border a few texels wide, coarse enough to be found fast.
constexpr int kCell = 8;
// At most this many rectangles: each costs a draw of its own.
constexpr std::size_t kMaxRects = 12;
// Regions over more than this share of the cells save too little.
constexpr double kMaxShownShare = 0.5;

int FloorDivide(long long numerator, long long denominator)
{
    long long quotient = numerator / denominator;
    if (numerator % denominator != 0 && numerator < 0)
        --quotient;
    return static_cast<int>(quotient);
}

// The texels of a level (levelSize along an axis) that a sample anywhere
// between level-0 texels begin and end (of size) may read: a bilinear sample
// at u reads floor(u - 1/2) and the one after; one more each side covers
// rounding in the sampler.
struct TexelSpan
{
    int first;
    int last;
};

TexelSpan TexelsRead(int begin, int end, int size, int levelSize)
{
    const long long twice = 2LL * size;
    return {FloorDivide(2LL * begin * levelSize - size, twice) - 1,
            FloorDivide(2LL * end * levelSize - size, twice) + 2};
}

// For every texel row of a level, which cells' columns hold a texel of
// alpha above 0 among those they read: a small table instead of a count per
// texel.
class ShownColumns
{
public:
    ShownColumns(const Bitmap& level, int topWidth, int columns)
        : columns_(columns)
        , height_(level.height)
        , shown_(static_cast<std::size_t>(level.height) * columns, 0)
    {
        std::vector<TexelSpan> spans;
        for (int x = 0; x < columns; ++x) {
            const TexelSpan span = TexelsRead(x * kCell, std::min((x + 1) * kCell, topWidth), topWidth, level.width);
            spans.push_back({std::max(span.first, 0), std::min(span.last, level.width - 1)});
        }
        std::vector<std::uint32_t> before(static_cast<std::size_t>(level.width) + 1, 0);
        for (int y = 0; y < level.height; ++y) {
            const std::uint8_t* row = level.rgba.data() + static_cast<std::size_t>(y) * level.width * 4;
            for (int x = 0; x < level.width; ++x)
                before[x + 1] = before[x] + (row[static_cast<std::size_t>(x) * kChannels + kAlpha] != 0 ? 1 : 0);
            for (int x = 0; x < columns; ++x) {
                const TexelSpan& span = spans[static_cast<std::size_t>(x)];
                shown_[static_cast<std::size_t>(y) * columns + x] =
                    span.first <= span.last && before[span.last + 1] != before[span.first] ? 1 : 0;
            }
        }
    }

    // Whether column's texels in rows [first, last], clamped, show.
    bool Any(int column, TexelSpan rows) const
    {
        for (int y = std::max(rows.first, 0); y <= std::min(rows.last, height_ - 1); ++y) {
            if (shown_[static_cast<std::size_t>(y) * columns_ + column])
                return true;
        }
        return false;
    }

private:
    int columns_;
    int height_;
    std::vector<char> shown_;
};

// Runs of shown cells in a row: [first, end).
struct Run
{
    int first;
    int end;
    bool operator==(const Run&) const = default;
};

// The shown cells as rectangles: rows of the same runs taken together.
// Nothing when they would be too many.
std::optional<std::vector<TextureRect>> Rectangles(const std::vector<char>& shown, int columns, int rows, int width,
                                                   int height)
{
    std::vector<TextureRect> rects;
    std::vector<Run> group;
    std::vector<Run> runs;
    int groupStart = 0;
    const auto close = [&](int groupEnd) {
        // Rows top to bottom, texture coordinate t bottom to top.
        const float t0 = 1.0f - static_cast<float>(std::min(groupEnd * kCell, height)) / static_cast<float>(height);
        const float t1 = 1.0f - static_cast<float>(groupStart * kCell) / static_cast<float>(height);
        for (const Run& run : group) {
            rects.push_back({static_cast<float>(run.first * kCell) / static_cast<float>(width), t0,
                             static_cast<float>(std::min(run.end * kCell, width)) / static_cast<float>(width), t1});
        }
    };
    for (int y = 0; y <= rows; ++y) {
        runs.clear();
        for (int x = 0; y < rows && x < columns; ++x) {
            if (!shown[static_cast<std::size_t>(y) * columns + x])
                continue;
            if (!runs.empty() && runs.back().end == x)
                runs.back().end = x + 1;
            else
                runs.push_back({x, x + 1});
        }
        if (y < rows && runs == group)
            continue;
        close(y);
        if (rects.size() > kMaxRects)
            return std::nullopt;
        group.swap(runs);
        groupStart = y;
    }
    return rects;
}

} // namespace

VisibleRegions VisibleRegions::Find(std::span<const Bitmap* const> levels)
{
    VisibleRegions regions;
    if (levels.empty() || levels.front()->width <= 0 || levels.front()->height <= 0)
        return regions;
    const Bitmap& top = *levels.front();
    std::size_t transparent = 0;
    for (std::size_t i = kAlpha; i < top.rgba.size(); i += kChannels)
        transparent += top.rgba[i] == 0 ? 1 : 0;
    if (transparent * 2 < top.rgba.size() / 4)
        return regions;

    const int columns = (top.width + kCell - 1) / kCell;
    const int rows = (top.height + kCell - 1) / kCell;
    std::vector<char> shown(static_cast<std::size_t>(columns) * rows, 0);
    std::size_t shownCount = 0;
    for (const Bitmap* level : levels) {
        const ShownColumns texels(*level, top.width, columns);
        for (int y = 0; y < rows; ++y) {
            const TexelSpan down =
                TexelsRead(y * kCell, std::min((y + 1) * kCell, top.height), top.height, level->height);
            for (int x = 0; x < columns; ++x) {
                char& cell = shown[static_cast<std::size_t>(y) * columns + x];
                if (cell)
                    continue;
                cell = texels.Any(x, down) ? 1 : 0;
                shownCount += static_cast<std::size_t>(cell);
            }
        }
        if (static_cast<double>(shownCount) > kMaxShownShare * static_cast<double>(shown.size()))
            break;
        regions.cellsByHighestLevel_.emplace_back(shown.begin(), shown.end());
        // The rectangles of the levels up to this one, as long as they are
        // few.
        if (regions.byHighestLevel_.size() + 1 < regions.cellsByHighestLevel_.size())
            continue;
        if (std::optional<std::vector<TextureRect>> rects = Rectangles(shown, columns, rows, top.width, top.height))
            regions.byHighestLevel_.push_back(std::move(*rects));
    }
    if (!regions.cellsByHighestLevel_.empty()) {
        regions.width_ = top.width;
        regions.height_ = top.height;
        regions.columns_ = columns;
        regions.rows_ = rows;
    }
    return regions;
}

const std::vector<TextureRect>* VisibleRegions::ForLevelsUpTo(std::size_t highest) const
{
    return highest < byHighestLevel_.size() ? &byHighestLevel_[highest] : nullptr;
}

bool VisibleRegions::MayShow(std::size_t highest, const TextureRect& rect) const
{
    if (highest >= cellsByHighestLevel_.size() || std::isnan(rect.s0) || std::isnan(rect.s1) ||
        std::isnan(rect.t0) || std::isnan(rect.t1))
        return true;
    // Coordinates beyond the picture sample its edge.
    const auto cell = [](float coordinate, int size, int count) {
        const float texel = std::clamp(coordinate, 0.0f, 1.0f) * static_cast<float>(size);
        return std::clamp(static_cast<int>(std::floor(texel / static_cast<float>(kCell))), 0, count - 1);
    };
    // Rows top to bottom, texture coordinate t bottom to top.
    const int firstColumn = cell(std::min(rect.s0, rect.s1), width_, columns_);
    const int lastColumn = cell(std::max(rect.s0, rect.s1), width_, columns_);
    const int firstRow = cell(1.0f - std::max(rect.t0, rect.t1), height_, rows_);
    const int lastRow = cell(1.0f - std::min(rect.t0, rect.t1), height_, rows_);
    const std::vector<bool>& cells = cellsByHighestLevel_[highest];
    for (int y = firstRow; y <= lastRow; ++y) {
        for (int x = firstColumn; x <= lastColumn; ++x) {
            if (cells[static_cast<std::size_t>(y) * columns_ + x])
                return true;
        }
    }
    return false;
}

} // namespace Renderer
