#pragma once

#include <string>
#include <string_view>

// The tracks' medal times, from their checked-in source (one line per track,
// "level<n> <gold> <silver> <bronze>" in milliseconds): the resource
// generator writes the medal-time file from it, and the game is built with it
// to fall back on when that file cannot be read.

// The medal-time file's content: per track in order, its name, gold, silver
// and bronze on lines of their own, each ending in CR LF but the last. Throws
// std::runtime_error naming sourceName and the line when the source does not
// hold the ten tracks in order with whole positive times, gold <= silver <=
// bronze.
std::string MedalTimesFile(std::string_view source, const std::string& sourceName);

// The source the game was built with. The build refuses one that
// MedalTimesFile refuses: the resource generator reads the same file.
extern const std::string_view kBuiltMedalTimeSource;
