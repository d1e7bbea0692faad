#pragma once

#include "framework/LevelFactory.h"
#include "game/app/LevelSkeletons.h"
#include "game/data/generated/CollisionActors.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace Collision2D {
class CollisionActor;
}

namespace Kelvane {
class Camera;
class GameObject;
class JukeBox;
class Layer;
class Level;
class Viewport;
}

struct JointDef;
struct LevelDef;
struct ObjectDef;

// The game's thirteen levels: each build makes the collision actors of the
// sprite images, then the level's skeleton, which calls the level's content
// builder. The pointers it keeps hold no reference: the level holds its parts.
class MyLevelFactory : public Kelvane::LevelFactory
{
public:
    static constexpr int kLevelsCount = kLevelSkeletonsCount;
    static constexpr unsigned kCollisionActorsCount = kCollisionActorCount;
    using ContentBuilder = std::function<void(MyLevelFactory& factory, unsigned index)>;

    MyLevelFactory();

    int GetLevelsCount() override { return kLevelsCount; }
    // Null for an index outside the levels.
    Kelvane::Level* CreateLevel(int index) override;
    void Reset() override { ResetObjectGlobals(); }
    // Exact, case-sensitive names; the index stays as it was for an unknown one.
    bool GetLevelIndex(const std::string& name, int& index) override;

    // Forgets every pointer into the level torn down; the actor table stays.
    void ResetObjectGlobals();

    // Makes the actors of every slot anew and hands them to the game, which
    // owns them from then on.
    void BuildCollisionActors();
    // The music of a race level, playing at full volume from its start.
    void CreateJukeBox();
    // Reads the static collision file of layer (0 the HUD layer, 1, 2) of
    // level index into that layer of the level being built.
    void LoadLevelCollision(unsigned index, unsigned layer);
    // The engine path of that file.
    static std::string LevelCollisionPath(unsigned index, unsigned layer);
    // The builder of the level's content, in place of the level's own.
    void SetContentBuilder(unsigned index, ContentBuilder builder);
    // The maker of the level object itself, in place of the skeleton's.
    using LevelCreator = Kelvane::Level* (*)();
    void SetLevelCreator(unsigned index, LevelCreator create);

    // The content of every level: its rows of the level tables, each through
    // its kind's recipe, then its joints when simulating, then its layer-1
    // collision file.
    void BuildLevelObjects(unsigned index);
    // The same for a level of the caller's, into the skeleton being built.
    void BuildLevelObjects(const LevelDef& level);
    // Not a network game, or its server: only then do sprites get collision
    // objects, bodies and forces, and levels their joints. Asked at each use.
    virtual bool IsSimulating() const;
    // The objects of the latest build, by creation number less one; they
    // belong to their layer.
    const std::vector<Kelvane::GameObject*>& GetCreatedObjects() const { return createdObjects_; }

    Collision2D::CollisionActor* GetCollisionActor(unsigned slot) const { return collisionActors_.at(slot); }
    Kelvane::Camera* GetCamera(unsigned index) const { return cameras_.at(index); }
    Kelvane::Viewport* GetViewport() const { return viewport_; }
    Kelvane::Layer* GetHudLayer() const { return hudLayer_; }
    Kelvane::Layer* GetLayer1() const { return layer1_; }
    Kelvane::Layer* GetLayer2() const { return layer2_; }
    Kelvane::JukeBox* GetJukeBox() const { return jukeBox_; }
    Kelvane::Level* GetLevel(unsigned index) const { return levels_.at(index); }

private:
    // The level's frame from its row of the skeleton table, then its content.
    Kelvane::Level* BuildSkeleton(unsigned index);
    // The recipes of the level builder.
    Kelvane::GameObject* BuildObject(const ObjectDef& row);
    Kelvane::GameObject* BuildText(const ObjectDef& row);
    Kelvane::GameObject* BuildSound(const ObjectDef& row);
    Kelvane::GameObject* BuildSprite(const ObjectDef& row);
    void BuildJoint(const JointDef& joint) const;

    std::array<Collision2D::CollisionActor*, kCollisionActorsCount> collisionActors_{};
    std::array<Kelvane::Camera*, kLevelsCount> cameras_{};
    Kelvane::Viewport* viewport_ = nullptr;
    Kelvane::Layer* hudLayer_ = nullptr;
    Kelvane::Layer* layer1_ = nullptr;
    Kelvane::Layer* layer2_ = nullptr;
    Kelvane::JukeBox* jukeBox_ = nullptr;
    std::array<Kelvane::Level*, kLevelsCount> levels_{};
    std::array<ContentBuilder, kLevelsCount> contentBuilders_;
    std::array<LevelCreator, kLevelsCount> levelCreators_{};
    std::vector<Kelvane::GameObject*> createdObjects_;
};
