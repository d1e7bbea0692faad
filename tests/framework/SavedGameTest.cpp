// Saved games of a running harness game: what a load brings back, how the
// requests are carried out, and that neither a failed save nor a damaged or
// hostile file costs the game its previous file or its running level.
#include "framework/Camera.h"
#include "framework/Game.h"
#include "framework/Layer.h"
#include "framework/Level.h"
#include "framework/Sprite.h"
#include "framework/Viewport.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GameSkeleton.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using KelTest::GameHarness;

constexpr unsigned kLevels = 3;

// A game of three skeleton levels, each with a falling box "body" and an
// overlapping sprite "other" in layer1; level 0 runs after the first pass.
class SavedGame : public ::testing::Test
{
protected:
    SavedGame()
        : factory_(new KelTest::TestLevelFactory(
              {"a", "b", "c"}, std::vector<KelTest::TestLevelFactory::Builder>(kLevels, [this](unsigned index) {
                  const KelTest::Skeleton skeleton = KelTest::BuildSkeleton(index);
                  KelTest::AddFallingBox(*skeleton.layer1, "body", image_, {0.0f, 100.0f}, 32.0f);
                  KelTest::AddSprite(*skeleton.layer1, "other", image_, {10.0f, 100.0f});
                  skeleton.camera->MakeActiveListener();
                  return skeleton.level;
              })))
        , harness_(KelTest::TestGameCreator(factory_))
    {
        image_ = KelTest::WriteSolidImage(harness_, "body.png", 64, KelTest::Rgb{255, 0, 0});
        harness_.Step(1);
        freshBodyId_ = Body()->GetID();
    }

    Kelvane::Game& Game() { return harness_.Game(); }

    Kelvane::Sprite* Body()
    {
        std::vector<Kelvane::GameObject*> objects;
        Game().GetCurrentLevel()->GetGameObjects("body", objects);
        return objects.empty() ? nullptr : dynamic_cast<Kelvane::Sprite*>(objects.front());
    }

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
        for (unsigned v = 0; v < level->GetViewportsCount(); ++v) {
            const Kelvane::Viewport* viewport = level->GetViewport(v);
            out << "viewport " << viewport->GetName() << ' '
                << (viewport->GetCamera() ? viewport->GetCamera()->GetName() : "-") << '\n';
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
                    << ' ' << object->GetCollisionId() << ' ' << object->GetPhysicsId() << ' ' << named.size()
                    << ' ' << (object->GetLayer() == layer) << '\n';
            }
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
    const Kelvane::Level* before = Game().GetCurrentLevel();
    Game().Load("s1");
    harness_.Step(1);
    EXPECT_NE(Game().GetCurrentLevel(), before);
    EXPECT_EQ(Dump(), atSave);
    EXPECT_NE(atSave.find("listener camera0"), std::string::npos);
    EXPECT_NE(atSave.find("Kelvane::Sprite"), std::string::npos);

    std::vector<Kelvane::GameObject*> objects;
    Game().GetCurrentLevel()->GetAllGameObjects(objects);
    const Core::SmartPointer<Kelvane::GameObject> added = new Kelvane::GameObject();
    for (const Kelvane::GameObject* object : objects)
        EXPECT_GT(added->GetID(), object->GetID());
}

TEST_F(SavedGame, SaveThenLoadBeforeTheFrameOnlyLoads)
{
    Game().Save("s1");
    harness_.Step(1);
    Game().Save("s2");
    Game().Load("s1");
    const Kelvane::Level* before = Game().GetCurrentLevel();
    harness_.Step(1);
    EXPECT_NE(Game().GetCurrentLevel(), before);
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
    for (const char* name : {"a_gameSaved", "b_REPLAYDATA", "c_GaMeSaVeD", "gameSaved_OnReplayStart", "plain"})
        WriteSave(name, "x");
    Game().GetSavedGames(names);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"gameSaved_OnReplayStart", "plain"}));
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

TEST_F(SavedGame, MissingOrOversizedFilesAreSkippedWithTheGameUntouched)
{
    harness_.WriteFile("Saves/huge", "");
    std::filesystem::resize_file(SavePath("huge"), (std::uintmax_t{64} << 20) + 1);
    const Kelvane::Level* level = Game().GetCurrentLevel();
    for (const char* name : {"missing", "huge"}) {
        SCOPED_TRACE(name);
        Game().Load(name);
        harness_.Step(1);
        EXPECT_EQ(Game().GetCurrentLevel(), level);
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

TEST_F(SavedGame, HostileSavesRebuildTheRunningLevel)
{
    harness_.Step(3);
    Game().Save("valid");
    harness_.Step(1);
    const std::string valid = FileBytes("valid");
    ASSERT_GT(valid.size(), 256u);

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
        // The collision-asset count leads the file.
        {"asset count", std::string(4, '\xff') + valid.substr(4)},
    };
    for (std::size_t size = 0; size < valid.size(); size += size < 256 ? 1 : 97)
        cases.push_back({"prefix " + std::to_string(size), valid.substr(0, size)});

    testing::internal::CaptureStderr();
    for (const Case& hostile : cases) {
        SCOPED_TRACE(hostile.name);
        WriteSave("hostile", hostile.bytes);
        const Kelvane::Level* before = Game().GetCurrentLevel();
        Game().Load("hostile");
        ASSERT_EQ(harness_.Step(1), 1);
        // A new level of the same index, built as a level change builds it.
        EXPECT_NE(Game().GetCurrentLevel(), before);
        EXPECT_EQ(Game().GetCurrentLevelIndex(), 0u);
        ASSERT_NE(Body(), nullptr);
        EXPECT_EQ(Body()->GetID(), freshBodyId_);
        EXPECT_EQ(FileBytes("hostile"), hostile.bytes);
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("hostile"), std::string::npos);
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
