/*
 * Builds one level per CreateLevel call: it first remakes every collision actor and gives it to
 * the game, then BuildSkeleton makes the level from its skeleton row with three layers, a camera
 * in layer 2, a full-screen viewport and, on race rows, a looping jukebox. The content comes last,
 * between the HUD layer's and layer 2's collision files, through a builder that can be swapped per
 * index, as can the level's maker. The raw pointers kept here describe only the latest build.
 */
#include "game/app/MyLevelFactory.h"

#include "core/NativePath.h"
#include "core/RegularFile.h"
#include "core/ReportOnce.h"
#include "framework/Camera.h"
#include "framework/Game.h"
#include "framework/JukeBox.h"
#include "framework/Layer.h"
#include "framework/Level.h"
#include "framework/Viewport.h"
#include "game/common/ContactFilters.h"
#include "game/common/DunehopClass.h"
#include "game/data/CollisionActorBuilder.h"
#include "game/data/generated/JukeBoxTrack.h"

#include <array>
#include <ctime>
#include <string>
#include <vector>

// QueryLevelCollision indexes the filter table by level index, so both tables must have the same
// length.
static_assert(kContactFilterSlots == MyLevelFactory::kLevelsCount, "one filter slot per level");

// Defaults that SetContentBuilder and SetLevelCreator can replace; ResetObjectGlobals leaves both
// tables alone, so a replacement lasts from one level to the next.
MyLevelFactory::MyLevelFactory()
{
    // Every level's content comes from its rows of the level tables.
    contentBuilders_.fill([](MyLevelFactory& factory, unsigned index) { factory.BuildLevelObjects(index); });
    for (unsigned index = 0; index < levelCreators_.size(); ++index)
        levelCreators_[index] = kLevelSkeletons[index].createLevel;
}

Kelvane::Level* MyLevelFactory::CreateLevel(int index)
{
    // Runs on every call, before the index is checked.
    BuildCollisionActors();
    if (index < 0 || index >= kLevelsCount)
        return nullptr;
    return BuildSkeleton(static_cast<unsigned>(index));
}

bool MyLevelFactory::GetLevelIndex(const std::string& name, int& index)
{
    // The first exact match wins: "level1" gives 2, while "Level1" gives false.
    for (unsigned i = 0; i < kLevelSkeletons.size(); ++i) {
        if (name == kLevelSkeletons[i].name) {
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

void MyLevelFactory::ResetObjectGlobals()
{
    cameras_.fill(nullptr);
    viewport_ = nullptr;
    hudLayer_ = nullptr;
    layer1_ = nullptr;
    layer2_ = nullptr;
    jukeBox_ = nullptr;
    levels_.fill(nullptr);
    createdObjects_.clear();
}

void MyLevelFactory::BuildCollisionActors()
{
    // In slot order into the emptied asset list, so a sprite's collision actor
    // index names the same actor in both.
    for (unsigned slot = 0; slot < kCollisionActorsCount; ++slot) {
        collisionActors_[slot] = MakeCollisionActor(kCollisionActors[slot]);
        GetGame()->AddCollisionAssets(collisionActors_[slot]);
    }
}

void MyLevelFactory::CreateJukeBox()
{
    jukeBox_ = new Kelvane::JukeBox(
        std::vector<std::string>{Kelvane::Game::GetDirectory() + "\\Resources\\" + kJukeBoxTrack});
    jukeBox_->SetFadeTime(0.0f);
    // SeedShuffle is called on the class, not on this jukebox; this one plays unshuffled, its
    // single track repeating.
    Kelvane::JukeBox::SeedShuffle(static_cast<unsigned>(std::time(nullptr)));
    jukeBox_->SetShuffle(false);
    jukeBox_->SetRepeat(true);
    jukeBox_->PlayMusic(-1);
    jukeBox_->SetMusicVolume(1.0f, 0.0f);
}

void MyLevelFactory::LoadLevelCollision(unsigned index, unsigned layer)
{
    // The layer number indexes this array, so at() throws std::out_of_range for a layer above 2.
    const std::array<Kelvane::Layer*, 3> layers = {hudLayer_, layer1_, layer2_};
    const std::string path = LevelCollisionPath(index, layer);
    // The level goes on without the file's ground, but says so, once: a
    // track without ground restarts over and over, building it again.
    Core::FileError error;
    if (!layers.at(layer)->ReadInformation_StaticCollision(path, &error))
        Core::ReportOnce("Ground \"" + Core::NativePath(path) + "\" not loaded: " + error.message + ".");
}

std::string MyLevelFactory::LevelCollisionPath(unsigned index, unsigned layer)
{
    // Uses the level index, not the track number: "level1", at index 2, with layer 0 reads
    // level2_layer0.txt under Resources\Layers Collisions.
    return Kelvane::Game::GetDirectory() + "\\Resources\\Layers Collisions\\level" + std::to_string(index) +
           "_layer" + std::to_string(layer) + ".txt";
}

void MyLevelFactory::SetContentBuilder(unsigned index, ContentBuilder builder)
{
    // at() throws for an index past the levels; the new builder runs from the next build of that
    // index on.
    contentBuilders_.at(index) = std::move(builder);
}

void MyLevelFactory::SetLevelCreator(unsigned index, LevelCreator create)
{
    levelCreators_.at(index) = create;
}

Kelvane::Level* MyLevelFactory::BuildSkeleton(unsigned index)
{
    const LevelSkeleton& row = kLevelSkeletons[index];
    Kelvane::Level* level = levels_[index] = levelCreators_[index]();
    level->SetName(row.name);
    level->SetClearBackBuffer(false);
    // Only race rows make a jukebox, a new one per build; otherwise jukeBox_ keeps what it last
    // held.
    if (row.jukeBox) {
        CreateJukeBox();
        level->CreateJukeBox(jukeBox_);
    }

    // The HUD and layer 2 both partition the 800 x 600 screen rectangle; only layer 1 takes its
    // rectangle from the row.
    hudLayer_ = new Kelvane::Layer(0.0f);
    hudLayer_->SetName(std::string(row.name) + "_HUD");
    hudLayer_->SetCollisionProperties(kScreenOrigin, kScreenWidth, kScreenHeight, kPartitionCellSize);

    layer1_ = new Kelvane::Layer(row.layer1ZOrder);
    layer1_->SetName("layer1");
    layer1_->SetScale(1.0f, 1.0f);
    layer1_->SetRotation(0.0f);
    layer1_->SetCollisionProperties(row.layer1Origin, row.layer1Width, row.layer1Height, kPartitionCellSize);

    layer2_ = new Kelvane::Layer(kCameraLayerZOrder);
    layer2_->SetName("layer2");
    layer2_->SetScale(1.0f, 1.0f);
    layer2_->SetRotation(0.0f);
    layer2_->SetCollisionProperties(kScreenOrigin, kScreenWidth, kScreenHeight, kPartitionCellSize);

    Kelvane::Camera* camera = cameras_[index] = row.createCamera(kCameraFieldOfView);
    camera->SetName("camera0");
    camera->SetPosition(Math::Vector2D(0.0f, 0.0f));
    layer2_->AddGameObject(camera, false, nullptr);

    viewport_ = new Kelvane::Viewport(0, 0, kScreenWidth, kScreenHeight);
    viewport_->SetClearColor(row.clearColor);
    viewport_->SetCamera(camera);

    level->AddLayer(hudLayer_);
    level->AddLayer(layer1_);
    level->AddLayer(layer2_);
    level->AddViewport(viewport_);

    // HUD collision first, then the content (which loads layer 1's file when it is
    // BuildLevelObjects), then layer 2's, so all three layers exist before any file is read.
    LoadLevelCollision(index, 0);
    contentBuilders_[index](*this, index);
    LoadLevelCollision(index, 2);
    OnLevelCreated(static_cast<int>(index));
    return level;
}
