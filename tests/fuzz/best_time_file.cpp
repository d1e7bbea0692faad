// Reads arbitrary bytes as the best-time and medal-time files, then rewrites
// one track's record: the rewrite must always hold the ten records in track
// order, the new best as given, and read back, after its CR LF round trip,
// with the times its lines hold.
#include "game/common/SaveFiles.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5)
        return 0;
    // The first byte picks the track, the next four the new best.
    const std::string level = "level" + std::to_string(data[0] % 12);
    std::int32_t best = 0;
    for (int i = 1; i <= 4; ++i)
        best = static_cast<std::int32_t>(static_cast<std::uint32_t>(best) << 8 | data[i]);
    const std::vector<std::string> lines = SplitLines(std::string(reinterpret_cast<const char*>(data) + 5, size - 5));
    FindMedalTimes(lines, level);
    FindBestTime(lines, level);

    const std::vector<std::string> rewritten = RewriteBestTime(lines, level, best, 90000);
    if (rewritten.size() != 3 * kTrackCount)
        __builtin_trap();
    const std::vector<std::string> reread = SplitLines(JoinLines(rewritten));
    for (int track = 1; track <= kTrackCount; ++track) {
        const std::string name = "level" + std::to_string(track);
        const std::size_t record = 3 * static_cast<std::size_t>(track - 1);
        if (rewritten[record] != name)
            __builtin_trap();
        // The level's record holds the new best as written; read back, every
        // record's time goes through the one check of what is a best time.
        if (name == level && rewritten[record + 2] != std::to_string(best))
            __builtin_trap();
        if (FindBestTime(reread, name) != ParseBestTime(rewritten[record + 2]))
            __builtin_trap();
    }
    return 0;
}
