/*
 * Checks that the resource generator's output below the binaries' folder is exactly the set of
 * files derived from the generated tables, that every image and font a level names exists, that a
 * fresh run gives the same bytes, and that a bad medal-time source fails with its line number.
 * ExpectedFiles builds the set from the tables and FilesBelow lists what is on disk, looking only
 * inside the generator's folders. RunResgen runs the tool through the shell and captures its error
 * output.
 */
#include "tests/tools/GeneratedFiles.h"

#include "game/data/generated/CollisionActors.h"
#include "game/data/generated/JukeBoxTrack.h"
#include "game/data/generated/LevelData.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// The folders the resource generator writes, below the binaries' folder.
const char* const kGeneratedFolders[] = {"Resources/Animations", "Resources/Sounds", "Resources/JukeBoxes",
                                         "Resources/GameIcon", "Saves"};
// ExpectedFiles adds an .ogg for one of these stems only when the .wav with the same stem is
// already expected.
const char* const kMusicLoops[] = {"Sounds/levelSelection - BGM0", "Sounds/endgame", "JukeBoxes/JukeBoxBGM/level - bgm2"};

// Backslashes become forward slashes, so a table path written as "a\b" compares equal to the
// generic "a/b" form that FilesBelow returns.
std::string Slashed(std::string path)
{
    std::ranges::replace(path, '\\', '/');
    return path;
}

// What the tables name, relative to the binaries' folder.
std::set<std::string> ExpectedFiles()
{
    // The icon and the save file are fixed entries, and the jukebox track is put under Resources.
    std::set<std::string> files = {"Resources/GameIcon/GameIcon.ico", "Saves/level.txt",
                                   "Resources/" + Slashed(kJukeBoxTrack)};
    for (const CollisionActorDef& actor : kCollisionActors)
        files.insert(std::string("Resources/Animations/") + actor.image + ".png");
    for (const LevelDef* level : kLevels) {
        for (const ObjectDef& object : level->objects) {
            // Only Sound objects add a file, and their resource name is used as given, including
            // its extension.
            if (KindOf(object.cls) == ObjectKind::Sound)
                files.insert(std::string("Resources/Sounds/") + object.resource);
        }
    }
    // This loop must run after the sounds are inserted. For example, Resources/Sounds/endgame.ogg
    // is expected only if Resources/Sounds/endgame.wav was named above.
    for (const char* loop : kMusicLoops) {
        if (files.contains(std::string("Resources/") + loop + ".wav"))
            files.insert(std::string("Resources/") + loop + ".ogg");
    }
    return files;
}

// A missing generated folder is skipped rather than reported, so it shows up only as missing
// entries when the sets are compared. Files outside kGeneratedFolders are never listed.
std::set<std::string> FilesBelow(const fs::path& root)
{
    std::set<std::string> files;
    for (const char* folder : kGeneratedFolders) {
        if (!fs::exists(root / folder))
            continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
            if (entry.is_regular_file())
                files.insert(fs::relative(entry.path(), root).generic_string());
        }
    }
    return files;
}

// resgen's exit status, its error output in errors.
int RunResgen(const std::string& output, const std::string& medalTimes, std::string& errors)
{
    const std::string errorFile = output + ".errors";
    // Each argument is wrapped in single quotes so that paths with spaces reach resgen as one
    // word. The arguments are: output folder, medal times, font, and ground overrides.
    const std::string command = "'" + GeneratedFiles::InBin("resgen").string() + "' '" + output + "' '" + medalTimes +
                                "' '" KEL_FONT_FACE_DIR "/DejaVuSans-Bold.ttf' '" KEL_GROUNDGEN_OVERRIDES "' 2>'" +
                                errorFile + "'";
    const int status = std::system(command.c_str());
    const std::vector<std::uint8_t> bytes = GeneratedFiles::Read(errorFile);
    errors.assign(bytes.begin(), bytes.end());
    // std::system returns a wait status. The exit code is returned only for a normal exit; a
    // process ended by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(GeneratedManifest, TheBuildWroteExactlyWhatTheTablesName)
{
    const std::set<std::string> expected = ExpectedFiles();
    // Comparing the sets catches both extra files and missing ones.
    EXPECT_EQ(FilesBelow(GeneratedFiles::InBin("")), expected);
    // Case and spaces as the tables spell them, with no case-folding lookup.
    for (const std::string& file : expected)
        EXPECT_TRUE(fs::is_regular_file(GeneratedFiles::InBin(file))) << file;
}

TEST(GeneratedManifest, EveryImageAndFontALevelNamesExists)
{
    for (const LevelDef* level : kLevels) {
        for (const ObjectDef& object : level->objects) {
            const std::string resource = object.resource;
            std::string file;
            // Only Sprite and Text objects are checked. A font named F is expected at
            // Resources/Fonts/F/F.fbf.
            if (KindOf(object.cls) == ObjectKind::Sprite)
                file = "Resources/Animations/" + resource + ".png";
            else if (KindOf(object.cls) == ObjectKind::Text)
                file = "Resources/Fonts/" + resource + "/" + resource + ".fbf";
            else
                continue;
            EXPECT_TRUE(fs::is_regular_file(GeneratedFiles::InBin(file))) << level->name << ": " << file;
        }
    }
}

TEST(GeneratedManifest, ASecondRunGivesTheSameBytes)
{
    KelTest::TemporaryFolder folder;
    std::string errors;
    // The fresh output goes to a temporary folder, and its files are compared byte for byte with
    // the build's copies.
    ASSERT_EQ(RunResgen(folder.Path() + "/out", KEL_RESGEN_MEDAL_TIMES, errors), 0) << errors;
    const fs::path again = folder.Path() + "/out";
    ASSERT_EQ(FilesBelow(again), ExpectedFiles());
    for (const std::string& file : ExpectedFiles())
        EXPECT_TRUE(GeneratedFiles::Read(again / file) == GeneratedFiles::Read(GeneratedFiles::InBin(file))) << file;
}

TEST(GeneratedManifest, ABadMedalTimeSourceFailsTheStepNamingTheLine)
{
    KelTest::TemporaryFolder folder;
    std::string good;
    for (int track = 1; track <= 10; ++track)
        good += "level" + std::to_string(track) + " 60000 90000 120000\n";
    std::string bad = good;
    bad.replace(bad.find("level4 60000"), 12, "level4 6x000");
    folder.WriteFile("medal_times.txt", bad);
    std::string errors;
    EXPECT_NE(RunResgen(folder.Path() + "/out", folder.Path() + "/medal_times.txt", errors), 0);
    EXPECT_NE(errors.find("line 4"), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(folder.Path() + "/out/Saves/level.txt"));
}

} // namespace
