#pragma once

#include "renderer/DisplayMode.h"

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace Renderer {

// The modes of the primary display, as listed and as a table bits per pixel
// -> resolution -> refresh rates, each level ascending.
class DisplayModes
{
public:
    // Width, then height.
    using Resolution = std::pair<std::int32_t, std::int32_t>;
    using Table = std::map<std::int32_t, std::map<Resolution, std::set<std::int32_t>>>;

    // Lists the modes of the process's display-mode source and, when
    // diagnostics are on, writes them to "DisplayModes.txt" beside the
    // executable.
    DisplayModes();

    // The desktop's mode; all zero when it cannot be read.
    static DisplayMode GetCurrentDisplayMode();

    // In the source's order, duplicates kept.
    const std::vector<DisplayMode>& GetModes() const { return modes_; }
    const Table& GetTable() const { return table_; }
    std::vector<std::int32_t> GetColorDepths() const;
    std::vector<Resolution> GetResolutions(std::int32_t bitsPerPixel) const;
    std::vector<std::int32_t> GetRefreshRates(std::int32_t bitsPerPixel, const Resolution& resolution) const;

    // Level by level, the first colour depth, then resolution (width first),
    // then refresh rate at least as large as requested, else the largest.
    // All zero when the table (or a level of it) is empty.
    DisplayMode GetBestMode(const DisplayMode& request) const;

private:
    void WriteFile() const;

    std::vector<DisplayMode> modes_;
    Table table_;
};

} // namespace Renderer
