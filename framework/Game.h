#pragma once

#include "core/SmartPointer.h"
#include "engine/ApplicationParameters.h"
#include "engine/RenderingApplication.h"
#include "engine/SceneGraph.h"
#include "framework/KelNet.h"
#include "framework/LevelFactory.h"
#include "physics/PhysicsEngine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SoundEngine;

namespace GUI {
class HUD;
}

namespace Collision2D {
class CollisionActor;
class CollisionEngine;
}

namespace Kelvane {

class Level;

// The application object of a game built on the framework. It owns the
// engines of the running game and the level factory; there is one game, and
// every engine object finds the engines through GetInstance.
class Game : public Engine::RenderingApplication
{
public:
    // The application part from the parameters, then the HUD and the
    // engines. A starting
    // level at or above the factory's level count becomes 0. No level exists
    // yet.
    Game(LevelFactory* factory, const Engine::ApplicationParameters& parameters, unsigned startingLevel);
    // Frees whatever no shut-down has freed.
    ~Game() override;

    // The game, or null.
    static Game* GetInstance();

    Collision2D::CollisionEngine* GetCollisionEngine() const { return collision_.get(); }
    Physics2D::PhysicsEngine* GetPhysicsEngine() const { return physics_.Get(); }
    SoundEngine* GetSoundEngine() const { return sound_.get(); }
    KelNet* GetNetworkEngine() const { return network_.get(); }
    // The viewports render through it.
    Engine::SceneGraph* GetSceneGraph() const { return sceneGraph_.Get(); }
    // Null until the first frame builds a level.
    Level* GetCurrentLevel() const { return nullptr; }
    unsigned GetCurrentLevelIndex() const { return currentLevelIndex_; }

    void SetTitle(const std::string& title);
    std::string GetTitle();
    void SetIcon(const std::string& fileName);
    std::string GetIcon();
    // The executable's folder, without a trailing separator.
    static std::string GetDirectory();
    static std::string GetExecutableName();
    static std::string GetExecutableNameNoExtension();
    // name without a final ".exe" (case matters).
    static std::string RemoveExeExtension(const std::string& name);

    // The listener gain, clamped to 0..10; false for a value that is not a
    // number, or when the sound engine refuses.
    bool SetMasterVolume(float volume);

    // The game takes ownership of the actor, its animations and frames.
    void AddCollisionAssets(Collision2D::CollisionActor* actor);
    void GetCollisionAssets(std::vector<Collision2D::CollisionActor*>& assets) const;
    void ReleaseCollisionAssets();

private:
    std::unique_ptr<GUI::HUD> hud_;
    Core::SmartPointer<LevelFactory> levelFactory_;
    Core::SmartPointer<Engine::SceneGraph> sceneGraph_;
    std::unique_ptr<Collision2D::CollisionEngine> collision_;
    Core::SmartPointer<Physics2D::PhysicsEngine> physics_;
    std::unique_ptr<SoundEngine> sound_;
    std::unique_ptr<KelNet> network_;
    // Clock time at the end of the previous frame and that frame's length,
    // milliseconds.
    double frameStamp_ = 0.0;
    double frameDuration_ = 0.0;
    std::int32_t resolutionWidth_ = 0;
    std::int32_t resolutionHeight_ = 0;
    unsigned currentLevelIndex_ = 0;
    unsigned startingLevelIndex_ = 0;
    unsigned requestedLevelIndex_ = 0;
    bool levelChange_ = false;
    // 0 none, 1 save, 2 load, 3 write replay data, 4 start replay.
    std::int32_t pendingAction_ = 0;
    std::vector<Collision2D::CollisionActor*> collisionAssets_;
    bool recording_ = false;
    bool replaying_ = false;
    std::int32_t playbackPosition_ = 0;
};

// The running game's engines, or null without a game: what game objects and
// layers reach.
Collision2D::CollisionEngine* CurrentCollisionEngine();
Physics2D::PhysicsEngine* CurrentPhysicsEngine();
KelNet* CurrentNetworkEngine();
SoundEngine* CurrentSoundEngine();

} // namespace Kelvane
