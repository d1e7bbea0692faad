/*
 * Turns the checked-in medal-time source into the medal-time file's text and checks it line by
 * line as it goes. The source is split on LF into lines, and each line is split into words on
 * spaces, tabs and CR. Each of the ten tracks must bring its name and three millisecond times that
 * parse as positive 32-bit integers, in gold, silver, bronze order. The first problem found
 * throws, so output is returned only for a fully valid source.
 */
#include "game/data/generated/MedalTimeSource.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

// The tracks the source holds, in order.
constexpr int kTrackCount = 10;

// Never yields an empty word; a line of blanks gives none.
std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (true) {
        at = line.find_first_not_of(" \t\r", at);
        if (at == std::string_view::npos)
            return words;
        const std::size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end;
    }
}

// Digits only, above zero, within a 32-bit integer; 0 otherwise.
std::int32_t Milliseconds(std::string_view word)
{
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars accepts a leading minus for a signed type, so the minus is turned away by hand;
    // trailing text as in "12a", a zero, and out-of-range values such as 2147483648 all give 0.
    if (error != std::errc() || end != word.data() + word.size() || word.front() == '-' || value <= 0)
        return 0;
    return value;
}

} // namespace

std::string MedalTimesFile(std::string_view source, const std::string& sourceName)
{
    std::vector<std::string_view> lines;
    // A final LF adds no empty line, so "a\nb\n" gives two lines while "a\n\nb" gives three.
    for (std::size_t start = 0; start < source.size();) {
        const std::size_t end = std::min(source.find('\n', start), source.size());
        lines.push_back(source.substr(start, end - start));
        start = end + 1;
    }

    std::string file;
    // Runs to whichever count is larger: 11 lines fail at track 11, and 9 lines fail at track 10.
    for (int track = 1; track <= std::max(kTrackCount, static_cast<int>(lines.size())); ++track) {
        const std::string where = sourceName + " line " + std::to_string(track) + ": ";
        const std::string name = "level" + std::to_string(track);
        if (track > kTrackCount)
            throw std::runtime_error(where + "only " + std::to_string(kTrackCount) + " tracks are expected");
        if (track > static_cast<int>(lines.size()))
            throw std::runtime_error(where + "missing; expected " + name);
        const std::vector<std::string_view> words = Words(lines[static_cast<std::size_t>(track - 1)]);
        if (words.size() != 4 || words[0] != name)
            throw std::runtime_error(where + "expected \"" + name + " <gold> <silver> <bronze>\"");
        std::array<std::int32_t, 3> times{};
        for (std::size_t i = 0; i < times.size(); ++i) {
            times[i] = Milliseconds(words[i + 1]);
            if (times[i] == 0)
                throw std::runtime_error(where + "\"" + std::string(words[i + 1]) +
                                         "\" is not a whole positive number of milliseconds");
        }
        if (times[0] > times[1] || times[1] > times[2])
            throw std::runtime_error(where + "expected gold <= silver <= bronze");
        file += name;
        for (const std::int32_t time : times)
            file += "\r\n" + std::to_string(time);
        if (track < kTrackCount)
            file += "\r\n";
    }
    return file;
}
