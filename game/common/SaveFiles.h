#pragma once

#include "core/RegularFile.h"

#include <optional>
#include <string>
#include <vector>

// The game's save files: the best-time file (per track "levelN", a
// not-cleared flag and the best time in ms, "-1" for none) and the medal-time
// file (per track "levelN", gold, silver, bronze), text records with CR LF
// line ends and none after the last line. The race level, the menu and the
// end-game screen read them through this module, so the format lives once.

// Relative to the executable's folder.
inline constexpr const char* kBestTimeFile = "\\Saves\\user.txt";
inline constexpr const char* kMedalTimeFile = "\\Saves\\level.txt";

inline constexpr int kTrackCount = 10;
// The best time of a track that has none yet.
inline constexpr int kNoBestTime = -1;

// Whether a best time is one: whole milliseconds above 0, as every run takes.
// Every other value stands for none, as kNoBestTime does, and any run beats
// it: a stored 0 would be a best no run could beat.
constexpr bool IsBestTime(int milliseconds)
{
    return milliseconds > 0;
}

// Lines split at "\n", one trailing "\r" dropped from each; a final line end
// adds no empty line.
std::vector<std::string> SplitLines(const std::string& bytes);
// Joined with "\r\n", none after the last.
std::string JoinLines(const std::vector<std::string>& lines);

// The whole file (an engine path) as lines. Nothing when it cannot be read;
// error (when given) then tells a missing file from one that is there, which
// is named on stderr with the reason, once.
std::optional<std::vector<std::string>> ReadTextLines(const std::string& path, Core::FileError* error = nullptr);
// Through a temporary file renamed over the old one, after creating the
// missing folders of the path. A failure leaves the old file and answers
// false; one line on stderr names the file and the system's reason, once per
// file and reason.
bool WriteSaveFile(const std::string& path, const std::string& bytes);
bool WriteTextLines(const std::string& path, const std::vector<std::string>& lines);

// Optional white space and sign, then the leading digits, saturating at the
// int range; empty when there is no digit.
std::optional<int> ParseLeadingInt(const std::string& line);

// The best time on a line; kNoBestTime unless it holds one (not for "0",
// "-5", "abc" or an empty line).
int ParseBestTime(const std::string& line);

// "level1", "1", "-1" ... "level10", "1", "-1".
std::vector<std::string> DefaultBestTimeLines();
// Why lines are not a best-time file as the game writes it (the ten records in
// track order, each flag "0" or "1", each best a time or "-1", nothing but
// empty lines after them); empty when they are one.
std::string BestTimeFileDamage(const std::vector<std::string>& lines);
// Why lines are not a medal-time file as the game is built with (the ten
// records in track order, each three times in whole milliseconds, gold the
// fastest and bronze the slowest, nothing but empty lines after them); empty
// when they are one.
std::string MedalTimeFileDamage(const std::vector<std::string>& lines);
// The best-time file's lines, as ReadTextLines gives them; nothing as well
// for a file that is not one the game writes, which is named once on stderr
// with what is wrong. Written over, such a file would lose the bests and
// ghosts it still holds.
std::optional<std::vector<std::string>> ReadBestTimeFile(const std::string& path, Core::FileError* error = nullptr);
// The best-time file's lines, after creating a missing file with the
// defaults. No lines when it cannot be read: a file that is there but
// unreadable or damaged is left as it is, never taken for a missing one.
std::vector<std::string> ReadBestTimeLines(const std::string& path);

struct MedalTimes
{
    int gold = 0;
    int silver = 0;
    int bronze = 0;
};

// Lookups in a file's lines: the record starts at the first line equal to the
// level's name. A medal time that is missing or not a number is 0; a best
// time that is missing or not a valid time is kNoBestTime.
MedalTimes FindMedalTimes(const std::vector<std::string>& lines, const std::string& level);
int FindBestTime(const std::vector<std::string>& lines, const std::string& level);
// The ten records in track order: the level's with its new best (flag "1"
// when best is above bronze, else "0"), every other track's flag and best
// lines as found ("1" and "-1" when absent or when a track's name stands
// there). Other lines are dropped.
std::vector<std::string> RewriteBestTime(const std::vector<std::string>& lines, const std::string& level, int best,
                                         int bronze);

// The medal-time file's lines (an engine path). The medal times are the
// game's own: those it was built with stand in for a file that cannot be
// read, which is named once on stderr with the reason when it is there and
// written afresh when it is missing, and for one that is not as the game
// writes it, named once with what is wrong and left as it is.
std::vector<std::string> ReadMedalTimeLines(const std::string& path);

// The race level's operations on the files of relativePath under the
// executable's folder. The medal times come from ReadMedalTimeLines; a
// missing best-time file is created with the defaults.
MedalTimes LoadMedalTimes(const std::string& level, const std::string& relativePath);
int LoadBestTime(const std::string& level, const std::string& relativePath);
// The best stored for the level now: kNoBestTime when the file is missing or
// holds none, nothing when it cannot be read or is damaged (no best is known,
// and none can be stored).
std::optional<int> ReadStoredBestTime(const std::string& level, const std::string& relativePath);
// False, with the line on stderr, when the file could not be written, or
// could not be read or is damaged: its records are not known, and it is left
// as it is.
bool SaveBestTime(const std::string& level, const std::string& relativePath, int best, int bronze);
