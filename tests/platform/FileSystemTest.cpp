/*
 * Tests the platform file helpers: splitting an executable path into name and folder, finding the
 * running program and overriding its folder, listing a folder, and telling folders, files and
 * special files apart. Paths written with backslashes or in another letter case still find what
 * was written with slashes and lower case.
 */
#include "platform/FileSystem.h"

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

namespace {

TEST(ExecutablePath, SplitsAtTheLastSeparator)
{
    const struct
    {
        const char* path;
        const char* name;
        const char* directory;
    } cases[] = {
        {"D:\\Games\\Race\\run.exe", "run.exe", "D:\\Games\\Race"},
        {"/opt/race/dunehop", "dunehop", "/opt/race"},
        {"/dunehop", "dunehop", ""},
        {"run", "run", "run"},
    };
    // "/dunehop" gives an empty folder. "run", which has no separator, gives "run" as both name
    // and folder.
    for (const auto& c : cases) {
        const PAL::ExecutablePathParts parts = PAL::SplitExecutablePath(c.path);
        EXPECT_EQ(parts.name, c.name) << c.path;
        EXPECT_EQ(parts.directory, c.directory) << c.path;
    }
}

TEST(ExecutablePath, NamesTheRunningProgramUnlessTheFolderIsSet)
{
    const std::string path = std::string(PAL::GetExecutableDirectory()) + "/" + PAL::GetExecutableName();
    // Compared with /proc/self/exe, so this check needs Linux's proc file system.
    EXPECT_TRUE(std::filesystem::equivalent(path, "/proc/self/exe")) << path;

    PAL::SetExecutableDirectory("/x/y");
    EXPECT_STREQ(PAL::GetExecutableDirectory(), "/x/y");
    // Passing null drops the override, and the real folder comes back.
    PAL::SetExecutableDirectory(nullptr);
    EXPECT_EQ(std::string(PAL::GetExecutableDirectory()) + "/" + PAL::GetExecutableName(), path);
}

class FileHelpers : public ::testing::Test
{
protected:
    KelTest::TemporaryFolder folder_;
};

TEST_F(FileHelpers, ListsEveryEntryIncludingDots)
{
    // ListDirectory appends. "kept" must stay first, so only the entries after it are sorted, and
    // a missing folder appends nothing.
    std::vector<std::string> names = {"kept"};
    PAL::ListDirectory(folder_.Path(), names);
    std::sort(names.begin() + 1, names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"kept", ".", ".."}));

    names = {"kept"};
    PAL::ListDirectory(folder_.Path() + "/missing", names);
    EXPECT_EQ(names, std::vector<std::string>{"kept"});

    folder_.WriteFile("sub/a.txt", "a");
    folder_.WriteFile("sub/B.txt", "b");
    names.clear();
    // The folder was written as "sub"; the backslash and capital letter still reach it.
    PAL::ListDirectory(folder_.Path() + "\\Sub", names);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "B.txt", "a.txt"}));
}

TEST_F(FileHelpers, TellsFoldersFilesAndSpecialFilesApart)
{
    folder_.WriteFile("file.bin", "x");
    const std::string fifo = folder_.Path() + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct
    {
        std::string path;
        bool directory;
        bool system;
    } cases[] = {
        {folder_.Path(), true, false},
        {folder_.Path() + "\\FILE.BIN", false, false},
        {folder_.Path() + "/missing", true, true},
        {fifo, false, true},
    };
    // A missing path counts as both a folder and a system file. A FIFO is a system file but not a
    // folder.
    for (const auto& c : cases) {
        EXPECT_EQ(PAL::IsDirectory(c.path), c.directory) << c.path;
        EXPECT_EQ(PAL::IsSystemFile(c.path), c.system) << c.path;
    }
}

} // namespace
