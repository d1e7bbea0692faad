/*
 * Tests the end-game screen through the shared screen fixture. Each test starts the screen,
 * optionally without some objects and with a hook that writes or removes save files, then steps
 * the harness a counted number of updates. It then reads the state name, the texts and the medal
 * sprites' positions. The counts come from the opening and from each track's show and hide time,
 * so stepping one update past the opening lands on the first track's SHOW_LEVEL. Other tests check
 * the files the screen writes under Saves/ and that its machine and a saved game come back intact.
 */
#include "game/screens/EndGameClass.h"
#include "platform/EngineKeyTable.h"
#include "tests/game/screens/ScreenFixture.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

using namespace KelTest;

// Updates from the screen's start until the first track shows: the start,
// then two seconds of fading in.
constexpr int kOpeningUpdates = 1 + UpdatesIn(2.0);
// Each track: shown for three seconds, hidden for one.
constexpr int kShowUpdates = UpdatesIn(3.0);
// kShowUpdates + kHideUpdates is one whole track cycle; the tests step by it to move on to the
// next track.
constexpr int kHideUpdates = UpdatesIn(1.0);

class EndGame : public ScreenTest
{
protected:
    // without names the objects the screen is started without; prepare gets the harness, and the
    // tests use it to write or remove files in the game's folder.
    void StartEndGame(std::set<std::string> without = {}, const std::function<void(GameHarness&)>& prepare = {})
    {
        StartScreen(kEndgameIndex, std::move(without), prepare);
    }
    EndGameClass& Level() const { return Screen<EndGameClass>(); }
    std::string Now() const { return State<EndGameClass>(); }
    std::string ReadFile(const std::string& relative) const
    {
        // Binary mode keeps each "\r\n" as written, so the byte comparisons below hold; a file
        // that cannot be opened reads as an empty string.
        std::ifstream in(Harness().Folder().Path() + "/" + relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool FileExists(const std::string& relative) const
    {
        return std::filesystem::exists(Harness().Folder().Path() + "/" + relative);
    }
    // The medal sprite at x 0, or "" for none.
    static std::string ShownMedal()
    {
        std::string shown;
        // Each medal sprite stands at x 0 when shown, else at x 800; names at 0 are appended, so
        // two shown at once give "goldsilver" and fail the comparison.
        for (const char* medal : {"gold", "silver", "bronze"}) {
            const float x = Sprite(medal)->GetPositionX();
            if (x == 0.0f)
                shown += medal;
            else
                EXPECT_EQ(x, 800.0f) << medal;
        }
        return shown;
    }
};

TEST_F(EndGame, EnterCountsOnlyAfterTheOpening)
{
    StartEndGame();
    Harness().Step();
    EXPECT_EQ(Now(), "START");
    Harness().Step();
    EXPECT_EQ(Now(), "FADE_IN");
    // The first two steps were updates 1 and 2; this loop runs the rest of the opening, tapping
    // Enter on odd updates, and no tap may request a level before the opening ends.
    for (int update = 3; update <= kOpeningUpdates; ++update) {
        if (update % 2 == 1)
            Harness().Tap(Input::EngineKey::kEnter);
        Harness().Step();
        ASSERT_EQ(RequestedLevel(), -1) << update;
    }
    // Update kOpeningUpdates + 1 is the first to show a track, and Enter there asks for the menu.
    TapStep(Input::EngineKey::kEnter);
    EXPECT_EQ(Now(), "SHOW_LEVEL");
    EXPECT_EQ(RequestedLevel(), static_cast<int>(kMenuIndex));
}

struct MedalCase
{
    const char* best;
    const char* medal;
    const char* timing;
};

std::string Lines(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines)
        bytes += (bytes.empty() ? "" : "\r\n") + line;
    return bytes;
}

TEST_F(EndGame, EachTrackShowsItsBestTimeAndMedalInTurn)
{
    // No best shows none and earns nothing.
    const MedalCase cases[] = {
        {"60000", "gold", "01:00:00"}, {"65000", "gold", "01:05:00"}, {"70000", "silver", "01:10:00"},
        {"75000", "bronze", "01:15:00"}, {"80001", "", "01:20:00"}, {"-1", "", "--:--:--"},
    };
    constexpr int kCases = static_cast<int>(std::size(cases));
    std::vector<std::string> user;
    std::vector<std::string> medals;
    for (int track = 0; track < 10; ++track) {
        const std::string name = "level" + std::to_string(track + 1);
        // A best-time record is three lines: the level's name, "1", then the best; tracks past the
        // six cases get -1.
        user.insert(user.end(), {name, "1", track < kCases ? cases[track].best : "-1"});
        medals.insert(medals.end(), {name, "65000", "70000", "80000"});
    }
    StartEndGame({}, [&](GameHarness& harness) {
        harness.WriteFile("Saves/user.txt", Lines(user));
        harness.WriteFile("Saves/level.txt", Lines(medals));
    });
    Harness().Step(kOpeningUpdates + 1);
    // Eleven shows cover all ten tracks and then wrap back to track 1.
    for (int shown = 0; shown < 11; ++shown) {
        const int track = shown % 10;
        ASSERT_EQ(Now(), "SHOW_LEVEL") << shown;
        EXPECT_EQ(Text("level")->GetText(), "Level: " + std::to_string(track + 1));
        if (track < kCases) {
            EXPECT_EQ(ShownMedal(), cases[track].medal) << cases[track].best;
            EXPECT_EQ(Text("timing")->GetText(), cases[track].timing) << cases[track].best;
        }
        Harness().Step(kShowUpdates + kHideUpdates);
    }
}

TEST_F(EndGame, AMissingBestTimeFileIsCreatedAndShowsNoTimes)
{
    StartEndGame({}, [](GameHarness& harness) { std::filesystem::remove_all(harness.Folder().Path() + "/Saves"); });
    Harness().Step(kOpeningUpdates + 1);
    const std::string written = ReadFile("Saves/user.txt");
    EXPECT_EQ(written.size(), 149u);
    // The recreated file is the default records joined as Lines joins them, with no line break at
    // the end.
    EXPECT_EQ(written, Lines(DefaultBestTimeLines()));
    // The game's own medal times come back with it.
    EXPECT_TRUE(FileExists("Saves/level.txt"));
    for (int track = 0; track < 10; ++track) {
        EXPECT_EQ(Text("timing")->GetText(), "--:--:--") << track;
        EXPECT_EQ(ShownMedal(), "") << track;
        Harness().Step(kShowUpdates + kHideUpdates);
    }
}

// More than the ten records is no file the game wrote: it shows no times.
TEST_F(EndGame, AFileOfMoreThanTenRecordsShowsNoTimes)
{
    std::vector<std::string> user;
    for (int track = 0; track < 12; ++track)
        user.insert(user.end(), {"level" + std::to_string(track + 1), "0", std::to_string(1000 * (track + 1))});
    StartEndGame({}, [&](GameHarness& harness) { harness.WriteFile("Saves/user.txt", Lines(user)); });
    // Nine full cycles after the first show lands on the tenth track.
    Harness().Step(kOpeningUpdates + 1 + 9 * (kShowUpdates + kHideUpdates));
    EXPECT_EQ(Text("level")->GetText(), "Level: 10");
    EXPECT_EQ(Text("timing")->GetText(), "--:--:--");
    EXPECT_EQ(ShownMedal(), "") << "no medal file: no medal";
}

TEST_F(EndGame, WithoutItsObjectsTheScreenRunsItsCycle)
{
    StartEndGame({"gold", "silver", "bronze", "mainMenu", "congrats", "selector", "title", "level", "bestTiming",
                  "timing", "sound0"});
    // Two cycles after the first show, the shown track is index 2, so the cycle runs with these
    // objects missing.
    Harness().Step(kOpeningUpdates + 1 + 2 * (kShowUpdates + kHideUpdates));
    EXPECT_EQ(Level().GetShownLevel(), 2);
    TapStep(Input::EngineKey::kEnter);
    EXPECT_EQ(RequestedLevel(), static_cast<int>(kMenuIndex));
}

TEST(EndGameScreen, AStreamCarriesTheMachine)
{
    ExpectMachineRoundTrip<EndGameClass>(100);
}

TEST_F(EndGame, ASavedGameBringsTheScreenBackWithItsContent)
{
    StartEndGame();
    Harness().Step(200);
    ExpectSavedScreenLoads<EndGameClass>();
}

} // namespace
