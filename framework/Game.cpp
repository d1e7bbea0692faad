/*
 * Builds the game application object, records it as the one instance that GetInstance and the
 * Current*Engine functions read, and creates the HUD and the collision, physics, sound and network
 * engines. The physics engine is handed Game::GenerateContacts with this game as its callback
 * data. Shutdown tears everything down in a fixed order, and the destructor calls it again, so a
 * second call has to find nothing left to free. The game also owns collision actors and keeps
 * managed objects alive until the shut-down.
 */
#include "framework/Game.h"

#include "collision/CollisionActor.h"
#include "collision/CollisionEngine.h"
#include "core/String.h"
#include "gui/HUD.h"
#include "platform/FileSystem.h"
#include "sound/SoundEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Kelvane {

namespace {

Game* instance = nullptr;

// The sound engine of a game: the default device, its thread passing every
// 30 ms, inverse distance clamped.
constexpr int kDefaultSoundDevice = -1;
constexpr int kSoundUpdatePeriodMs = 30;
constexpr unsigned kInverseDistanceClamped = 2;
// Listener gain bounds of the master volume.
constexpr float kMaximumMasterVolume = 10.0f;

} // namespace

Game::Game(LevelFactory* factory, const Engine::ApplicationParameters& parameters, unsigned startingLevel)
    : Engine::RenderingApplication(parameters)
    , hud_(std::make_unique<GUI::HUD>())
{
    instance = this;
    levelFactory_ = factory;
    frameStamp_ = GetClockTime();
    frameDuration_ = 0.0;
    sceneGraph_ = new Engine::SceneGraph(GetRenderer());
    const int levelCount = factory ? factory->GetLevelsCount() : 0;
    // The cast to a signed 64-bit type keeps a large unsigned index large against the int level
    // count. With 3 levels, starting level 2 stays 2, and 5 becomes 0. A null factory counts 0
    // levels, so the index is then always 0.
    startingLevelIndex_ = static_cast<std::int64_t>(startingLevel) < levelCount ? startingLevel : 0;
    currentLevelIndex_ = startingLevelIndex_;
    collision_ = std::make_unique<Collision2D::CollisionEngine>();
    physics_ = new Physics2D::PhysicsEngine();
    // The callback is static, so the game reaches it through the data pointer set on the next
    // line.
    physics_->SetContactListUpdate(&Game::GenerateContacts);
    physics_->SetContactListUpdateData(this);
    sound_ = std::make_unique<SoundEngine>();
    // Without a device the game runs silent, and says so once.
    if (!sound_->Init(kDefaultSoundDevice, kSoundUpdatePeriodMs))
        std::fprintf(stderr, "No sound device was found, so the game plays without sound.\n");
    sound_->SetDistanceModel(kInverseDistanceClamped);
    network_ = std::make_unique<KelNet>();
    requestedLevelIndex_ = 0;
    levelChange_ = false;
    resolutionWidth_ = parameters.width;
    resolutionHeight_ = parameters.height;
    pendingAction_ = 0;
    recording_ = false;
    replaying_ = false;
    playbackPosition_ = 0;
    // Saves would fail silently without their folders.
    PAL::CreateDirectory(GetDirectory() + "\\Saves");
    PAL::CreateDirectory(GetDirectory() + "\\Saves\\Playback");
}

Game::~Game()
{
    // Shutdown may already have run. Its null checks and cleared lists make this second call free
    // nothing twice.
    Shutdown();
    sceneGraph_ = nullptr;
    // The instance is cleared only while it still names this game, so a game that registered later
    // keeps its registration.
    if (instance == this)
        instance = nullptr;
}

void Game::Shutdown()
{
    hud_.reset();
    if (network_)
        network_->Shutdown();
    if (currentLevel_) {
        // The level is torn down before the collision assets and engines it may use are released.
        currentLevel_->Teardown();
        currentLevel_ = nullptr;
    }
    ReleaseCollisionAssets();
    levelFactory_ = nullptr;
    network_.reset();
    sound_.reset();
    physics_ = nullptr;
    collision_.reset();
    // Released, not deleted: an object still held elsewhere survives.
    managedObjects_.clear();
    managedNames_.clear();
}

void Game::AddManagedObject(Core::Object* object, const std::string& name)
{
    if (!object)
        return;
    // Objects and names are parallel lists, one entry at the same index in each. A null object is
    // refused before either list grows, so the two keep equal lengths.
    managedObjects_.emplace_back(object);
    managedNames_.push_back(name);
}

Game* Game::GetInstance()
{
    return instance;
}

void Game::SetTitle(const std::string& title)
{
    GetWindow()->SetTitle(title);
}

std::string Game::GetTitle()
{
    return GetWindow()->GetTitle();
}

void Game::SetIcon(const std::string& fileName)
{
    GetWindow()->SetIcon(fileName);
}

std::string Game::GetIcon()
{
    return GetWindow()->GetIconFileName();
}

std::string Game::GetDirectory()
{
    return PAL::GetExecutableDirectory();
}

std::string Game::GetExecutableName()
{
    return PAL::GetExecutableName();
}

std::string Game::GetExecutableNameNoExtension()
{
    return RemoveExeExtension(GetExecutableName());
}

std::string Game::RemoveExeExtension(const std::string& name)
{
    static const std::string kExtension = ".exe";
    // The comparison is case-sensitive: "game.exe" gives "game", while "game.EXE" is returned
    // unchanged.
    if (!Core::String(name).EndsWith(kExtension))
        return name;
    return name.substr(0, name.size() - kExtension.size());
}

bool Game::SetMasterVolume(float volume)
{
    // NaN must be rejected here, because std::clamp compares false against both bounds and would
    // pass NaN through.
    if (std::isnan(volume) || !sound_)
        return false;
    // The volume is clamped first: 12 becomes 10, and -1 becomes 0.
    return sound_->SetListenerGain(std::clamp(volume, 0.0f, kMaximumMasterVolume));
}

void Game::AddCollisionAssets(Collision2D::CollisionActor* actor)
{
    // Scripts reach the actors already held; one held twice would be deleted
    // twice.
    if (actor && std::find(collisionAssets_.begin(), collisionAssets_.end(), actor) == collisionAssets_.end())
        collisionAssets_.push_back(actor);
}

void Game::GetCollisionAssets(std::vector<Collision2D::CollisionActor*>& assets) const
{
    // The copy holds the same pointers, and the game still owns the actors behind them.
    assets = collisionAssets_;
}

void Game::ReleaseCollisionAssets()
{
    // Every held actor is deleted, then the list is emptied so a later call deletes nothing.
    for (Collision2D::CollisionActor* actor : collisionAssets_)
        Collision2D::DeleteCollisionActor(actor);
    collisionAssets_.clear();
}

Collision2D::CollisionEngine* CurrentCollisionEngine()
{
    Game* game = Game::GetInstance();
    // Returns null when no game is registered, for example before construction or after the
    // destructor.
    return game ? game->GetCollisionEngine() : nullptr;
}

Physics2D::PhysicsEngine* CurrentPhysicsEngine()
{
    Game* game = Game::GetInstance();
    return game ? game->GetPhysicsEngine() : nullptr;
}

KelNet* CurrentNetworkEngine()
{
    Game* game = Game::GetInstance();
    return game ? game->GetNetworkEngine() : nullptr;
}

SoundEngine* CurrentSoundEngine()
{
    Game* game = Game::GetInstance();
    return game ? game->GetSoundEngine() : nullptr;
}

} // namespace Kelvane
