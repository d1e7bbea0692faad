#include "collision/CollisionActor.h"
#include "collision/CollisionEngine.h"
#include "core/DiskFile.h"
#include "core/MemoryFile.h"
#include "core/String.h"
#include "framework/Camera.h"
#include "framework/Game.h"
#include "framework/GameObject.h"
#include "framework/Layer.h"
#include "framework/Level.h"
#include "framework/SavedGameVersion.h"
#include "framework/SavesFolder.h"
#include "gui/HUD.h"
#include "renderer/TextureOGL.h"
#include "renderer/TextureRegistry.h"
#include "sound/SoundEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace Kelvane {

namespace {

// The head of every saved game: a mark, then the version of the record, so
// that a file of another build of the game is told from a damaged one.
constexpr std::uint32_t kSavedGameMark = 0x5641534B; // "KSAV"

bool IsReadVersion(std::uint32_t version)
{
    return version == kSavedGameVersion || version == kPreviousSavedGameVersion;
}

// Why the head of a saved game shows that another build wrote it; empty when
// this build did.
std::string OtherBuild(const std::vector<unsigned char>& bytes)
{
    // Too short for any build's saved game: only damage gives that.
    if (bytes.size() < 8)
        return {};
    Core::MemoryFile head(bytes.data(), 8);
    std::uint32_t mark = 0;
    std::uint32_t version = 0;
    head.ReadUInt32(mark);
    head.ReadUInt32(version);
    // Saved games had no head before the first version.
    if (mark != kSavedGameMark)
        return "an earlier build of the game wrote it, whose saved games this one cannot read";
    if (!IsReadVersion(version))
        return "a build of the game whose saved games are of version " + std::to_string(version) +
               " wrote it; this one reads versions " + std::to_string(kPreviousSavedGameVersion) + " and " +
               std::to_string(kSavedGameVersion);
    return {};
}

// Writes the bytes beside the file at path, which only the complete new one
// replaces.
void WriteWholeFile(const std::string& path, const Core::ByteBuffer& bytes)
{
    // What could not be loaded again is not saved.
    if (bytes.GetSize() > kMaxSavesFileBytes) {
        std::fprintf(stderr, "Saving the game to \"%s\" failed: the game is larger than %lld MiB.\n", path.c_str(),
                     static_cast<long long>(kMaxSavesFileBytes >> 20));
        return;
    }
    Core::DiskFile file(path, Core::DiskFile::kModeWrite);
    if (!file.HasFailed() && bytes.GetSize() > 0)
        file.Write(bytes.GetData(), bytes.GetSize());
    if (!file.Close())
        std::fprintf(stderr, "Saving the game to \"%s\" failed: %s; the previous file is kept.\n", path.c_str(),
                     file.GetWriteError().c_str());
}

} // namespace

void Game::Save(const std::string& name)
{
    const std::string file = Core::GetStoredFileName(name);
    const std::string refusal = SaveNameRefusal(file);
    if (refusal.empty()) {
        RequestFileAction(kActionSave, savePath_, name);
        return;
    }
    std::fprintf(stderr, "The game is not saved as \"%s\": %s.\n", file.c_str(), refusal.c_str());
}

void Game::ReserveSavesFileName(const std::string& name)
{
    reservedSavesNames_.push_back(name);
}

std::string Game::SaveNameRefusal(const std::string& file) const
{
    if (Core::IsTemporarySaveName(file))
        return "a save writes its new file under such a name first, and a later save would delete it";
    for (const std::string& reserved : reservedSavesNames_) {
        if (file.size() == reserved.size() && EndsWithNoCase(file, reserved))
            return "the game keeps its own file \"" + reserved + "\" under that name";
    }
    return {};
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
        if (!EndsWithNoCase(file, kReplayStateSuffix) && !EndsWithNoCase(file, kReplayDataSuffix)
            && SaveNameRefusal(file).empty())
            names.push_back(file);
    }
}

void Game::ProcessFileActions()
{
    if (pendingAction_ == kActionSave) {
        Core::MemoryFile record;
        Write(record);
        WriteWholeFile(savePath_, record.GetBuffer());
    } else if (pendingAction_ == kActionLoad) {
        LoadFrom(loadPath_, nullptr);
    } else if (pendingAction_ == kActionStartReplay) {
        // The state before the replay is kept to return to, and is where a
        // damaged replay state leaves the game.
        Core::MemoryFile before;
        Write(before);
        WriteWholeFile(savePath_, before.GetBuffer());
        if (LoadFrom(loadPath_, &before.GetBuffer()))
            recording_ = false;
        else
            replaying_ = false;
    }
    savePath_.clear();
    loadPath_.clear();
}

bool Game::LoadFrom(const std::string& path, const Core::ByteBuffer* before)
{
    std::vector<unsigned char> bytes;
    if (!ReadSavesFile(path, bytes))
        return false;
    // A file that cannot be read whole leaves the game where it was: the
    // running game's record is taken before anything changes, unless the
    // caller holds one.
    Core::MemoryFile running;
    if (!before) {
        Write(running);
        before = &running.GetBuffer();
    }
    const bool loaded = ReadRecord(bytes.data(), static_cast<int>(bytes.size()));
    if (!loaded) {
        std::string why = OtherBuild(bytes);
        if (why.empty())
            why = "the file is damaged";
        std::fprintf(stderr, "Loading the saved game \"%s\" failed: %s; the game goes on as it was.\n", path.c_str(),
                     why.c_str());
        // Only a game that cannot read its own record starts its level again.
        if (!ReadRecord(before->GetData(), before->GetSize()))
            RestartLevel();
    }
    frameStamp_ = GetClockTime();
    return loaded;
}

bool Game::ReadRecord(const void* bytes, int size)
{
    // The pictures of the level that goes are held until the loaded one has
    // taken those it shares with it, which are then not decoded and uploaded
    // again.
    std::vector<Core::SmartPointer<Renderer::ITexture>> pictures;
    if (const Renderer::TextureRegistry* registry = Renderer::TextureRegistry::GetInstance())
        pictures.assign(registry->GetTextures().begin(), registry->GetTextures().end());
    // Objects only the stream holds go with it, before any level is built
    // again.
    Core::MemoryFile file(bytes, size);
    ResetForLoad();
    Read(file);
    if (!file.HasFailed())
        return true;
    ResetForLoad();
    return false;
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
    frameStamp_ = GetClockTime();
}

void Game::Write(Core::File& file)
{
    file.WriteUInt32(kSavedGameMark);
    file.WriteUInt32(kSavedGameVersion);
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

// The Game's own fields of a saved game: applied only once the whole record
// has been read, so a damaged file leaves the running game's values alone.
struct Game::SavedFields
{
    double frameDuration = 0.0;
    std::int32_t resolutionWidth = 0;
    std::int32_t resolutionHeight = 0;
    unsigned currentLevelIndex = 0;
    unsigned startingLevelIndex = 0;
    unsigned requestedLevelIndex = 0;
    bool levelChange = false;
    bool oneWayCollision = false;
    bool recording = false;
    std::string title;
    std::uint32_t objectIdCounter = 0;
    std::int32_t contactCallback = 0;
    std::int32_t callbackData = 0;
    Core::SmartPointer<Physics2D::PhysicsEngine> physics;
};

bool Game::ReadGameRecord(Core::File& file)
{
    std::uint32_t mark = 0;
    std::uint32_t version = 0;
    file.ReadUInt32(mark);
    file.ReadUInt32(version);
    if (mark != kSavedGameMark || !IsReadVersion(version))
        return false;
    file.SetRecordVersion(version);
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
    SavedFields fields;
    if (file.HasFailed() || !ReadGameFields(file, fields))
        return false;
    ApplyGameFields(fields);
    return true;
}

bool Game::ReadGameFields(Core::File& file, SavedFields& fields)
{
    file.Read(&fields.frameDuration, sizeof(fields.frameDuration));
    file.ReadInt32(fields.resolutionWidth);
    file.ReadInt32(fields.resolutionHeight);
    file.ReadUInt32(fields.currentLevelIndex);
    file.ReadUInt32(fields.startingLevelIndex);
    file.ReadUInt32(fields.requestedLevelIndex);
    file.ReadBool(fields.levelChange);
    file.ReadBool(fields.oneWayCollision);
    file.ReadBool(fields.recording);
    if (file.HasFailed() || !std::isfinite(fields.frameDuration))
        return false;
    hud_->Load(file);
    Core::ReadString(file, fields.title);
    Camera::ReadActiveListener(file);
    file.ReadUInt32(fields.objectIdCounter);
    file.ReadInt32(fields.contactCallback);
    file.ReadInt32(fields.callbackData);
    // Refused before the engine is read, which sets the engines' shared
    // values.
    if (file.HasFailed() || !LevelIndicesValid(fields))
        return false;
    fields.physics = file.ReadObjectAs<Physics2D::PhysicsEngine>();
    if (!fields.physics)
        file.MarkFailed();
    return !file.HasFailed();
}

void Game::ApplyGameFields(const SavedFields& fields)
{
    frameDuration_ = fields.frameDuration;
    resolutionWidth_ = fields.resolutionWidth;
    resolutionHeight_ = fields.resolutionHeight;
    currentLevelIndex_ = fields.currentLevelIndex;
    startingLevelIndex_ = fields.startingLevelIndex;
    requestedLevelIndex_ = fields.requestedLevelIndex;
    levelChange_ = fields.levelChange;
    SetOneWayCollision(fields.oneWayCollision);
    recording_ = fields.recording;
    SetTitle(fields.title);
    GameObject::SetObjectIdCounter(fields.objectIdCounter);
    // The old engine goes only now that the new one is complete.
    physics_ = fields.physics;
    if (fields.contactCallback == 1)
        physics_->SetContactListUpdate(&Game::GenerateContacts);
    if (fields.callbackData == 1)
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
}

bool Game::LevelIndicesValid(const SavedFields& fields) const
{
    const unsigned count = GetLevelsCount();
    return fields.currentLevelIndex < count && fields.startingLevelIndex < count
           && fields.requestedLevelIndex < count;
}

} // namespace Kelvane
