// Reads arbitrary bytes as the best-time and medal-time files, then rewrites
// one track's record. Each record of the rewrite is checked against the
// input as read here, apart from the game's reader: the level's record holds
// the new best and its flag, every other track's record the two lines after
// the first line naming it (the defaults where they are missing or name a
// track). The rewrite reads back, after its CR LF round trip, with the times
// its lines hold, and a rewrite of a file the game wrote is one the game
// writes.
#include "game/common/SaveFiles.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The input's lines: split at "\n", one "\r" before it dropped, nothing
// after a final line end.
std::vector<std::string> InputLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::string line;
    for (const char c : bytes) {
        if (c != '\n') {
            line += c;
            continue;
        }
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        line.clear();
    }
    if (!line.empty()) {
        if (line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string Track(int track)
{
    return "level" + std::to_string(track);
}

bool NamesATrack(const std::string& line)
{
    for (int track = 1; track <= kTrackCount; ++track) {
        if (line == Track(track))
            return true;
    }
    return false;
}

// The record a rewrite keeps for a track other than the rewritten one.
std::vector<std::string> KeptRecord(const std::vector<std::string>& input, const std::string& name)
{
    std::vector<std::string> record = {name, "1", "-1"};
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (input[i] != name)
            continue;
        for (std::size_t field = 1; field <= 2; ++field) {
            if (i + field < input.size() && !NamesATrack(input[i + field]))
                record[field] = input[i + field];
        }
        break;
    }
    return record;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5)
        return 0;
    // The first byte picks the track (level0 and level11 are none), the next
    // four the new best.
    const std::string level = Track(data[0] % 12);
    std::int32_t best = 0;
    for (int i = 1; i <= 4; ++i)
        best = static_cast<std::int32_t>(static_cast<std::uint32_t>(best) << 8 | data[i]);
    const std::string bytes(reinterpret_cast<const char*>(data) + 5, size - 5);
    const std::vector<std::string> input = InputLines(bytes);
    const std::vector<std::string> lines = SplitLines(bytes);
    if (lines != input)
        __builtin_trap();
    FindMedalTimes(lines, level);
    FindBestTime(lines, level);
    constexpr int kBronze = 90000;

    const std::vector<std::string> rewritten = RewriteBestTime(lines, level, best, kBronze);
    if (rewritten.size() != 3 * kTrackCount)
        __builtin_trap();
    const std::vector<std::string> reread = SplitLines(JoinLines(rewritten));
    for (int track = 1; track <= kTrackCount; ++track) {
        const std::string name = Track(track);
        const std::size_t first = 3 * static_cast<std::size_t>(track - 1);
        const std::vector<std::string> record(rewritten.begin() + static_cast<std::ptrdiff_t>(first),
                                              rewritten.begin() + static_cast<std::ptrdiff_t>(first + 3));
        const std::vector<std::string> expected = name == level
                                                      ? std::vector<std::string>{name, best > kBronze ? "1" : "0",
                                                                                 std::to_string(best)}
                                                      : KeptRecord(input, name);
        if (record != expected)
            __builtin_trap();
        if (FindBestTime(reread, name) != ParseBestTime(record[2]))
            __builtin_trap();
    }
    // A file the game wrote, rewritten with a time, is one the game writes.
    if (BestTimeFileDamage(lines).empty() && IsBestTime(best) && !BestTimeFileDamage(rewritten).empty())
        __builtin_trap();
    // A medal-time file the game reads gives every track its times, from the
    // fastest.
    if (MedalTimeFileDamage(lines).empty()) {
        for (int track = 1; track <= kTrackCount; ++track) {
            const MedalTimes times = FindMedalTimes(lines, Track(track));
            if (times.gold <= 0 || times.gold > times.silver || times.silver > times.bronze)
                __builtin_trap();
        }
    }
    return 0;
}
