/*
 * Tests Core::DiskFile and Core::ReadRegularFile against real files in a fresh temporary folder
 * for each test. A write-mode DiskFile saves through a temporary file next to its target, and that
 * file replaces the target only when Close succeeds. The checks therefore look at both the bytes
 * on disk and the folder's entry names. Every read of something that cannot give the bytes must
 * fail without touching the caller's buffer. The whole-file reader must refuse files that are not
 * regular or are over a size limit, with a message that names the path and the reason.
 */
#include "core/DiskFile.h"
#include "core/RegularFile.h"
#include "tests/support/HexBytes.h"
#include "tests/support/TestNode.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using KelTest::TestNode;

// Each test gets its own folder, made by mkdtemp and removed with all its contents afterwards, so
// Names sees only what the test and DiskFile created.
class DiskFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // TestNode's class must be registered before ReadObject can create one from its class
        // name.
        KelTest::RegisterStreamClasses();
        std::string pattern = (fs::temp_directory_path() / "kel-diskfile-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in the buffer itself, so after the call pattern holds the
        // created folder's path.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

    // Reads raw bytes through std::ifstream rather than DiskFile, so the checks see what is really
    // on disk; a missing file gives an empty vector.
    std::vector<std::uint8_t> ReadBytes(const std::string& name) const
    {
        std::ifstream in(folder_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    void WriteText(const std::string& name, const std::string& text) const
    {
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }

    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.insert(entry.path().filename().string());
        return names;
    }

    fs::path folder_;
};

// The characters of a string as bytes, with no terminating zero, for comparing against raw file
// contents.
std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

TEST_F(DiskFileTest, RoundTripsAGraphWithTheSameBytes)
{
    {
        Core::DiskFile file(PathOf("graph.bin"), Core::DiskFile::kModeWrite);
        ASSERT_FALSE(file.HasFailed());
        file.WriteObject(KelTest::MakeParentAndChild().Get());
        EXPECT_TRUE(file.Close());
        EXPECT_TRUE(file.HasFailed()); // closed
    }
    // The bytes on disk must equal the golden bytes that FileTest expects from a MemoryFile, so
    // both streams write one format.
    EXPECT_EQ(ReadBytes("graph.bin"), KelTest::HexBytes(KelTest::kParentAndChildBytes));

    Core::DiskFile file(PathOf("graph.bin"), Core::DiskFile::kModeRead);
    ASSERT_FALSE(file.HasFailed());
    // The golden graph is 61 bytes long, and reading it must use up every one of them.
    EXPECT_EQ(file.GetBytesLeft(), 61);
    Core::SmartPointer<TestNode> parent = file.ReadObjectAs<TestNode>();
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->value, 7);
    ASSERT_TRUE(parent->child);
    EXPECT_EQ(parent->child->value, 9);
    // The child's back pointer must resolve to the parent just read, not to a second copy.
    EXPECT_EQ(parent->child->parent, parent.Get());
    EXPECT_EQ(file.GetBytesLeft(), 0);
    EXPECT_FALSE(file.HasFailed());
    EXPECT_TRUE(file.Close());
}

TEST_F(DiskFileTest, ReadsNothingFromFilesThatCannotGiveIt)
{
    WriteText("five.bin", "12345");
    fs::create_directory(folder_ / "folder");
    // Opening a FIFO for reading would wait for a writer for ever.
    ASSERT_EQ(::mkfifo(PathOf("fifo").c_str(), 0600), 0);
    struct Case
    {
        const char* name;
        std::string path;
        int mode;
    };
    const Case cases[] = {
        {"mode 2", PathOf("five.bin"), 2},
        {"missing file", PathOf("missing.bin"), Core::DiskFile::kModeRead},
        {"folder", PathOf("folder"), Core::DiskFile::kModeRead},
        {"FIFO", PathOf("fifo"), Core::DiskFile::kModeRead},
        {"8 bytes from 5", PathOf("five.bin"), Core::DiskFile::kModeRead},
        {"reading a file being written", PathOf("new.bin"), Core::DiskFile::kModeWrite},
    };
    // Every case must fail the read, leave the 0xEE fill untouched, give no object and report a
    // failed Close. The final name check shows that even the write-mode case leaves no new.bin
    // behind.
    for (const Case& c : cases) {
        Core::DiskFile file(c.path, c.mode);
        std::array<std::uint8_t, 8> target;
        target.fill(0xEE);
        file.Read(target.data(), 8);
        EXPECT_TRUE(file.HasFailed()) << c.name;
        EXPECT_EQ(target, (std::array<std::uint8_t, 8>{0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE})) << c.name;
        EXPECT_EQ(file.ReadObject(), nullptr) << c.name;
        EXPECT_FALSE(file.Close()) << c.name;
    }
    EXPECT_EQ(Names(), (std::set<std::string>{"fifo", "five.bin", "folder"}));
}

TEST_F(DiskFileTest, SaveReplacesOldContentOnlyOnClose)
{
    WriteText("save.bin", "old");
    // Left by saves that crashed, as many as there are temporary names.
    WriteText("save.bin.tmp", "stale");
    // The stale files take save.bin.tmp and save.bin.tmp1 to save.bin.tmp99.
    for (int i = 1; i < 100; ++i)
        WriteText("save.bin.tmp" + std::to_string(i), "stale");
    Core::DiskFile file(PathOf("save.bin"), Core::DiskFile::kModeWrite);
    ASSERT_FALSE(file.HasFailed());
    Core::WriteString(file, "new");
    // Until Close the target keeps its old content.
    EXPECT_EQ(ReadBytes("save.bin"), Bytes("old"));
    // A second save of the same target while the first is open leaves the
    // first one's temporary file alone.
    Core::DiskFile second(PathOf("save.bin"), Core::DiskFile::kModeWrite);
    ASSERT_FALSE(second.HasFailed());
    // With every temporary name already taken, both saves still open. Afterwards the stale files
    // are gone and only two temporary names remain, one for each open save.
    EXPECT_EQ(Names(), (std::set<std::string>{"save.bin", "save.bin.tmp", "save.bin.tmp1"}));
    Core::WriteString(second, "second");
    // The second save closes first and the first closes last, so the last Close wins. The target
    // holds "new" as a four-byte little-endian length of 3 followed by the three letters.
    EXPECT_TRUE(second.Close());
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(ReadBytes("save.bin"), KelTest::HexBytes("03 00 00 00 6E 65 77"));
    // Neither temporary file outlives its Close.
    EXPECT_EQ(Names(), std::set<std::string>{"save.bin"});

    // Opening again closes, and so saves, what is open.
    file.Open(PathOf("next.bin"), Core::DiskFile::kModeWrite);
    file.WriteByte(1);
    // Reopening for read closes the write, which must have saved the byte for ReadByte to see it.
    file.Open(PathOf("next.bin"), Core::DiskFile::kModeRead);
    std::uint8_t byte = 0;
    EXPECT_TRUE(file.ReadByte(byte));
    EXPECT_EQ(byte, 1);
}

TEST_F(DiskFileTest, FailedSaveKeepsOldFile)
{
    WriteText("save.bin", "old");
    struct Case
    {
        const char* name;
        std::string path;
        std::function<void(Core::DiskFile&)> write;
    };
    const Case cases[] = {
        {"folder that does not exist", PathOf("missing/save.bin"), [](Core::DiskFile& f) { f.WriteByte(1); }},
        {"failure while writing", PathOf("save.bin"),
         [](Core::DiskFile& f) {
             f.WriteByte(1);
             // MarkFailed fails the stream in the middle of the save, and the later WriteByte must
             // not undo that.
             f.MarkFailed();
             f.WriteByte(2);
         }},
    };
    for (const Case& c : cases) {
        Core::DiskFile file(c.path, Core::DiskFile::kModeWrite);
        c.write(file);
        EXPECT_TRUE(file.HasFailed()) << c.name;
        // A failed save returns false from Close, leaves save.bin with its old bytes and leaves no
        // temporary file beside it.
        EXPECT_FALSE(file.Close()) << c.name;
        EXPECT_EQ(ReadBytes("save.bin"), Bytes("old")) << c.name;
        EXPECT_EQ(Names(), std::set<std::string>{"save.bin"}) << c.name;
    }
}

} // namespace

// The loaders of images, sounds, tile maps and collision files read through
// this door: only a regular file within the size limit gives its bytes, and
// a failure tells nothing there from something there that cannot be read.
TEST_F(DiskFileTest, WholeFilesAreReadOnlyFromRegularFilesWithinTheLimit)
{
    WriteText("five.bin", "12345");
    fs::create_directory(folder_ / "folder");
    ASSERT_EQ(::mkfifo(PathOf("fifo").c_str(), 0600), 0);
    // limit is the size allowed; read says whether the call should succeed, missing whether the
    // error should mark the path as absent, and reason gives a fragment the message must contain.
    struct Case
    {
        const char* name;
        std::string path;
        std::size_t limit;
        bool read;
        bool missing;
        const char* reason;
    };
    // The limit is inclusive: five bytes read with a limit of 5 but fail with a limit of 4.
    const Case cases[] = {
        {"regular file", PathOf("five.bin"), 5, true, false, ""},
        {"one byte over the limit", PathOf("five.bin"), 4, false, false, "holds more than 4 bytes"},
        {"missing file", PathOf("missing.bin"), 100, false, true, "No such file"},
        {"under a file, not a folder", PathOf("five.bin/inner"), 100, false, true, "Not a directory"},
        {"folder", PathOf("folder"), 100, false, false, "not a regular file"},
        {"FIFO", PathOf("fifo"), 100, false, false, "not a regular file"},
    };
    for (const Case& c : cases) {
        std::string bytes;
        Core::FileError error;
        EXPECT_EQ(Core::ReadRegularFile(c.path, bytes, c.limit, &error), c.read) << c.name;
        if (c.read) {
            EXPECT_EQ(bytes, "12345") << c.name;
            continue;
        }
        // missing is set only when the path does not exist, including a path that runs through a
        // regular file, never for something that exists but cannot be read.
        EXPECT_EQ(error.missing, c.missing) << c.name;
        // Each message must contain the path, so that a failure report identifies the file.
        EXPECT_NE(error.message.find(c.path), std::string::npos) << c.name << ": " << error.message;
        EXPECT_NE(error.message.find(c.reason), std::string::npos) << c.name << ": " << error.message;
    }
}
