// Shipped tracks saved during their countdown, loaded and written again:
// the same bytes, however many times the game goes round.
#include "core/MemoryFile.h"
#include "framework/Game.h"
#include "tests/game/race/drives/DriveRunner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kCycles = 10;
// Into the countdown, the music playing.
constexpr int kPassesBeforeTheSave = 30;

std::vector<std::uint8_t> Saved(Kelvane::Game& game)
{
    Core::MemoryFile file;
    game.Write(file);
    const Core::ByteBuffer& buffer = file.GetBuffer();
    return {buffer.GetData(), buffer.GetData() + buffer.GetSize()};
}

// Loads the bytes as a load does it and writes the game again.
std::vector<std::uint8_t> LoadedAndSaved(Kelvane::Game& game, const std::vector<std::uint8_t>& bytes)
{
    game.ResetForLoad();
    Core::MemoryFile file(bytes.data(), static_cast<int>(bytes.size()));
    game.Read(file);
    return file.HasFailed() ? std::vector<std::uint8_t>() : Saved(game);
}

class SavedTrack : public ::testing::TestWithParam<unsigned>
{
};

// A load starts the music again from the start of its track: the first
// load writes the save back but for the time played of the track, every
// later one writes back what the first did.
TEST_P(SavedTrack, LoadsAndWritesBackTheBytesItWasSavedAs)
{
    Drives::DriveRunner runner(GetParam());
    runner.Fixture().Harness().StepWithoutDrawing(kPassesBeforeTheSave);
    Kelvane::Game& game = runner.Fixture().Game();
    const std::vector<std::uint8_t> saved = Saved(game);
    const std::vector<std::uint8_t> first = LoadedAndSaved(game, saved);
    ASSERT_EQ(first.size(), saved.size());
    std::vector<std::uint8_t> last = first;
    for (int cycle = 2; cycle <= kCycles; ++cycle) {
        last = LoadedAndSaved(game, last);
        ASSERT_TRUE(last == first) << "cycle " << cycle << ": " << last.size() << " bytes, " << first.size()
                                   << " at the first";
    }
}

INSTANTIATE_TEST_SUITE_P(Tracks, SavedTrack, ::testing::Values(1u, 5u, 10u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "Track" + std::to_string(info.param);
                         });

} // namespace
