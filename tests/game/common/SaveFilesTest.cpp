/*
 * Tests the best-time save file. Each track has a three-line record: name, a flag of 0 or 1, and
 * the best in milliseconds. The ten records are in track order, joined by CRLF, with no final line
 * end. LoadBestTime creates the default file when none exists, and SaveBestTime rewrites only the
 * raced track's record. A file that fails the strict check is neither read nor written over, and
 * it is reported once on stderr. The line helpers beneath these calls are also tested on their
 * own.
 */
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

    // Resolves a path inside the harness's folder, where the game keeps its Saves folder.
    std::filesystem::path PathOf(const std::string& relative) const
    {
        return std::filesystem::path(Harness().Folder().Path()) / relative;
    }
    std::string Read(const std::string& relative) const
    {
        // Binary mode keeps CRLF as written. A file that cannot be opened reads as an empty
        // string.
        std::ifstream file(PathOf(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    void Write(const std::string& relative, const std::string& bytes) const { Harness().WriteFile(relative, bytes); }
};

std::string DefaultFile()
{
    // Each record is levelN, 1, -1. Tracks 1 to 9 give 13 bytes each, level10 gives 14, and the
    // nine CRLF separators add 18, for 149 bytes.
    std::string bytes;
    for (int track = 1; track <= 10; ++track)
        bytes += (track > 1 ? "\r\n" : "") + ("level" + std::to_string(track)) + "\r\n1\r\n-1";
    return bytes;
}

TEST_F(SaveFiles, AMissingBestTimeFileIsCreatedAndANewBestChangesOnlyItsRecord)
{
    ASSERT_FALSE(std::filesystem::exists(PathOf("Saves")));
    // The first load creates Saves/user.txt with the defaults, since SetUp removed the folder.
    EXPECT_EQ(LoadBestTime("level4", kBestTimeFile), -1);
    const std::string created = Read("Saves/user.txt");
    EXPECT_EQ(created.size(), 149u);
    EXPECT_EQ(created, DefaultFile());
    // A second load leaves the existing file byte for byte.
    EXPECT_EQ(LoadBestTime("level4", kBestTimeFile), -1);
    EXPECT_EQ(Read("Saves/user.txt"), created);

    // 61234 is under the 90000 passed last, and the record's flag becomes 0 beside the new best.
    EXPECT_TRUE(SaveBestTime("level10", kBestTimeFile, 61234, 90000));
    std::string expected = created;
    // Only the last record, level10's, changes.
    expected.replace(expected.rfind("\r\n1\r\n-1"), std::string::npos, "\r\n0\r\n61234");
    EXPECT_EQ(Read("Saves/user.txt"), expected);
    EXPECT_EQ(LoadBestTime("level10", kBestTimeFile), 61234);
    EXPECT_EQ(LoadBestTime("level1", kBestTimeFile), -1);
}

TEST(SaveFileLines, BestTimesAreFoundByWholeLinesWithEitherLineEnd)
{
    // A record matches when its first line equals the level exactly, so level10 is no match for
    // level1, and its best is the third line. A leading number is read despite trailing junk and
    // is clamped at 2147483647. A non-number, a negative, zero, an empty line or a record cut
    // short gives -1.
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
    for (const auto& row : cases)
        EXPECT_EQ(FindBestTime(SplitLines(row.file), row.level), row.best) << row.file;
}

// A medal-time file is read only as the game writes it: the ten records in
// track order, each three times from the fastest; anything else is damage,
// said with where it is.
TEST(SaveFileLines, AMedalTimeFileIsTheTenRecordsInTrackOrder)
{
    // Makes forty lines: the given record for level1, then valid records of 60000, 120000 and
    // 180000 for level2 to level10.
    const auto file = [](const std::string& level1) {
        std::vector<std::string> lines = SplitLines(level1);
        for (int track = 2; track <= 10; ++track)
            lines.insert(lines.end(), {"level" + std::to_string(track), "60000", "120000", "180000"});
        return lines;
    };
    const auto withEnd = [&file](const std::vector<std::string>& end) {
        std::vector<std::string> lines = file("level1\n1\n2\n3");
        lines.insert(lines.end(), end.begin(), end.end());
        return lines;
    };
    const struct
    {
        std::vector<std::string> lines;
        const char* damage;
    } cases[] = {
        {file("level1\n1\n2\n3"), ""},
        {file("level1\n2\n2\n2"), ""},
        {withEnd({"", ""}), ""},
        {{}, "it holds no records"},
        {{"", ""}, "it holds no records"},
        {SplitLines("level1\n1\n2\n3\nlevel2\r\n30000"), "it ends inside the record of level2"},
        {SplitLines("level1\n1\n2\n3"), "it ends before the record of level2"},
        {file("level2\n1\n2\n3"), "line 1 is not \"level1\""},
        {file("level1\n1\n2\n03"), "the bronze time of level1 is not a time"},
        {file("level1\n0\n2\n3"), "the gold time of level1 is not a time"},
        {file("level1\n1\n-2\n3"), "the silver time of level1 is not a time"},
        {file("level1\n1\n3\n2"), "the times of level1 are not gold, silver, bronze from the fastest"},
        {withEnd({"level1"}), "line 41 follows the ten records"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MedalTimeFileDamage(c.lines), c.damage) << JoinLines(c.lines);
}

TEST_F(SaveFiles, ARewriteHoldsTheTenRecordsInTrackOrder)
{
    // Each rewrite gives level5 flag 0 and best 1500. Foreign records such as bonus and level11
    // are dropped, and missing tracks get 1 and -1. Other tracks keep their lines as they stand,
    // even the best abc. Lines are read by position, so level6's second line "level5" comes back
    // as 1 and its third, 9, is kept.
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
        std::string expected = row.written;
        // The replaced bar now holds '\r', so searching again from the same position finds the
        // next bar.
        for (std::size_t bar = expected.find('|'); bar != std::string::npos; bar = expected.find('|', bar))
            expected.replace(bar, 1, "\r\n");
        EXPECT_EQ(JoinLines(RewriteBestTime(SplitLines(row.file), "level5", 1500, 90000)), expected) << row.file;
    }

    std::filesystem::remove_all(PathOf("Saves"));
    // 95000 is over 90000, so the flag stays 1, but the best is still written.
    EXPECT_TRUE(SaveBestTime("level2", kBestTimeFile, 95000, 90000));
    std::string defaults = DefaultFile();
    const std::string record = "level2\r\n1\r\n-1";
    defaults.replace(defaults.find(record), record.size(), "level2\r\n1\r\n95000");
    EXPECT_EQ(Read("Saves/user.txt"), defaults);
}

// Said once with the system's reason, though every race start and finish
// tries again.
TEST_F(SaveFiles, AFolderThatCannotBeMadeLosesNothingAndSaysSo)
{
    // A plain file named Saves stops the folder from being made.
    Write("Saves", "not a folder");
    ::testing::internal::CaptureStderr();
    for (int race = 0; race < 2; ++race) {
        EXPECT_EQ(LoadBestTime("level1", kBestTimeFile), -1);
        EXPECT_FALSE(SaveBestTime("level1", kBestTimeFile, 1000, 90000));
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    // The single line names the file's path and the system's reason.
    EXPECT_NE(said.find("\"" + PathOf("Saves/user.txt").string() + "\": Not a directory"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(Read("Saves"), "not a folder");
}

// Replaces the first occurrence only. from must occur, since std::string::replace throws
// std::out_of_range at npos.
std::string Edited(std::string bytes, const std::string& from, const std::string& to)
{
    bytes.replace(bytes.find(from), from.size(), to);
    return bytes;
}

// A file that is not what the game writes holds bests it cannot read: no
// race, menu or end-game screen takes it for none, and no finish writes over
// it.
TEST_F(SaveFiles, ADamagedBestTimeFileIsLeftAsItIsAndNamedOnceWithWhatIsWrong)
{
    const std::string file = DefaultFile();
    const struct
    {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "it holds no records"},
        {"cut inside a record", file.substr(0, file.find("level4") + 9), "it ends inside the record of level4"},
        {"garbage", "\x7f" "ELF\x02\x01\x01\0\0\0\r\n\xff\xfe", "line 1 is not \"level1\""},
        {"one byte changed", Edited(file, "level2", "levEl2"), "line 4 is not \"level2\""},
        {"a record missing", Edited(file, "level9\r\n1\r\n-1\r\n", ""), "line 25 is not \"level9\""},
        {"a flag", Edited(file, "level3\r\n1", "level3\r\n2"), "the flag of level3 is neither"},
        {"a best", Edited(file, "level5\r\n1\r\n-1", "level5\r\n0\r\n14a00"), "the best time of level5"},
        {"a best of 0", Edited(file, "level6\r\n1\r\n-1", "level6\r\n0\r\n0"), "the best time of level6"},
        {"lines after the records", file + "\r\nlevel11", "line 31 follows the ten records"},
    };
    // Each a reason of its own: the same line is not said again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write("Saves/user.txt", c.bytes);
        ::testing::internal::CaptureStderr();
        for (int race = 0; race < 2; ++race) {
            EXPECT_EQ(LoadBestTime("level1", kBestTimeFile), -1);
            EXPECT_FALSE(SaveBestTime("level1", kBestTimeFile, 1000, 90000));
        }
        // The reader itself returns nullopt for every damaged form.
        EXPECT_EQ(ReadBestTimeFile(Harness().Folder().Path() + "/Saves/user.txt"), std::nullopt);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(Read("Saves/user.txt"), c.bytes);
        EXPECT_NE(said.find(PathOf("Saves/user.txt").string()), std::string::npos) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        // Two loads and two saves per case, yet one line: the same report is not repeated.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }

    // What the game and its earlier builds wrote: with either line end, a
    // final one, and the empty records an earlier rewrite added after it.
    const std::string kept[] = {Edited(file, "level7\r\n1\r\n-1", "level7\r\n0\r\n61234"),
                                Edited(file, "level7\r\n1\r\n-1", "level7\r\n0\r\n61234") + "\r\n\r\n\r\n",
                                "level1\n1\n-1\nlevel2\n1\n-1\nlevel3\n1\n-1\nlevel4\n1\n-1\nlevel5\n1\n-1\nlevel6\n1\n-1\n"
                                "level7\n0\n61234\nlevel8\n1\n-1\nlevel9\n1\n-1\nlevel10\n1\n-1\n"};
    // Each accepted form is read, then rewritten in the game's own form: CRLF, no final line end,
    // no trailing empty records.
    for (const std::string& bytes : kept) {
        Write("Saves/user.txt", bytes);
        EXPECT_EQ(LoadBestTime("level7", kBestTimeFile), 61234) << bytes;
        EXPECT_TRUE(SaveBestTime("level1", kBestTimeFile, 1000, 90000)) << bytes;
        EXPECT_EQ(Read("Saves/user.txt"),
                  Edited(Edited(file, "level7\r\n1\r\n-1", "level7\r\n0\r\n61234"), "level1\r\n1\r\n-1",
                         "level1\r\n0\r\n1000"));
    }
}

// The game's own files are no saved games, and no game is saved over them.
TEST_F(SaveFiles, TheGamesOwnFilesAreNoSavedGames)
{
    Write("Saves/level.txt", "level1\r\n1\r\n2\r\n3");
    Write("Saves/user.txt", DefaultFile());
    Harness().Step(1);
    // Saving under the names of the game's own files writes nothing, and only "saved" becomes a
    // saved game.
    for (const char* name : {"level.txt", "user.txt", "saved"})
        Game().Save(name);
    Harness().Step(1);
    EXPECT_EQ(Read("Saves/level.txt"), "level1\r\n1\r\n2\r\n3");
    EXPECT_EQ(Read("Saves/user.txt"), DefaultFile());
    std::vector<std::string> names;
    Game().GetSavedGames(names);
    EXPECT_EQ(names, std::vector<std::string>{"saved"});
}

TEST(SaveFileLines, SplitAndParse)
{
    // Only one \r before \n is stripped, so "c\r\r\n" leaves "c\r". An empty string gives no
    // lines, not one empty line.
    EXPECT_EQ(SplitLines("a\r\nb\nc\r\r\n"), (std::vector<std::string>{"a", "b", "c\r"}));
    EXPECT_EQ(SplitLines("a\n\nb"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(SplitLines("").empty());
    EXPECT_EQ(JoinLines({"a", "", "b"}), "a\r\n\r\nb");
    // Leading spaces, tabs and a sign are accepted, and reading stops at the first non-digit. An
    // overflow clamps to the int limit, here -2147483648.
    EXPECT_EQ(ParseLeadingInt(" \t-12ab"), -12);
    EXPECT_EQ(ParseLeadingInt("-99999999999"), -2147483647 - 1);
    // Without a digit right after the optional blanks and sign, there is no number.
    for (const char* none : {"", "-", "+", " x1", "- 1"})
        EXPECT_EQ(ParseLeadingInt(none), std::nullopt) << '"' << none << '"';
}

} // namespace
