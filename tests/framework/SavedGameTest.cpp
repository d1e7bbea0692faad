// Saved games of a running harness game: what a load brings back, how the
// requests are carried out, and that neither a failed save nor a damaged or
// hostile file costs the game its previous file or its running level.
#include "collision/CollisionResults.h"
#include "core/SmartPointer.h"
#include "core/String.h"
#include "framework/Camera.h"
#include "framework/Circle.h"
#include "framework/Game.h"
#include "framework/SavedGameVersion.h"
#include "framework/JukeBox.h"
#include "framework/Layer.h"
#include "framework/Level.h"
#include "framework/Line.h"
#include "framework/Sound.h"
#include "framework/Sprite.h"
#include "framework/Text.h"
#include "framework/Viewport.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GameSkeleton.h"
#include "tests/support/StderrLines.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using KelTest::GameHarness;

constexpr unsigned kLevels = 3;

std::string Int32Bytes(std::int32_t value)
{
    return std::string(reinterpret_cast<const char*>(&value), 4);
}

// A game of three levels, each a skeleton with the saved-game content of the
// game skeleton. The game refuses every contact, so the boxes fall freely.
// Level 0 runs after the first pass.
class SavedGame : public ::testing::Test
{
protected:
    SavedGame()
        : factory_(new KelTest::TestLevelFactory(
              {"a", "b", "c"},
              std::vector<KelTest::TestLevelFactory::Builder>(kLevels, [this](unsigned index) { return Build(index); })))
        , harness_(KelTest::TestGameCreator(factory_))
    {
        image_ = KelTest::WriteSolidImage(harness_, "body.png", 64, KelTest::Rgb{255, 0, 0});
        KelTest::WriteSavedGameResources(harness_, kLevels);
        static_cast<KelTest::TestGame&>(Game()).queryCollision = [](auto*, auto*, float&, float&) { return false; };
        harness_.Step(1);
        freshBodyId_ = Body()->GetID();
    }

    Kelvane::Level* Build(unsigned index)
    {
        const KelTest::Skeleton skeleton = KelTest::BuildSkeleton(index);
        KelTest::AddSavedGameContent(skeleton, index, image_);
        return skeleton.level;
    }

    Kelvane::Game& Game() { return harness_.Game(); }

    Kelvane::Sprite* Named(const std::string& name)
    {
        std::vector<Kelvane::GameObject*> objects;
        Game().GetCurrentLevel()->GetGameObjects(name, objects);
        return objects.empty() ? nullptr : dynamic_cast<Kelvane::Sprite*>(objects.front());
    }
    Kelvane::Sprite* Body() { return Named("body"); }

    std::string SavePath(const std::string& name) const { return harness_.Folder().Path() + "/Saves/" + name; }

    std::string FileBytes(const std::string& name) const
    {
        std::ifstream in(SavePath(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    void WriteSave(const std::string& name, const std::string& bytes) const
    {
        harness_.WriteFile("Saves/" + name, bytes);
    }

    // The collided-sprite ids a save of the current state stores, in the
    // order it stores them.
    std::string CollidedSpriteIds()
    {
        std::vector<Kelvane::GameObject*> objects;
        Game().GetCurrentLevel()->GetAllGameObjects(objects);
        std::string ids;
        for (const Kelvane::GameObject* object : objects) {
            if (!dynamic_cast<const Kelvane::Sprite*>(object))
                continue;
            const Kelvane::CollisionResultsHandle results = object->GetCollisionResults();
            for (const bool geometry : {false, true}) {
                for (int i = 0; i < results.GetNumberOfCollidedSprites(geometry); ++i)
                    ids += Int32Bytes(static_cast<std::int32_t>(results.GetCollidedSprite(i, geometry)->GetID()));
            }
        }
        return ids;
    }

    static std::string NameOf(const void* object)
    {
        return object ? static_cast<const Kelvane::GameObject*>(object)->GetName() : "-";
    }

    // What only some classes hold.
    static void DumpDetails(std::ostream& out, const Kelvane::GameObject& object)
    {
        if (const auto* text = dynamic_cast<const Kelvane::Text*>(&object))
            out << " text " << text->GetText();
        if (const auto* sound = dynamic_cast<const Kelvane::Sound*>(&object))
            out << " sound " << sound->GetFileName() << ' ' << sound->GetLooping() << ' ' << sound->IsPlaying();
        if (const auto* line = dynamic_cast<const Kelvane::Line*>(&object))
            out << " line " << line->GetStart().x << ' ' << line->GetStart().y << ' ' << line->GetEnd().x << ' '
                << line->GetEnd().y;
        if (const auto* circle = dynamic_cast<const Kelvane::Circle*>(&object))
            out << " circle " << circle->GetRadius();
        if (!dynamic_cast<const Kelvane::Sprite*>(&object))
            return;
        // Each entry by the owner its collision id names and by the sprite
        // the entry holds.
        const Kelvane::CollisionResultsHandle results = object.GetCollisionResults();
        const Collision2D::CollisionResults* records = results.GetResults();
        for (const bool geometry : {false, true}) {
            out << (geometry ? " geometry" : " rectangles");
            for (int i = 0; i < results.GetNumberOfCollidedSprites(geometry); ++i) {
                const void* held = geometry ? records->geometries[i].otherUserData : records->rectangles[i].otherUserData;
                out << ' ' << NameOf(results.GetCollidedSprite(i, geometry)) << '/' << NameOf(held);
            }
        }
    }

    // Everything a load must bring back, as text.
    std::string Dump()
    {
        std::ostringstream out;
        const Kelvane::Level* level = Game().GetCurrentLevel();
        out << "level " << Game().GetCurrentLevelIndex() << ' ' << Game().GetRequestedLevelIndex() << ' '
            << Game().IsLevelChangeRequested() << ' ' << Kelvane::Game::IsOneWayCollision() << ' '
            << Game().GetTitle() << " ids " << Kelvane::GameObject::GetObjectIdCounter() << '\n';
        const Kelvane::Camera* listener = Kelvane::Camera::GetActiveListener();
        out << "listener " << (listener ? listener->GetName() : "-") << '\n';
        if (const Kelvane::JukeBox* jukeBox = level->GetJukeBox()) {
            out << "jukebox " << jukeBox->GetTrackData().size() << ' ' << jukeBox->GetCurrentTrack() << ' '
                << jukeBox->IsPlaying() << '\n';
        }
        for (unsigned v = 0; v < level->GetViewportsCount(); ++v) {
            const Kelvane::Viewport* viewport = level->GetViewport(v);
            out << "viewport " << viewport->GetName() << ' '
                << (viewport->GetCamera() ? viewport->GetCamera()->GetName() : "-") << ' ' << viewport->GetBackground()
                << '\n';
        }
        for (unsigned l = 0; l < level->GetLayersCount(); ++l) {
            const Kelvane::Layer* layer = level->GetLayer(l);
            out << "layer " << layer->GetName() << ' ' << layer->GetIndex() << ' ' << layer->GetZOrder() << ' '
                << int{layer->GetCollisionId()} << '\n';
            std::vector<Kelvane::GameObject*> objects;
            layer->GetGameObjects(objects);
            for (const Kelvane::GameObject* object : objects) {
                std::vector<Kelvane::GameObject*> named;
                layer->GetGameObjectsByName(object->GetName(), named);
                out << "  " << object->GetClassName() << ' ' << object->GetID() << ' ' << object->GetName() << ' '
                    << std::bit_cast<std::uint32_t>(object->GetPositionX()) << ' '
                    << std::bit_cast<std::uint32_t>(object->GetPositionY()) << ' ' << object->GetRotationAngle()
                    << ' ' << object->GetScaleX() << ' ' << object->GetScaleY() << ' ' << object->IsDestroyed()
                    << ' ' << object->GetVisible() << ' ' << object->GetCollisionId() << ' '
                    << object->GetPhysicsId() << ' ' << named.size() << ' ' << (object->GetLayer() == layer);
                DumpDetails(out, *object);
                out << '\n';
            }
            std::vector<Kelvane::GameObject*> queued;
            layer->GetQueuedGameObjects(queued);
            for (const Kelvane::GameObject* object : queued)
                out << "  queued " << object->GetID() << ' ' << object->GetName() << '\n';
        }
        return out.str();
    }

    KelTest::TestLevelFactory* factory_;
    std::string image_;
    // The body's id in a freshly built level.
    std::uint32_t freshBodyId_ = 0;
    GameHarness harness_;
};

TEST_F(SavedGame, SaveOnePassLoadOnePassGivesTheStateAfterTheSavePass)
{
    harness_.Step(3);
    Game().SetTitle("saved title");
    // Both requests are carried out at the start of the next pass, which
    // then simulates.
    Game().Save("s1");
    harness_.Step(1);
    const std::string atSave = Dump();
    Game().SetTitle("other title");
    // Held, so that the loaded level cannot take its address.
    const Core::SmartPointer<Kelvane::Level> before = Game().GetCurrentLevel();
    Game().Load("s1");
    harness_.Step(1);
    EXPECT_NE(Game().GetCurrentLevel(), before.Get());
    EXPECT_EQ(Dump(), atSave);
    // The dump holds what the level was built with.
    for (const char* part : {"listener camera0", "jukebox 1 0 1", "sky.png", "text Lap 1", "tone.wav 1 1",
                             "line -50 10 50 20", "circle 12.5", "rectangles box/box geometry other/other",
                             "Kelvane::Sprite 4 far"})
        EXPECT_NE(atSave.find(part), std::string::npos) << part;

    std::vector<Kelvane::GameObject*> objects;
    Game().GetCurrentLevel()->GetAllGameObjects(objects);
    const Core::SmartPointer<Kelvane::GameObject> added = new Kelvane::GameObject();
    for (const Kelvane::GameObject* object : objects)
        EXPECT_GT(added->GetID(), object->GetID());
}

// The mouse outside the window shows the system's pointer; a game saved so
// and loaded leaves it showing, the mouse where it is.
TEST_F(SavedGame, TheSystemPointerShownAtTheSaveShowsAfterTheLoad)
{
    harness_.MoveMouse(-20, 300);
    harness_.Step(1);
    ASSERT_TRUE(harness_.Input().IsCursorShown());
    Game().Save("s1");
    harness_.Step(1);
    Game().Load("s1");
    harness_.Step(1);
    EXPECT_TRUE(harness_.Input().IsCursorShown());
}

TEST_F(SavedGame, FindSpriteByIdSearchesEveryLayerOfTheCurrentLevel)
{
    // The level's objects join their layers in its first pass.
    harness_.Step(1);
    std::vector<Kelvane::GameObject*> objects;
    Game().GetCurrentLevel()->GetGameObjects("line", objects);
    ASSERT_EQ(objects.size(), 1u);
    const std::pair<std::int32_t, Kelvane::Sprite*> cases[] = {
        {static_cast<std::int32_t>(Body()->GetID()), Body()},
        {static_cast<std::int32_t>(Named("far")->GetID()), Named("far")},
        // A line is no sprite.
        {static_cast<std::int32_t>(objects.front()->GetID()), nullptr},
        {999999, nullptr},
        {-1, nullptr},
    };
    for (const auto& [id, sprite] : cases)
        EXPECT_EQ(Kelvane::Sprite::FindSpriteById(id), sprite) << id;
}

// The stored ids give the collision results their sprites again: a rectangle
// entry the sprite of that id in any layer, a geometry entry only one in the
// sprite's own layer, and an id found nowhere null, without failing the load.
TEST_F(SavedGame, CollidedSpriteIdsFindTheirSpritesOnLoad)
{
    harness_.Step(2);
    // The results the save at the start of the next pass stores.
    const std::string ids = CollidedSpriteIds();
    Game().Save("ids");
    harness_.Step(1);
    const std::string valid = FileBytes("ids");
    const std::size_t at = valid.find(ids);
    ASSERT_FALSE(ids.empty());
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(valid.find(ids, at + 1), std::string::npos);
    const auto allIdsAs = [&](std::uint32_t id) {
        std::string bytes = valid;
        for (std::size_t i = 0; i < ids.size(); i += 4)
            bytes.replace(at + i, 4, Int32Bytes(static_cast<std::int32_t>(id)));
        return bytes;
    };

    // What the body's entries hold once the load is done, before the
    // collision engine runs again.
    std::string held;
    static_cast<KelTest::TestGame&>(Game()).onPreUpdate = [&](float) {
        const Collision2D::CollisionResults* results = Body()->GetCollisionResults().GetResults();
        held = NameOf(results->rectangles[0].otherUserData) + ' ' + NameOf(results->geometries[0].otherUserData);
    };
    const struct
    {
        std::string name;
        std::string bytes;
        std::string held;
    } cases[] = {
        {"as saved", valid, "box other"},
        {"found nowhere", allIdsAs(999999), "- -"},
        {"in another layer", allIdsAs(Named("far")->GetID()), "far -"},
    };
    testing::internal::CaptureStderr();
    for (const auto& loaded : cases) {
        SCOPED_TRACE(loaded.name);
        WriteSave("ids", loaded.bytes);
        Game().Load("ids");
        harness_.Step(1);
        EXPECT_EQ(held, loaded.held);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(SavedGame, SaveThenLoadBeforeTheFrameOnlyLoads)
{
    Game().Save("s1");
    harness_.Step(1);
    Game().Save("s2");
    Game().Load("s1");
    // Held, so that the loaded level cannot take its address.
    const Core::SmartPointer<Kelvane::Level> before = Game().GetCurrentLevel();
    harness_.Step(1);
    EXPECT_NE(Game().GetCurrentLevel(), before.Get());
    EXPECT_FALSE(std::filesystem::exists(SavePath("s2")));
}

TEST_F(SavedGame, LoadDoesNotCountIntoTheNextFrameTime)
{
    Game().Save("s1");
    harness_.Step(1);
    Game().SetFixedFrameTime(0.0);
    Game().Load("s1");
    harness_.Step(1);
    const float y = Body()->GetPositionY();
    harness_.Step(1);
    // A measured pass of a headless game is far below a second; a load
    // counted into it would not be, the level's images being read again.
    EXPECT_LT(std::abs(Body()->GetPositionY() - y), 5.0f);
    Game().SetFixedFrameTime(GameHarness::kFixedFrameTime);
}

// Passes run before the save: none, so the body has not been stepped yet,
// or two, so it is already falling.
class SavedFall : public SavedGame, public ::testing::WithParamInterface<int>
{
};

TEST_P(SavedFall, BodyContinuesBitIdenticallyAfterALoad)
{
    const auto trace = [this](int passes) {
        std::vector<std::uint64_t> positions;
        for (int i = 0; i < passes; ++i) {
            harness_.Step(1);
            positions.push_back(std::uint64_t{std::bit_cast<std::uint32_t>(Body()->GetPositionX())} << 32 |
                                std::bit_cast<std::uint32_t>(Body()->GetPositionY()));
        }
        return positions;
    };
    harness_.Step(GetParam());
    Game().Save("fall");
    const std::vector<std::uint64_t> straight = trace(60);
    Game().Load("fall");
    const std::vector<std::uint64_t> reloaded = trace(60);
    EXPECT_EQ(reloaded, straight);
    EXPECT_NE(straight.front(), straight.back());
}

INSTANTIATE_TEST_SUITE_P(PassesBeforeTheSave, SavedFall, ::testing::Values(0, 2));

TEST_F(SavedGame, PendingLevelChangeIsCarriedOutRightAfterTheLoad)
{
    Game().GoToNextLevel();
    Game().Save("change");
    harness_.Step(1);
    ASSERT_EQ(Game().GetCurrentLevelIndex(), 1u);
    Game().GoToFirstLevel();
    harness_.Step(1);
    ASSERT_EQ(Game().GetCurrentLevelIndex(), 0u);
    Game().Load("change");
    harness_.Step(1);
    EXPECT_EQ(Game().GetCurrentLevelIndex(), 1u);
    EXPECT_FALSE(Game().IsLevelChangeRequested());
}

TEST_F(SavedGame, NamesAreReducedToAFileInsideTheSavesFolder)
{
    Game().Save("..\\x");
    harness_.Step(1);
    EXPECT_TRUE(std::filesystem::exists(SavePath("x")));
    std::filesystem::remove(SavePath("x"));
    Game().Save("../x");
    harness_.Step(1);
    EXPECT_TRUE(std::filesystem::exists(SavePath("x")));
    EXPECT_FALSE(std::filesystem::exists(harness_.Folder().Path() + "/x"));

    const std::vector<std::string> before = [&] {
        std::vector<std::string> names;
        Game().GetSavedGames(names);
        return names;
    }();
    const Kelvane::Level* level = Game().GetCurrentLevel();
    Game().Save("");
    Game().Load("..");
    Game().Load(".");
    harness_.Step(1);
    EXPECT_EQ(Game().GetCurrentLevel(), level);
    std::vector<std::string> after;
    Game().GetSavedGames(after);
    EXPECT_EQ(after, before);
}

TEST_F(SavedGame, SavedGamesListPlainFilesButTheReplayPair)
{
    std::vector<std::string> names;
    Game().GetSavedGames(names);
    EXPECT_TRUE(names.empty());

    std::filesystem::create_directory(SavePath("folder"));
    ASSERT_EQ(::mkfifo(SavePath("fifo").c_str(), 0600), 0);
    // What killed saves left behind is no saved game either.
    for (const char* name : {"a_gameSaved", "b_REPLAYDATA", "c_GaMeSaVeD", "gameSaved_OnReplayStart", "plain",
                             "plain.tmp", "plain.tmp1", "plain.tmp42"})
        WriteSave(name, "x");
    Game().GetSavedGames(names);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"gameSaved_OnReplayStart", "plain"}));
}

// A game saved under a temporary's name would be deleted by the next save
// of its target, and one saved under a file the game keeps would replace it.
TEST_F(SavedGame, NamesOfTemporariesAndOfTheGamesOwnFilesAreRefusedAndNotListed)
{
    Game().ReserveSavesFileName("user.txt");
    WriteSave("user.txt", "records");
    const struct
    {
        const char* name;
        const char* reason;
    } cases[] = {
        {"slot.tmp", "a save writes its new file under such a name"},
        {"keep.tmp2", "a save writes its new file under such a name"},
        {"..\\user.txt", "the game keeps its own file \"user.txt\""},
        {"USER.TXT", "the game keeps its own file \"user.txt\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        Game().Save(c.name);
        harness_.Step(1);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        const std::string file = Core::GetStoredFileName(c.name);
        EXPECT_EQ(std::filesystem::exists(SavePath(file)), file == "user.txt");
    }
    EXPECT_EQ(FileBytes("user.txt"), "records");

    for (const char* name : {"slot", "keep"}) {
        Game().Save(name);
        harness_.Step(1);
    }
    std::vector<std::string> names;
    Game().GetSavedGames(names);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"keep", "slot"}));
}

TEST_F(SavedGame, ConstructionCreatesTheSavesFolders)
{
    std::filesystem::remove_all(harness_.Folder().Path() + "/Saves");
    harness_.BuildGame(KelTest::TestGameCreator(new KelTest::TestLevelFactory({"a"})));
    EXPECT_TRUE(std::filesystem::is_directory(harness_.Folder().Path() + "/Saves"));
    EXPECT_TRUE(std::filesystem::is_directory(harness_.Folder().Path() + "/Saves/Playback"));
}

TEST_F(SavedGame, SaveFailingForLackOfSpaceKeepsThePreviousFile)
{
    Game().Save("s1");
    harness_.Step(1);
    const std::string previous = FileBytes("s1");
    ASSERT_GT(previous.size(), 64u);

    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit original = limit;
    limit.rlim_cur = 64;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    testing::internal::CaptureStderr();
    Game().Save("s1");
    harness_.Step(1);
    const std::string errors = testing::internal::GetCapturedStderr();
    ::setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(FileBytes("s1"), previous);
    EXPECT_NE(errors.find("s1"), std::string::npos);
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(harness_.Folder().Path() + "/Saves"))
        entries.push_back(entry.path().filename().string());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"Playback", "s1"}));
    EXPECT_EQ(harness_.Step(2), 2);
}

// A saved game or replay that is there but cannot be read is skipped with one
// line naming it and why; a missing one is skipped without a word.
TEST_F(SavedGame, FilesThatCannotBeReadAreSkippedWithTheGameUntouchedAndNamed)
{
    const struct
    {
        const char* what;
        std::function<void(const std::string& path)> make;
        const char* reason;
    } cases[] = {
        {"missing", [](const std::string&) {}, nullptr},
        {"oversized",
         [](const std::string& path) {
             std::ofstream{path};
             std::filesystem::resize_file(path, (std::uintmax_t{64} << 20) + 1);
         },
         "larger than 64 MiB"},
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); }, "not a regular file"},
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "not a regular file"},
        {"a symlink loop", [](const std::string& path) { std::filesystem::create_symlink(path, path); },
         "symbolic links"},
        {"no permission",
         [](const std::string& path) {
             std::ofstream{path} << "x";
             std::filesystem::permissions(path, std::filesystem::perms::none);
         },
         "ermission denied"},
    };
    const Kelvane::Level* level = Game().GetCurrentLevel();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Permissions do not hold the superuser back: the file would read.
        if (std::string(c.what) == "no permission" && ::geteuid() == 0)
            continue;
        std::string name = c.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        c.make(SavePath(name));
        c.make(SavePath(name + "_replayData"));
        for (const bool replay : {false, true}) {
            testing::internal::CaptureStderr();
            if (replay)
                Game().ReplayStart(name);
            else
                Game().Load(name);
            harness_.Step(1);
            const std::string said = testing::internal::GetCapturedStderr();
            EXPECT_EQ(Game().GetCurrentLevel(), level);
            EXPECT_FALSE(Game().IsReplaying());
            if (c.reason)
                KelTest::ExpectOneLineNaming(said, SavePath(replay ? name + "_replayData" : name), c.reason);
            else
                EXPECT_EQ(said, "");
        }
    }
}

// Replaces the length-prefixed class name of the occurrence-th (from the end
// when negative) reference to from with to.
std::string RenameClass(std::string bytes, const std::string& from, const std::string& to, int occurrence)
{
    const auto prefixed = [](const std::string& name) {
        const auto length = static_cast<std::uint32_t>(name.size());
        return std::string(reinterpret_cast<const char*>(&length), 4) + name;
    };
    const std::string pattern = prefixed(from);
    std::vector<std::size_t> found;
    for (std::size_t at = bytes.find(pattern); at != std::string::npos; at = bytes.find(pattern, at + 1))
        found.push_back(at);
    const std::size_t index = occurrence >= 0 ? static_cast<std::size_t>(occurrence) : found.size() - 1;
    EXPECT_LT(index, found.size()) << from;
    if (index < found.size())
        bytes.replace(found[index], pattern.size(), prefixed(to));
    return bytes;
}

TEST_F(SavedGame, DamagedSavesLeaveTheRunningGameAsItWas)
{
    // A save whose Game fields all differ from the running game's: level 1,
    // a title of its own, recording on and, patched in, another resolution.
    ASSERT_EQ(Game().GetResolutionWidth(), 800);
    ASSERT_EQ(Game().GetResolutionHeight(), 600);
    Game().GoToLevel(1u);
    harness_.Step(3);
    Game().SetTitle("Saved");
    // The recording's state is saved at the next pass, with recording on.
    Game().ReplayRecordingStart("v");
    harness_.Step(1);
    Game().ReplayRecordingStop();
    harness_.Step(1);
    std::string valid = FileBytes("v_gameSaved");
    const std::string resolution = Int32Bytes(800) + Int32Bytes(600) + Int32Bytes(1);
    const std::size_t at = valid.find(resolution);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(valid.find(resolution, at + 1), std::string::npos);
    valid.replace(at, 8, Int32Bytes(1024) + Int32Bytes(768));
    WriteSave("valid", valid);

    // The running game: level 0, its boxes falling for a while.
    Game().GoToLevel(0u);
    harness_.Step(20);
    Game().SetTitle("Running");

    struct Case
    {
        std::string name;
        std::string bytes;
    };
    std::vector<Case> cases = {
        {"empty", ""},
        {"level as layer", RenameClass(valid, "Kelvane::Level", "Kelvane::Layer", 0)},
        {"physics as sprite", RenameClass(valid, "Physics2D::PhysicsEngine", "Kelvane::Sprite", -1)},
        {"listener as text", RenameClass(valid, "Kelvane::Camera", "Kelvane::Text", -1)},
        {"object as body", RenameClass(valid, "Kelvane::Sprite", "Physics2D::RigidBody", 0)},
        // The collision-asset count follows the mark and the version.
        {"asset count", valid.substr(0, 8) + std::string(4, '\xff') + valid.substr(12)},
    };
    // Every cut through the Game's own fields and the start of the physics
    // engine that follows them, and a spread of cuts elsewhere.
    const std::size_t fieldsStart = at - 8;
    const std::size_t fieldsEnd = valid.rfind("Physics2D::PhysicsEngine") + 64;
    for (std::size_t size = 0; size < valid.size(); ++size) {
        if (size < 256 || (size >= fieldsStart && size <= fieldsEnd) || size % 397 == 0)
            cases.push_back({"prefix " + std::to_string(size), valid.substr(0, size)});
    }

    testing::internal::CaptureStderr();
    for (const Case& hostile : cases) {
        SCOPED_TRACE(hostile.name);
        WriteSave("hostile", hostile.bytes);
        const float height = Body()->GetPositionY();
        Game().Load("hostile");
        ASSERT_EQ(harness_.Step(1), 1);
        EXPECT_EQ(Game().GetTitle(), "Running");
        EXPECT_EQ(Game().GetResolutionWidth(), 800);
        EXPECT_EQ(Game().GetResolutionHeight(), 600);
        EXPECT_FALSE(Game().IsRecording());
        EXPECT_EQ(Game().GetCurrentLevelIndex(), 0u);
        EXPECT_FALSE(Game().IsLevelChangeRequested());
        // The body fell on from where it was, not from a new level's start.
        ASSERT_NE(Body(), nullptr);
        EXPECT_LT(Body()->GetPositionY(), height);
        EXPECT_EQ(FileBytes("hostile"), hostile.bytes);
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("hostile"), std::string::npos);

    // Whole, the file gives every field of its own.
    Game().Load("valid");
    harness_.Step(1);
    EXPECT_EQ(Game().GetTitle(), "Saved");
    EXPECT_EQ(Game().GetResolutionWidth(), 1024);
    EXPECT_EQ(Game().GetResolutionHeight(), 768);
    EXPECT_TRUE(Game().IsRecording());
    EXPECT_EQ(Game().GetCurrentLevelIndex(), 1u);

    // A pass after a failed load is the pass the game would have run.
    Game().Save("kept");
    harness_.Step(1);
    Game().Load("kept");
    harness_.Step(2);
    const std::string expected = Dump();
    Game().Load("kept");
    harness_.Step(1);
    WriteSave("hostile", valid.substr(0, valid.size() / 2));
    testing::internal::CaptureStderr();
    Game().Load("hostile");
    harness_.Step(1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Dump(), expected);
}

// The record's head tells a file of an earlier build, or of another version
// of the record, from a damaged one, and the line says which.
TEST_F(SavedGame, AFileOfAnotherBuildIsToldFromADamagedOne)
{
    Game().Save("valid");
    harness_.Step(1);
    const std::string valid = FileBytes("valid");
    std::uint32_t version = 0;
    std::memcpy(&version, valid.data() + 4, 4);
    const struct
    {
        const char* what;
        std::string bytes;
        std::string reason;
    } cases[] = {
        {"earlier", valid.substr(8), "an earlier build"},
        {"later", valid.substr(0, 4) + Int32Bytes(static_cast<std::int32_t>(version + 1)) + valid.substr(8),
         "of version " + std::to_string(version + 1)},
        {"damaged", valid.substr(0, valid.size() / 2), "the file is damaged"},
        // Too short for the head of any build's saved game.
        {"empty", "", "the file is damaged"},
        {"mark only", valid.substr(0, 4), "the file is damaged"},
    };
    const float height = Body()->GetPositionY();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSave(c.what, c.bytes);
        testing::internal::CaptureStderr();
        Game().Load(c.what);
        harness_.Step(1);
        KelTest::ExpectOneLineNaming(testing::internal::GetCapturedStderr(), SavePath(c.what), c.reason);
        ASSERT_NE(Body(), nullptr);
        EXPECT_LT(Body()->GetPositionY(), height);
    }
}

// A saved game of the previous version, whose records of this content are
// those of the current one, loads as the current one does, and the game's
// other saves (best times, ghosts) stay as they were.
TEST_F(SavedGame, AFileOfThePreviousVersionLoadsAsItWasWritten)
{
    Game().Save("current");
    harness_.Step(1);
    std::string previous = FileBytes("current");
    previous.replace(4, 4, Int32Bytes(static_cast<std::int32_t>(Kelvane::kPreviousSavedGameVersion)));
    WriteSave("previous", previous);
    const std::string bestTimes = "level1\r\n12345\r\n";
    const std::string ghost = Int32Bytes(3) + Int32Bytes(0) + Int32Bytes(0) + Int32Bytes(0);
    harness_.WriteFile("Saves/user.txt", bestTimes);
    harness_.WriteFile("Saves/Playback/playback1.bin", ghost);
    Game().Load("current");
    harness_.Step(1);
    const std::string expected = Dump();
    harness_.Step(5);
    testing::internal::CaptureStderr();
    Game().Load("previous");
    harness_.Step(1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Dump(), expected);
    EXPECT_EQ(FileBytes("user.txt"), bestTimes);
    EXPECT_EQ(FileBytes("Playback/playback1.bin"), ghost);
}

TEST_F(SavedGame, LevelIndicesBeyondTheFactoryRejectTheFile)
{
    Game().GoToLastLevel();
    Game().Save("far");
    harness_.Step(1);
    Game().GoToFirstLevel();
    harness_.Step(1);
    factory_->countOverride = 2;
    testing::internal::CaptureStderr();
    Game().Load("far");
    harness_.Step(1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Game().GetCurrentLevelIndex(), 0u);
    EXPECT_FALSE(Game().IsLevelChangeRequested());
    ASSERT_NE(Body(), nullptr);
    EXPECT_EQ(Body()->GetID(), freshBodyId_);
}

TEST_F(SavedGame, ViewportsStoreTheRunningLevelsNameForTheirBackgroundFolder)
{
    Game().GetCurrentLevel()->SetName("dunes");
    Game().Save("named");
    harness_.Step(1);
    const std::string name = "dunes";
    const auto length = static_cast<std::uint32_t>(name.size());
    // The viewport's copy, then the level's own name.
    const std::string stored = std::string(reinterpret_cast<const char*>(&length), 4) + name;
    const std::string bytes = FileBytes("named");
    const std::size_t first = bytes.find(stored);
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(bytes.find(stored, first + 1), std::string::npos);
}

} // namespace
