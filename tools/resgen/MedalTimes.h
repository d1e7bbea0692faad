#pragma once

#include <string>
#include <string_view>

// The medal-time file the races read, from its checked-in source: one line
// per track, "level<n> <gold> <silver> <bronze>" in milliseconds.
namespace Resgen {

inline constexpr int kTrackCount = 10;

// The file's content: per track in order, its name, gold, silver and bronze
// on lines of their own, each ending in CR LF but the last. Throws
// std::runtime_error naming sourceName and the line when the source does not
// hold the ten tracks in order with whole positive times, gold <= silver <=
// bronze.
std::string MedalTimesFile(std::string_view source, const std::string& sourceName);

} // namespace Resgen
