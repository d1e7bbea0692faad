#include "tests/tools/GeneratedFiles.h"

#include "game/SaveFiles.h"
#include "tools/resgen/MedalTimes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

std::string Source(int tracks)
{
    std::string source;
    for (int track = 1; track <= tracks; ++track)
        source += "level" + std::to_string(track) + " 60000 90000 120000\n";
    return source;
}

TEST(MedalTimes, TheBuiltFileHoldsTheProvisionalTimes)
{
    const std::vector<std::uint8_t> bytes = GeneratedFiles::Read(GeneratedFiles::InBin("Saves/level.txt"));
    const std::string built(bytes.begin(), bytes.end());
    EXPECT_EQ(built, Resgen::MedalTimesFile(Source(10), "source"));
    EXPECT_TRUE(built.starts_with("level1\r\n60000\r\n90000\r\n120000\r\nlevel2"));
    EXPECT_TRUE(built.ends_with("\r\n120000"));
    EXPECT_EQ(std::count(built.begin(), built.end(), '\n'), 39);
    // Read as the race reads it.
    const MedalTimes level7 = FindMedalTimes(SplitLines(built), "level7");
    EXPECT_EQ(level7.gold, 60000);
    EXPECT_EQ(level7.silver, 90000);
    EXPECT_EQ(level7.bronze, 120000);
}

TEST(MedalTimes, ABadSourceIsRefusedNamingItsLine)
{
    std::string swapped = Source(10);
    swapped.replace(swapped.find("level3 60000 90000"), 18, "level3 95000 90000");
    std::string notANumber = Source(10);
    notANumber.replace(notANumber.find("level6 60000"), 12, "level6 6x000");
    std::string outOfOrder = Source(10);
    outOfOrder.replace(outOfOrder.find("level2 "), 7, "level9 ");
    const struct {
        std::string source;
        const char* line;
    } cases[] = {{Source(9), "line 10:"},   {Source(11), "line 11:"},  {swapped, "line 3:"},
                 {notANumber, "line 6:"},   {outOfOrder, "line 2:"},   {Source(10) + "level1 0 0 0\n", "line 11:"},
                 {"level1 60000 90000\n", "line 1:"}};
    for (const auto& c : cases) {
        try {
            Resgen::MedalTimesFile(c.source, "medal_times.txt");
            ADD_FAILURE() << "accepted a source that should fail at " << c.line;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(std::string("medal_times.txt ") + c.line), std::string::npos)
                << error.what();
        }
    }
    std::string zero = Source(10);
    zero.replace(zero.find("level5 60000"), 12, "level5 00000");
    EXPECT_THROW(Resgen::MedalTimesFile(zero, "medal_times.txt"), std::runtime_error);
}

} // namespace
