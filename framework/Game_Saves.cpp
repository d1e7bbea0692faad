#include "collision/CollisionActor.h"
#include "collision/CollisionEngine.h"
#include "core/Clock.h"
#include "core/DiskFile.h"
#include "core/MemoryFile.h"
#include "core/String.h"
#include "framework/Camera.h"
#include "framework/Game.h"
#include "framework/GameObject.h"
#include "framework/Layer.h"
#include "framework/Level.h"
#include "framework/SavesFolder.h"
#include "gui/HUD.h"
#include "sound/SoundEngine.h"

#include <cmath>
#include <cstdio>

namespace Kelvane {

namespace {

// Far above any level's save; a larger file is not read at all.
constexpr std::int64_t kMaxSaveBytes = std::int64_t{64} << 20;

// The whole file, or false when it is missing, unreadable or too large.
bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes)
{
    Core::DiskFile file(path, Core::DiskFile::kModeRead);
    const std::int64_t size = file.GetBytesLeft();
    if (file.HasFailed() || size > kMaxSaveBytes)
        return false;
    bytes.resize(static_cast<std::size_t>(size));
    if (size > 0)
        file.Read(bytes.data(), static_cast<int>(size));
    return !file.HasFailed();
}

} // namespace

void Game::Save(const std::string& name)
{
    RequestFileAction(kActionSave, savePath_, name);
}

void Game::Load(const std::string& name)
{
    RequestFileAction(kActionLoad, loadPath_, name);
}

void Game::RequestFileAction(std::int32_t action, std::string& path, const std::string& name)
{
    const std::string file = SavesFilePath(name);
    if (network_->IsNetworkGame() || file.empty())
        return;
    pendingAction_ = action;
    path = file;
}

void Game::GetSavedGames(std::vector<std::string>& names) const
{
    std::vector<std::string> files;
    ListSavesFiles(files);
    for (const std::string& file : files) {
        if (!EndsWithNoCase(file, kReplayStateSuffix) && !EndsWithNoCase(file, kReplayDataSuffix))
            names.push_back(file);
    }
}

void Game::ProcessFileActions()
{
    if (pendingAction_ == kActionSave) {
        SaveTo(savePath_);
    } else if (pendingAction_ == kActionLoad) {
        LoadFrom(loadPath_);
    } else if (pendingAction_ == kActionStartReplay) {
        // The state before the replay is kept to return to.
        SaveTo(savePath_);
        if (LoadFrom(loadPath_))
            recording_ = false;
        else
            replaying_ = false;
    }
    savePath_.clear();
    loadPath_.clear();
}

void Game::SaveTo(const std::string& path)
{
    // Written beside the old file, which only the complete new one replaces.
    Core::DiskFile file(path, Core::DiskFile::kModeWrite);
    if (!file.HasFailed())
        Write(file);
    if (!file.Close())
        std::fprintf(stderr, "Saving the game to \"%s\" failed; the previous file is kept.\n", path.c_str());
}

bool Game::LoadFrom(const std::string& path)
{
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(path, bytes))
        return false;
    const unsigned previousIndex = currentLevelIndex_;
    const unsigned startingIndex = startingLevelIndex_;
    bool loaded = false;
    {
        // Objects only the stream holds go with it, before any level is
        // built again.
        Core::MemoryFile file(bytes.data(), static_cast<int>(bytes.size()));
        ResetForLoad();
        Read(file);
        loaded = !file.HasFailed();
        if (!loaded)
            ResetForLoad();
    }
    if (!loaded) {
        std::fprintf(stderr, "Loading the saved game \"%s\" failed: the file is damaged; the level restarts.\n",
                     path.c_str());
        currentLevelIndex_ = previousIndex;
        startingLevelIndex_ = startingIndex;
        requestedLevelIndex_ = previousIndex;
        levelChange_ = true;
    }
    frameStamp_ = Core::GetTime();
    return loaded;
}

void Game::ResetForLoad()
{
    hud_->Clear();
    if (currentLevel_) {
        currentLevel_->Teardown();
        currentLevel_ = nullptr;
    }
    collision_->Reset();
    physics_->Reset();
    sound_->StopAndFreeAll();
    GetKeyboard()->Reset();
    GetMouse()->Reset();
    ReleaseCollisionAssets();
    levelFactory_->Reset();
    GameObject::ResetObjectIdCounter();
    levelChange_ = false;
    frameStamp_ = Core::GetTime();
}

void Game::Write(Core::File& file)
{
    file.WriteUInt32(static_cast<std::uint32_t>(collisionAssets_.size()));
    for (const Collision2D::CollisionActor* actor : collisionAssets_)
        actor->Write(file);
    collision_->Write(file);
    file.WriteObject(currentLevel_.Get());
    file.Write(&frameDuration_, sizeof(frameDuration_));
    file.WriteInt32(resolutionWidth_);
    file.WriteInt32(resolutionHeight_);
    file.WriteUInt32(currentLevelIndex_);
    file.WriteUInt32(startingLevelIndex_);
    file.WriteUInt32(requestedLevelIndex_);
    file.WriteBool(levelChange_);
    file.WriteBool(IsOneWayCollision());
    file.WriteBool(recording_);
    hud_->Save(file);
    Core::WriteString(file, GetTitle());
    Camera::WriteActiveListener(file);
    file.WriteUInt32(GameObject::GetObjectIdCounter());
    file.WriteInt32(physics_->GetContactListUpdate() == &Game::GenerateContacts ? 1 : 0);
    file.WriteInt32(physics_->GetContactListUpdateData() == this ? 1 : 0);
    file.WriteObject(physics_.Get());
}

void Game::Read(Core::File& file)
{
    if (!ReadGameRecord(file))
        file.MarkFailed();
}

bool Game::ReadGameRecord(Core::File& file)
{
    std::uint32_t assetCount = 0;
    if (!file.ReadUInt32(assetCount) || !file.CheckCount(assetCount, 4))
        return false;
    for (std::uint32_t i = 0; i < assetCount; ++i) {
        auto* actor = new Collision2D::CollisionActor();
        collisionAssets_.push_back(actor);
        if (!actor->Read(file)) {
            file.MarkFailed();
            return false;
        }
    }
    if (!collision_->Read(file)) {
        file.MarkFailed();
        return false;
    }
    currentLevel_ = file.ReadObjectAs<Level>();
    if (!currentLevel_)
        file.MarkFailed();
    return !file.HasFailed() && ReadGameFields(file) && LevelIndicesValid();
}

bool Game::ReadGameFields(Core::File& file)
{
    double frameDuration = 0.0;
    bool oneWay = false;
    file.Read(&frameDuration, sizeof(frameDuration));
    file.ReadInt32(resolutionWidth_);
    file.ReadInt32(resolutionHeight_);
    file.ReadUInt32(currentLevelIndex_);
    file.ReadUInt32(startingLevelIndex_);
    file.ReadUInt32(requestedLevelIndex_);
    file.ReadBool(levelChange_);
    file.ReadBool(oneWay);
    file.ReadBool(recording_);
    if (file.HasFailed() || !std::isfinite(frameDuration))
        return false;
    frameDuration_ = frameDuration;
    SetOneWayCollision(oneWay);
    hud_->Load(file);
    std::string title;
    Core::ReadString(file, title);
    if (file.HasFailed())
        return false;
    SetTitle(title);
    Camera::ReadActiveListener(file);
    std::uint32_t idCounter = 0;
    if (!file.ReadUInt32(idCounter))
        return false;
    GameObject::SetObjectIdCounter(idCounter);
    return ReadPhysicsEngine(file);
}

bool Game::ReadPhysicsEngine(Core::File& file)
{
    std::int32_t contactCallback = 0;
    std::int32_t callbackData = 0;
    file.ReadInt32(contactCallback);
    file.ReadInt32(callbackData);
    const Core::SmartPointer<Physics2D::PhysicsEngine> physics = file.ReadObjectAs<Physics2D::PhysicsEngine>();
    if (!physics)
        file.MarkFailed();
    if (file.HasFailed())
        return false;
    // The old engine goes only now that the new one is complete.
    physics_ = physics;
    if (contactCallback == 1)
        physics_->SetContactListUpdate(&Game::GenerateContacts);
    if (callbackData == 1)
        physics_->SetContactListUpdateData(this);
    const std::vector<Core::SmartPointer<Physics2D::RigidBody>>& bodies = physics_->GetRigidBodies();
    GameObject::SetRigidBodyCallbacks(bodies);
    // Objects still queued to join their layer own bodies too: a save taken
    // right after a level was built holds nothing else.
    std::vector<GameObject*> objects;
    currentLevel_->GetAllGameObjects(objects);
    for (unsigned i = 0; i < currentLevel_->GetLayersCount(); ++i)
        currentLevel_->GetLayer(i)->GetQueuedGameObjects(objects);
    // With several owners of one body, the last one found stays.
    for (GameObject* object : objects) {
        const std::uint32_t id = object->GetPhysicsId();
        if (id != 0 && id <= bodies.size() && bodies[id - 1])
            bodies[id - 1]->SetData(object);
    }
    return true;
}

bool Game::LevelIndicesValid() const
{
    const unsigned count = GetLevelsCount();
    return currentLevelIndex_ < count && startingLevelIndex_ < count && requestedLevelIndex_ < count;
}

} // namespace Kelvane
