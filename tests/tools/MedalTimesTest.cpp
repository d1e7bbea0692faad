/*
 * Checks the medal-time file the build makes from the checked-in source, and checks that
 * MedalTimesFile rejects faulty sources with an error naming the source and the line. The first
 * test compares the built bytes with a fresh conversion, then reads back each of the ten tracks
 * with SplitLines and FindMedalTimes. The second test edits a valid ten-track source in small ways
 * and expects a std::runtime_error for each edit.
 */
#include "tests/tools/GeneratedFiles.h"

#include "game/common/SaveFiles.h"
#include "game/data/generated/MedalTimeSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

// Gives a valid source of one line per track with the same three times, so Source(2) yields
// "level1 60000 90000 120000\n" and then the matching level2 line.
std::string Source(int tracks)
{
    std::string source;
    for (int track = 1; track <= tracks; ++track)
        source += "level" + std::to_string(track) + " 60000 90000 120000\n";
    return source;
}

TEST(MedalTimes, TheBuiltFileHoldsTheCheckedInTimes)
{
    const std::vector<std::uint8_t> bytes = GeneratedFiles::Read(GeneratedFiles::InBin("Saves/level.txt"));
    const std::string built(bytes.begin(), bytes.end());
    std::ifstream in(KEL_RESGEN_MEDAL_TIMES, std::ios::binary);
    ASSERT_TRUE(in);
    const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(built, MedalTimesFile(source, "source"));
    EXPECT_TRUE(built.starts_with("level1\r\n"));
    // Pins the built file's CRLF line ends and its total of 39 line feeds.
    EXPECT_EQ(std::count(built.begin(), built.end(), '\n'), 39);
    // Read as the race reads it: every track's three times, gold the fastest.
    for (int track = 1; track <= 10; ++track) {
        const std::string name = "level" + std::to_string(track);
        SCOPED_TRACE(name);
        const MedalTimes times = FindMedalTimes(SplitLines(built), name);
        EXPECT_GT(times.gold, 0);
        EXPECT_LT(times.gold, times.silver);
        EXPECT_LT(times.silver, times.bronze);
    }
}

TEST(MedalTimes, ABadSourceIsRefusedNamingItsLine)
{
    std::string swapped = Source(10);
    // Replaces the 18 characters "level3 60000 90000" so that the first time, 95000, exceeds the
    // second.
    swapped.replace(swapped.find("level3 60000 90000"), 18, "level3 95000 90000");
    std::string notANumber = Source(10);
    notANumber.replace(notANumber.find("level6 60000"), 12, "level6 6x000");
    std::string outOfOrder = Source(10);
    // Renames level2 to level9, so the second line names the wrong track and level9 appears twice.
    outOfOrder.replace(outOfOrder.find("level2 "), 7, "level9 ");
    const struct {
        std::string source;
        const char* line;
    } cases[] = {{Source(9), "line 10:"},   {Source(11), "line 11:"},  {swapped, "line 3:"},
                 {notANumber, "line 6:"},   {outOfOrder, "line 2:"},   {Source(10) + "level1 0 0 0\n", "line 11:"},
                 {"level1 60000 90000\n", "line 1:"}};
    for (const auto& c : cases) {
        try {
            MedalTimesFile(c.source, "medal_times.txt");
            ADD_FAILURE() << "accepted a source that should fail at " << c.line;
        } catch (const std::runtime_error& error) {
            // Only the file name given to MedalTimesFile, followed by the expected line prefix,
            // has to appear somewhere in the message.
            EXPECT_NE(std::string(error.what()).find(std::string("medal_times.txt ") + c.line), std::string::npos)
                << error.what();
        }
    }
    std::string zero = Source(10);
    // A gold time of zero must be refused too; this case does not check which line the message
    // names.
    zero.replace(zero.find("level5 60000"), 12, "level5 00000");
    EXPECT_THROW(MedalTimesFile(zero, "medal_times.txt"), std::runtime_error);
}

} // namespace
