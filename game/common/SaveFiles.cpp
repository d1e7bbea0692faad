#include "game/common/SaveFiles.h"

#include "core/DiskFile.h"
#include "core/NativePath.h"
#include "core/ReportOnce.h"
#include "core/String.h"
#include "framework/Game.h"
#include "game/data/generated/MedalTimeSource.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace {

// Far above the ten records; a larger file is not one the game wrote.
constexpr std::size_t kMaxSaveFileBytes = 1 << 20;

std::string TrackName(int track)
{
    return "level" + Core::IntToString(track);
}

// The index of the line after the first line equal to level, or the line
// count when there is none.
std::size_t RecordBody(const std::vector<std::string>& lines, const std::string& level)
{
    const auto found = std::find(lines.begin(), lines.end(), level);
    return found == lines.end() ? lines.size() : static_cast<std::size_t>(found - lines.begin()) + 1;
}

const std::string* LineAt(const std::vector<std::string>& lines, std::size_t index)
{
    return index < lines.size() ? &lines[index] : nullptr;
}

bool IsTrackName(const std::string& line)
{
    for (int track = 1; track <= kTrackCount; ++track) {
        if (line == TrackName(track))
            return true;
    }
    return false;
}

// Whether a line holds a time as the game writes one: whole milliseconds
// above 0, without sign, space or leading zero.
bool IsWrittenTime(const std::string& line)
{
    const std::optional<int> time = ParseLeadingInt(line);
    return time && *time > 0 && Core::IntToString(*time) == line;
}

// Whether a line holds a best as the game writes one: "-1" or a time.
bool IsStoredBest(const std::string& line)
{
    return line == Core::IntToString(kNoBestTime) || IsWrittenTime(line);
}

// Why lines are not the ten records of recordLines lines each, in track order,
// with nothing but empty lines after them; recordDamage tells what is wrong
// with a record's lines after its name (empty when nothing is). Empty when
// they are such records.
template <typename RecordDamage>
std::string RecordFileDamage(const std::vector<std::string>& lines, std::size_t recordLines,
                             RecordDamage recordDamage)
{
    // Empty lines after the records are a final line end, or the empty
    // records an earlier build added after one.
    std::size_t end = lines.size();
    while (end > 0 && lines[end - 1].empty())
        --end;
    if (end == 0)
        return "it holds no records";
    const std::size_t recordsEnd = recordLines * kTrackCount;
    for (std::size_t first = 0; first < recordsEnd; first += recordLines) {
        const std::string name = TrackName(static_cast<int>(first / recordLines) + 1);
        if (first >= end)
            return "it ends before the record of " + name;
        if (lines[first] != name)
            return "line " + std::to_string(first + 1) + " is not \"" + name + "\"";
        if (first + recordLines > end)
            return "it ends inside the record of " + name;
        const std::string damage = recordDamage(name, lines.begin() + static_cast<std::ptrdiff_t>(first) + 1);
        if (!damage.empty())
            return damage;
    }
    if (end > recordsEnd)
        return "line " + std::to_string(recordsEnd + 1) + " follows the ten records";
    return {};
}

// The lines of a save file whose records RecordFileDamage checks; nothing as
// well for a file that is not one the game writes, which is named once on
// stderr with what is wrong, and error (when given) then says so.
std::optional<std::vector<std::string>> ReadRecordFile(const std::string& path, Core::FileError* error,
                                                       std::string (*damageOf)(const std::vector<std::string>&))
{
    std::optional<std::vector<std::string>> lines = ReadTextLines(path, error);
    if (!lines)
        return lines;
    const std::string damage = damageOf(*lines);
    if (damage.empty())
        return lines;
    Core::FileError damaged{false, Core::NativePath(path) + " is damaged: " + damage};
    Core::ReportOnce("Save file left as it is, unread: " + damaged.message + ".");
    if (error)
        *error = std::move(damaged);
    return std::nullopt;
}

// The medal-time file as the game was built with it, and its lines.
const std::string& BuiltMedalTimeFile()
{
    static const std::string file = MedalTimesFile(kBuiltMedalTimeSource, "medal_times.txt");
    return file;
}

const std::vector<std::string>& BuiltMedalTimeLines()
{
    static const std::vector<std::string> lines = SplitLines(BuiltMedalTimeFile());
    return lines;
}

// A kept line, unless it is missing or a track's name, which would make the
// rewritten file's records be found at the wrong line.
std::string KeptLine(const std::vector<std::string>& lines, std::size_t index, const std::string& fallback)
{
    const std::string* line = LineAt(lines, index);
    return line && !IsTrackName(*line) ? *line : fallback;
}

} // namespace

std::vector<std::string> SplitLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        const std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
        if (end == std::string::npos)
            end = bytes.size();
        if (end > start && bytes[end - 1] == '\r')
            --end;
        lines.emplace_back(bytes, start, end - start);
        start = next;
    }
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            bytes += "\r\n";
        bytes += lines[i];
    }
    return bytes;
}

std::optional<std::vector<std::string>> ReadTextLines(const std::string& path, Core::FileError* error)
{
    std::string bytes;
    Core::FileError failure;
    if (Core::ReadRegularFile(Core::NativePath(path), bytes, kMaxSaveFileBytes, &failure))
        return SplitLines(bytes);
    // Said once: every race start, finish and screen reads the file again.
    if (!failure.missing)
        Core::ReportOnce("Save file left as it is, unread: " + failure.message + ".");
    if (error)
        *error = std::move(failure);
    return std::nullopt;
}

bool WriteSaveFile(const std::string& path, const std::string& bytes)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(Core::NativePath(path)).parent_path(), error);
    Core::DiskFile file(path, Core::DiskFile::kModeWrite);
    file.Write(bytes.data(), static_cast<int>(bytes.size()));
    if (file.Close())
        return true;
    // Said once: the same failure would be said at every race start.
    Core::ReportOnce("Could not save \"" + Core::NativePath(path) + "\": " + file.GetWriteError() + ".");
    return false;
}

bool WriteTextLines(const std::string& path, const std::vector<std::string>& lines)
{
    return WriteSaveFile(path, JoinLines(lines));
}

std::optional<int> ParseLeadingInt(const std::string& line)
{
    // The white space Core::String::ToInt skips.
    std::size_t digits = line.find_first_not_of(" \t\n\v\f\r");
    if (digits != std::string::npos && (line[digits] == '+' || line[digits] == '-'))
        ++digits;
    if (digits >= line.size() || line[digits] < '0' || line[digits] > '9')
        return std::nullopt;
    return Core::String(line).ToInt();
}

int ParseBestTime(const std::string& line)
{
    const std::optional<int> time = ParseLeadingInt(line);
    return time && IsBestTime(*time) ? *time : kNoBestTime;
}

std::vector<std::string> DefaultBestTimeLines()
{
    std::vector<std::string> lines;
    for (int track = 1; track <= kTrackCount; ++track)
        lines.insert(lines.end(), {TrackName(track), "1", Core::IntToString(kNoBestTime)});
    return lines;
}

std::string BestTimeFileDamage(const std::vector<std::string>& lines)
{
    return RecordFileDamage(lines, 3, [](const std::string& name, auto record) {
        if (record[0] != "0" && record[0] != "1")
            return "the flag of " + name + " is neither \"0\" nor \"1\"";
        if (!IsStoredBest(record[1]))
            return "the best time of " + name + " is neither a time nor \"-1\"";
        return std::string();
    });
}

std::string MedalTimeFileDamage(const std::vector<std::string>& lines)
{
    return RecordFileDamage(lines, 4, [](const std::string& name, auto record) {
        constexpr const char* kMedals[] = {"gold", "silver", "bronze"};
        for (std::size_t i = 0; i < std::size(kMedals); ++i) {
            if (!IsWrittenTime(record[static_cast<std::ptrdiff_t>(i)]))
                return std::string("the ") + kMedals[i] + " time of " + name + " is not a time";
        }
        const auto timeAt = [&record](std::ptrdiff_t i) { return *ParseLeadingInt(record[i]); };
        if (timeAt(0) > timeAt(1) || timeAt(1) > timeAt(2))
            return "the times of " + name + " are not gold, silver, bronze from the fastest";
        return std::string();
    });
}

std::optional<std::vector<std::string>> ReadBestTimeFile(const std::string& path, Core::FileError* error)
{
    return ReadRecordFile(path, error, BestTimeFileDamage);
}

std::vector<std::string> ReadBestTimeLines(const std::string& path)
{
    Core::FileError error;
    if (std::optional<std::vector<std::string>> lines = ReadBestTimeFile(path, &error))
        return std::move(*lines);
    if (error.missing)
        WriteTextLines(path, DefaultBestTimeLines());
    return {};
}

MedalTimes FindMedalTimes(const std::vector<std::string>& lines, const std::string& level)
{
    const std::size_t body = RecordBody(lines, level);
    MedalTimes times;
    int* fields[] = {&times.gold, &times.silver, &times.bronze};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        if (const std::string* line = LineAt(lines, body + i))
            *fields[i] = ParseLeadingInt(*line).value_or(0);
    }
    return times;
}

int FindBestTime(const std::vector<std::string>& lines, const std::string& level)
{
    const std::string* line = LineAt(lines, RecordBody(lines, level) + 1);
    return line ? ParseBestTime(*line) : kNoBestTime;
}

std::vector<std::string> RewriteBestTime(const std::vector<std::string>& lines, const std::string& level, int best,
                                         int bronze)
{
    std::vector<std::string> rewritten;
    for (int track = 1; track <= kTrackCount; ++track) {
        const std::string name = TrackName(track);
        if (name == level) {
            rewritten.insert(rewritten.end(), {name, best > bronze ? "1" : "0", Core::IntToString(best)});
            continue;
        }
        const std::size_t body = RecordBody(lines, name);
        rewritten.insert(rewritten.end(),
                         {name, KeptLine(lines, body, "1"), KeptLine(lines, body + 1, Core::IntToString(kNoBestTime))});
    }
    return rewritten;
}

std::vector<std::string> ReadMedalTimeLines(const std::string& path)
{
    Core::FileError error;
    if (std::optional<std::vector<std::string>> lines = ReadRecordFile(path, &error, MedalTimeFileDamage))
        return std::move(*lines);
    if (error.missing)
        WriteSaveFile(path, BuiltMedalTimeFile());
    return BuiltMedalTimeLines();
}

MedalTimes LoadMedalTimes(const std::string& level, const std::string& relativePath)
{
    return FindMedalTimes(ReadMedalTimeLines(Kelvane::Game::GetDirectory() + relativePath), level);
}

int LoadBestTime(const std::string& level, const std::string& relativePath)
{
    return FindBestTime(ReadBestTimeLines(Kelvane::Game::GetDirectory() + relativePath), level);
}

std::optional<int> ReadStoredBestTime(const std::string& level, const std::string& relativePath)
{
    Core::FileError error;
    const std::optional<std::vector<std::string>> lines =
        ReadBestTimeFile(Kelvane::Game::GetDirectory() + relativePath, &error);
    if (lines)
        return FindBestTime(*lines, level);
    if (error.missing)
        return kNoBestTime;
    return std::nullopt;
}

bool SaveBestTime(const std::string& level, const std::string& relativePath, int best, int bronze)
{
    const std::string path = Kelvane::Game::GetDirectory() + relativePath;
    Core::FileError error;
    const std::optional<std::vector<std::string>> lines = ReadBestTimeFile(path, &error);
    // Written over, a file that could not be read would lose every other
    // track's record.
    if (!lines && !error.missing)
        return false;
    return WriteTextLines(path, RewriteBestTime(lines.value_or(std::vector<std::string>()), level, best, bronze));
}
