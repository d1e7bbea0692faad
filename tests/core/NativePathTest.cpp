/*
 * Tests that NativePath turns backslashes into slashes and, for each component found on disk,
 * takes the spelling stored there. Components that do not exist are kept as given. DiskFile opens
 * a file through the same resolution.
 */
#include "core/NativePath.h"

#include "core/DiskFile.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace {

class NativePathTest : public ::testing::Test
{
protected:
    KelTest::TemporaryFolder folder_;
};

TEST_F(NativePathTest, ConvertsSeparatorsAndResolvesCase)
{
    folder_.WriteFile("Resources/Fonts/DefaultFont.fbf", "font");
    folder_.WriteFile("Data.txt", "upper");
    folder_.WriteFile("data.txt", "lower");
    const std::string& tmp = folder_.Path();
    // Data.txt and data.txt both exist, and each resolves to itself, so an exact match wins over a
    // match that ignores case.
    const struct
    {
        std::string path;
        std::string expected;
    } cases[] = {
        {"a\\b\\c.txt", "a/b/c.txt"},
        {tmp + "\\resources\\FONTS\\defaultfont.FBF", tmp + "/Resources/Fonts/DefaultFont.fbf"},
        {tmp + "\\Data.txt", tmp + "/Data.txt"},
        {tmp + "\\data.txt", tmp + "/data.txt"},
        {tmp + "\\RESOURCES\\fonts\\New.fbf", tmp + "/Resources/Fonts/New.fbf"},
        {tmp + "\\Missing\\Sub\\x.txt", tmp + "/Missing/Sub/x.txt"},
        {tmp + "/resources/fonts/", tmp + "/Resources/Fonts/"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Core::NativePath(c.path), c.expected) << c.path;
}

TEST_F(NativePathTest, DiskFileOpensThroughIt)
{
    folder_.WriteFile("sub/file.bin", std::string("\x2A\0\0\0", 4));
    // Both the separators and the case differ from the file written as sub/file.bin. Its four
    // bytes read as the little-endian integer 42.
    Core::DiskFile file(folder_.Path() + "\\Sub\\File.bin", Core::DiskFile::kModeRead);
    std::int32_t value = 0;
    EXPECT_TRUE(file.ReadInt32(value));
    EXPECT_EQ(value, 42);
    EXPECT_FALSE(file.HasFailed());
}

} // namespace
