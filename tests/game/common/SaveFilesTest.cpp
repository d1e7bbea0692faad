#include "game/common/SaveFiles.h"
#include "tests/support/DunehopFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

class SaveFiles : public KelTest::DunehopTest
{
protected:
    // The game makes the folders at its start; each test starts without them.
    void SetUp() override
    {
        StartAtLevel(0);
        std::filesystem::remove_all(PathOf("Saves"));
    }

    std::filesystem::path PathOf(const std::string& relative) const
    {
        return std::filesystem::path(Harness().Folder().Path()) / relative;
    }
    std::string Read(const std::string& relative) const
    {
        std::ifstream file(PathOf(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    void Write(const std::string& relative, const std::string& bytes) const { Harness().WriteFile(relative, bytes); }
};

std::string DefaultFile()
{
    std::string bytes;
    for (int track = 1; track <= 10; ++track)
        bytes += (track > 1 ? "\r\n" : "") + ("level" + std::to_string(track)) + "\r\n1\r\n-1";
    return bytes;
}

TEST_F(SaveFiles, AMissingBestTimeFileIsCreatedAndANewBestChangesOnlyItsRecord)
{
    ASSERT_FALSE(std::filesystem::exists(PathOf("Saves")));
    EXPECT_EQ(LoadBestTime("level4", kBestTimeFile), -1);
    const std::string created = Read("Saves/user.txt");
    EXPECT_EQ(created.size(), 149u);
    EXPECT_EQ(created, DefaultFile());
    EXPECT_EQ(LoadBestTime("level4", kBestTimeFile), -1);
    EXPECT_EQ(Read("Saves/user.txt"), created);

    EXPECT_TRUE(SaveBestTime("level10", kBestTimeFile, 61234, 90000));
    std::string expected = created;
    expected.replace(expected.rfind("\r\n1\r\n-1"), std::string::npos, "\r\n0\r\n61234");
    EXPECT_EQ(Read("Saves/user.txt"), expected);
    EXPECT_EQ(LoadBestTime("level10", kBestTimeFile), 61234);
    EXPECT_EQ(LoadBestTime("level1", kBestTimeFile), -1);
}

TEST_F(SaveFiles, BestTimesAreFoundByWholeLinesWithEitherLineEnd)
{
    const struct
    {
        const char* file;
        const char* level;
        int best;
    } cases[] = {
        {"level10\n0\n5\nlevel1\n0\n7", "level1", 7},
        {"level10\r\n0\r\n5\r\nlevel1\r\n0\r\n7\r\n", "level1", 7},
        {"level1\n0\nabc", "level1", -1},
        {"level1\n0\n-5", "level1", -1},
        {"level1\n0\n\nlevel2", "level1", -1},
        {"level1\n0\n0", "level1", -1},
        {"level1\n0\n -1", "level1", -1},
        {"level1\n0\n+42x", "level1", 42},
        {"level1\n0\n99999999999", "level1", 2147483647},
        {"level2\n0\n5", "level1", -1},
        {"level1", "level1", -1},
        {"level1\n0", "level1", -1},
        {"", "level1", -1},
    };
    for (const auto& row : cases) {
        Write("Saves/user.txt", row.file);
        EXPECT_EQ(LoadBestTime(row.level, kBestTimeFile), row.best) << row.file;
        EXPECT_EQ(Read("Saves/user.txt"), row.file) << "reading never writes";
    }
}

TEST_F(SaveFiles, MedalTimesMissingAreZero)
{
    const MedalTimes none = LoadMedalTimes("level2", kMedalTimeFile);
    EXPECT_EQ(none.gold, 0);
    EXPECT_EQ(none.silver, 0);
    EXPECT_EQ(none.bronze, 0);
    EXPECT_FALSE(std::filesystem::exists(PathOf("Saves")));

    Write("Saves/level.txt", "level1\n1\n2\n3\nlevel2\r\n30000");
    const MedalTimes cut = LoadMedalTimes("level2", kMedalTimeFile);
    EXPECT_EQ(cut.gold, 30000);
    EXPECT_EQ(cut.silver, 0);
    EXPECT_EQ(cut.bronze, 0);
    const MedalTimes first = LoadMedalTimes("level1", kMedalTimeFile);
    EXPECT_EQ(first.gold, 1);
    EXPECT_EQ(first.silver, 2);
    EXPECT_EQ(first.bronze, 3);
}

TEST_F(SaveFiles, ARewriteHoldsTheTenRecordsInTrackOrder)
{
    const struct
    {
        const char* file;
        const char* written;
    } cases[] = {
        // Without the record, with foreign records, with a final line end.
        {"level3\n0\n4000\nlevel9\n1\n-1\n",
         "level1|1|-1|level2|1|-1|level3|0|4000|level4|1|-1|level5|0|1500|level6|1|-1|level7|1|-1|"
         "level8|1|-1|level9|1|-1|level10|1|-1"},
        {"bonus\n0\n1\nlevel2\n0\nabc\nlevel11\n0\n1",
         "level1|1|-1|level2|0|abc|level3|1|-1|level4|1|-1|level5|0|1500|level6|1|-1|level7|1|-1|"
         "level8|1|-1|level9|1|-1|level10|1|-1"},
        // A record cut short, and a track's name in another's lines.
        {"level7\n0", "level1|1|-1|level2|1|-1|level3|1|-1|level4|1|-1|level5|0|1500|level6|1|-1|level7|0|-1|"
                      "level8|1|-1|level9|1|-1|level10|1|-1"},
        {"level6\nlevel5\n9", "level1|1|-1|level2|1|-1|level3|1|-1|level4|1|-1|level5|0|1500|level6|1|9|level7|1|-1|"
                              "level8|1|-1|level9|1|-1|level10|1|-1"},
    };
    for (const auto& row : cases) {
        Write("Saves/user.txt", row.file);
        EXPECT_TRUE(SaveBestTime("level5", kBestTimeFile, 1500, 90000));
        std::string expected = row.written;
        for (std::size_t bar = expected.find('|'); bar != std::string::npos; bar = expected.find('|', bar))
            expected.replace(bar, 1, "\r\n");
        EXPECT_EQ(Read("Saves/user.txt"), expected) << row.file;
    }

    std::filesystem::remove_all(PathOf("Saves"));
    EXPECT_TRUE(SaveBestTime("level2", kBestTimeFile, 95000, 90000));
    std::string defaults = DefaultFile();
    const std::string record = "level2\r\n1\r\n-1";
    defaults.replace(defaults.find(record), record.size(), "level2\r\n1\r\n95000");
    EXPECT_EQ(Read("Saves/user.txt"), defaults);
}

TEST_F(SaveFiles, AFolderThatCannotBeMadeLosesNothingAndSaysSo)
{
    Write("Saves", "not a folder");
    EXPECT_EQ(LoadBestTime("level1", kBestTimeFile), -1);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(SaveBestTime("level1", kBestTimeFile, 1000, 90000));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("user.txt"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(Read("Saves"), "not a folder");
}

TEST(SaveFileLines, SplitAndParse)
{
    EXPECT_EQ(SplitLines("a\r\nb\nc\r\r\n"), (std::vector<std::string>{"a", "b", "c\r"}));
    EXPECT_EQ(SplitLines("a\n\nb"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(SplitLines("").empty());
    EXPECT_EQ(JoinLines({"a", "", "b"}), "a\r\n\r\nb");
    EXPECT_EQ(ParseLeadingInt(" \t-12ab"), -12);
    EXPECT_EQ(ParseLeadingInt("-99999999999"), -2147483647 - 1);
    for (const char* none : {"", "-", "+", " x1", "- 1"})
        EXPECT_EQ(ParseLeadingInt(none), std::nullopt) << '"' << none << '"';
}

} // namespace
