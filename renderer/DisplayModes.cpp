/*
 * Lists the primary display's modes once, when constructed, and folds them into a sorted table of
 * bits per pixel, resolution and refresh rate. The list getters copy one level's keys out of that
 * table. GetBestMode walks the table's three levels in turn, taking at each the first key at least
 * as large as requested, or else the largest.
 */
#include "renderer/DisplayModes.h"

#include "renderer/Diagnostics.h"
#include "renderer/DisplayModeSource.h"

#include <cstdio>

namespace Renderer {

namespace {

// The first key at least key, else the last; end only when empty.
template <typename Container, typename Key>
typename Container::const_iterator FirstAtLeastOrLast(const Container& container, const Key& key)
{
    // Keys {16, 32} and key 24 give 32; key 64 finds no key at least that large, so the step back
    // gives 32.
    auto found = container.lower_bound(key);
    if (found == container.end() && !container.empty())
        --found;
    return found;
}

template <typename Map>
std::vector<typename Map::key_type> KeysOf(const Map& map)
{
    std::vector<typename Map::key_type> keys;
    for (const auto& entry : map)
        keys.push_back(entry.first);
    return keys;
}

} // namespace

DisplayModes::DisplayModes()
    : modes_(GetDisplayModeSource().ListModes())
{
    // The set and maps drop duplicate modes here, while modes_ keeps them.
    for (const DisplayMode& mode : modes_)
        table_[mode.bitsPerPixel][{mode.width, mode.height}].insert(mode.refreshRate);
    // Comes after the table is filled, since WriteFile prints table_.
    if (WriteDiagnosticFiles)
        WriteFile();
}

DisplayMode DisplayModes::GetCurrentDisplayMode()
{
    // Falls back to a default-constructed mode when the source gives none.
    return GetDisplayModeSource().GetDesktopMode().value_or(DisplayMode{});
}

std::vector<std::int32_t> DisplayModes::GetColorDepths() const
{
    return KeysOf(table_);
}

std::vector<DisplayModes::Resolution> DisplayModes::GetResolutions(std::int32_t bitsPerPixel) const
{
    const auto depth = table_.find(bitsPerPixel);
    return depth == table_.end() ? std::vector<Resolution>{} : KeysOf(depth->second);
}

std::vector<std::int32_t> DisplayModes::GetRefreshRates(std::int32_t bitsPerPixel,
                                                        const Resolution& resolution) const
{
    const auto depth = table_.find(bitsPerPixel);
    if (depth == table_.end())
        return {};
    const auto rates = depth->second.find(resolution);
    if (rates == depth->second.end())
        return {};
    return {rates->second.begin(), rates->second.end()};
}

DisplayMode DisplayModes::GetBestMode(const DisplayMode& request) const
{
    // Request 24 bits at 1024 x 768 and 75 Hz against a table holding 32 bits with 1024 x 768 at
    // {60, 85} gives 32 bits, 1024 x 768, 85 Hz.
    const auto depth = FirstAtLeastOrLast(table_, request.bitsPerPixel);
    if (depth == table_.end())
        return {};
    const auto& resolutions = depth->second;
    // Pairs compare width first, so 1280 x 600 counts as larger than 1024 x 768.
    const auto resolution = FirstAtLeastOrLast(resolutions, Resolution{request.width, request.height});
    if (resolution == resolutions.end())
        return {};
    const auto& rates = resolution->second;
    const auto rate = FirstAtLeastOrLast(rates, request.refreshRate);
    if (rate == rates.end())
        return {};
    return {resolution->first.first, resolution->first.second, depth->first, *rate};
}

void DisplayModes::WriteFile() const
{
    std::FILE* file = OpenDiagnosticFile("\\DisplayModes.txt");
    if (!file)
        return;
    std::fputs("Color Bits    Resolution    Refresh Rates\n", file);
    std::fputs("==========    ==========    =============\n", file);
    for (const auto& [bits, resolutions] : table_) {
        std::fprintf(file, "%d\n", bits);
        for (const auto& [resolution, rates] : resolutions) {
            // Widths are right-aligned in 17 columns and heights in 4, so each " X " lines up
            // under the header.
            std::fprintf(file, "%17d", resolution.first);
            std::fputs(" X ", file);
            std::fprintf(file, "%4d", resolution.second);
            std::fputs("    ", file);
            for (std::int32_t rate : rates)
                std::fprintf(file, "%d ", rate);
            std::fputs("\n", file);
        }
    }
    std::fclose(file);
}

} // namespace Renderer
