#pragma once

#include "core/SmartPointer.h"
#include "engine/ApplicationParameters.h"
#include "engine/RenderingApplication.h"
#include "engine/SceneGraph.h"
#include "framework/KelNet.h"
#include "framework/Level.h"
#include "framework/LevelFactory.h"
#include "framework/ReplayTape.h"
#include "framework/UpdateClock.h"
#include "physics/PhysicsEngine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SoundEngine;

namespace Core {
class ByteBuffer;
}

namespace GUI {
class HUD;
}

namespace Collision2D {
class CollisionActor;
class CollisionEngine;
}

namespace Kelvane {

class GameObject;
class Level;

// The application object of a game built on the framework. It owns the
// engines of the running game and the level factory; there is one game, and
// every engine object finds the engines through GetInstance.
class Game : public Engine::RenderingApplication
{
public:
    // The application part from the parameters, then the HUD and the
    // engines. A starting level at or above the factory's level count
    // becomes 0. No level exists yet.
    Game(LevelFactory* factory, const Engine::ApplicationParameters& parameters, unsigned startingLevel);
    // Frees whatever no shut-down has freed.
    ~Game() override;

    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();

    // One pass of the main loop, one drawn frame: the first pass builds and
    // starts the starting level and simulates nothing; every later pass runs
    // the updates of 1/60 s that the time from the previous pass's start to
    // its own holds, with what earlier passes left over (UpdateClock), then
    // draws the state after the last of them. Input is read once a pass and
    // held for all its updates.
    void Update() override;
    // After the main loop: the HUD, the level, the collision assets, the
    // factory, the engines and the managed objects go, in that order.
    void Shutdown() override;

    // Test seam: while above 0 (and no pass duration is set), each pass runs
    // exactly one update of this many milliseconds in place of the updates of
    // the measured duration. The game itself never sets it.
    void SetFixedFrameTime(double milliseconds) { fixedFrameTime_ = milliseconds; }
    double GetFixedFrameTime() const { return fixedFrameTime_; }
    // Test seam: while above 0, each pass is taken to have lasted this many
    // milliseconds in place of the measured duration, and runs the updates
    // that holds as the game runs them. It wins over the fixed frame time.
    // The game itself never sets it.
    void SetPassDuration(double milliseconds) { passDuration_ = milliseconds; }
    double GetPassDuration() const { return passDuration_; }
    // The updates the last pass ran.
    int GetPassUpdates() const { return passUpdates_; }
    // Test seam: while set, a frame simulates as usual and draws nothing (no
    // clear, viewport or HUD). The game itself never sets it.
    void SetSkipDrawing(bool skip) { skipDrawing_ = skip; }
    bool IsSkippingDrawing() const { return skipDrawing_; }

    // Called once, after the first level is built and before its OnStart.
    virtual void OnFirstLevel();
    // Every frame after input and the HUD, before the level's pass.
    virtual void OnPreUpdate(float dt);
    // Asked once per contact point, other null for static geometry, with
    // restitution 0.3 and friction 0.5: false drops the point. May set the
    // one-way flag, which keeps the other body out of the contact.
    virtual bool QueryCollision(GameObject* object, GameObject* other, float& restitution, float& friction);
    // Every frame after the collision engine's update.
    virtual void OnPostPhysics(float dt);
    // The network hooks, all on the main thread. A join is accepted unless
    // OnJoinRequest says no; OnJoinAnswer gets 0 for an accepted join.
    virtual bool OnJoinRequest(KelPlayer* player);
    virtual void OnJoinAnswer(int code);
    virtual void OnSessionJoined();
    virtual void OnSessionHosted();
    virtual void OnSessionLost();
    virtual void OnPlayerJoined(KelPlayer* player);
    virtual void OnPlayerLeft(KelPlayer* player);
    virtual void OnTextMessage(KelPlayer* sender, const std::string& text);
    virtual void OnDataMessage(KelPlayer* sender, int dataKind, int length, const void* data);

    // The network layer's callback: each event to its hook.
    bool OnNetworkEvent(NetMessage* message);
    // The network layer started as a client for the game name (after
    // shutting down whatever ran); its result.
    bool NetworkStart(const std::string& gameName);
    // Hosts a session; false unless NetworkStart ran before.
    bool HostNetworkGame(const std::string& sessionName, const std::string& playerName, const std::string& password,
                         int maxPlayers);
    // The sessions of this game's name that the network layer discovered, as
    // of the last frame.
    const std::vector<KelBroadcast>& GetOnlineSessions() const { return onlineSessions_; }

    // Process-wide; cleared before every question to QueryCollision.
    static void SetOneWayCollision(bool oneWay);
    static bool IsOneWayCollision();
    // The physics engine's contact callback (data: the game): every contact
    // point of the frame's collision results of every object with a body
    // becomes a contact, in ascending body index.
    static void GenerateContacts(Physics2D::PhysicsEngine* engine, void* data);

    // The game, or null.
    static Game* GetInstance();

    Collision2D::CollisionEngine* GetCollisionEngine() const { return collision_.get(); }
    Physics2D::PhysicsEngine* GetPhysicsEngine() const { return physics_.Get(); }
    SoundEngine* GetSoundEngine() const { return sound_.get(); }
    KelNet* GetNetworkEngine() const { return network_.get(); }
    // The viewports render through it.
    Engine::SceneGraph* GetSceneGraph() const { return sceneGraph_.Get(); }
    GUI::HUD* GetHUD() const { return hud_.get(); }
    // Null until the first frame builds a level.
    Level* GetCurrentLevel() const { return currentLevel_.Get(); }
    unsigned GetCurrentLevelIndex() const { return currentLevelIndex_; }
    std::int32_t GetResolutionWidth() const { return resolutionWidth_; }
    std::int32_t GetResolutionHeight() const { return resolutionHeight_; }

    // Requests, carried out at the start of the next frame; a later request
    // replaces an earlier one. Indices compare with the factory's level
    // count as unsigned numbers; a request that does not qualify changes
    // nothing.
    unsigned GetLevelsCount() const;
    // Each returns the level count.
    unsigned GoToLevel(const std::string& name);
    unsigned GoToLevel(unsigned index);
    unsigned GoToNextLevel();
    unsigned RestartLevel();
    void GoToPreviousLevel();
    void GoToLastLevel();
    void GoToFirstLevel();
    void GoToStartingLevel();
    bool IsLevelChangeRequested() const { return levelChange_; }
    unsigned GetRequestedLevelIndex() const { return requestedLevelIndex_; }

    // Kept until the shut-down, whoever else holds the object.
    void AddManagedObject(Core::Object* object, const std::string& name);
    unsigned GetManagedObjectsCount() const { return static_cast<unsigned>(managedObjects_.size()); }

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

    // Saved games: requests carried out at the start of the next frame, the
    // last one winning; ignored during a network game. The name is reduced
    // to a file name inside the executable's "Saves" folder; "", "." and
    // ".." request nothing.
    void Save(const std::string& name);
    void Load(const std::string& name);
    // The saved games of the "Saves" folder: every plain file but the two
    // files of a replay and the game's own files.
    void GetSavedGames(std::vector<std::string>& names) const;
    // A file the game keeps in the "Saves" folder under that name (taken
    // without case): no game is saved over it, nor over what a save writes
    // its temporary files under, and it is no saved game.
    void ReserveSavesFileName(const std::string& name);
    // Engine replays: the player's input recorded update by update from a
    // saved state, and played back from that state one recorded update per
    // update, so that a replay plays the same at any frame rate. The names are reduced as
    // saved games' names are; each step is carried out at the next frame.
    // Recording saves "<name>_gameSaved" and, once stopped, writes the frames
    // to "<name>_replayData". Playback saves the current state as
    // "gameSaved_OnReplayStart", loads the replay's state, feeds the frames
    // in place of the real input and loads the kept state again at the end
    // or at the keyboard's replay stop key.
    void ReplayRecordingStart(const std::string& name);
    void ReplayRecordingStop();
    void ReplayStart(const std::string& name);
    void ReplayStop();
    bool IsRecording() const { return recording_; }
    bool IsReplaying() const { return replaying_; }
    // The names of the replays of the "Saves" folder, once each.
    void GetReplayFiles(std::vector<std::string>& names) const;
    // The replay-data file: the recorded frames' count, then every frame.
    void WriteReplayData(Core::File& file) const;
    // Replaces the frames with the file's; false, the file failed and the
    // frames unchanged, when it is damaged.
    bool ReadReplayData(Core::File& file);

    // The whole simulated state, as one record led by a mark and the
    // record's version.
    void Write(Core::File& file) override;
    // Fails the file when the record is damaged, a reference has the wrong
    // class or a level index is out of the factory's range.
    void Read(Core::File& file) override;
    // Empties the running game as a level change does, without building a
    // level.
    void ResetForLoad();
    // The running game emptied and the record read, as a load does it (the
    // pictures the record shares with the running level are not decoded
    // again); false, the game emptied again, when it fails.
    bool ReadRecord(const void* bytes, int size);

    // The listener gain, clamped to 0..10; false for a value that is not a
    // number, or when the sound engine refuses.
    bool SetMasterVolume(float volume);

    // The game takes ownership of the actor, its animations and frames. None
    // and an actor it holds already are ignored.
    void AddCollisionAssets(Collision2D::CollisionActor* actor);
    void GetCollisionAssets(std::vector<Collision2D::CollisionActor*>& assets) const;
    void ReleaseCollisionAssets();

protected:
    // One drawn frame: that many updates of dt seconds, then the drawing.
    void RunFrame(int updates, float dt);
    // One update: pending actions, a level change, input (read in the
    // frame's first update, held in the others), the HUD (in the first
    // update, with the frame's simulated time), replay playback and
    // recording, the level's passes, physics and collision with their hooks,
    // network, transforms and the scene, in that order. False when no level
    // is left to run.
    bool RunUpdate(float dt, bool firstOfFrame, float frameTime);
    // The current level's viewports and the HUD, for a frame of that many
    // simulated seconds.
    void DrawFrame(float frameTime);
    // Carries out a requested level change.
    void ProcessLevelChange();

private:
    void RequestLevel(unsigned index);
    // The frame's steps of replays and saved games.
    void ProcessReplayWrite();
    void ProcessReplayRead();
    void ProcessFileActions();
    // Why no game may be saved as that file name; empty when one may.
    std::string SaveNameRefusal(const std::string& file) const;
    // Ignored during a network game and for a name that leaves no file.
    void RequestFileAction(std::int32_t action, std::string& path, const std::string& name);
    // The keyboard and mouse read, or held as the frame's first update found
    // them; the mouse stays as it is while a replay plays.
    void UpdateInput(bool firstOfFrame);
    void PlayReplayFrame(float& dt);
    void RecordReplayFrame(float dt);
    // False when the file was not read, the game untouched, or the load
    // failed; the game then reads before (the running game's record when
    // null) and goes on as it was.
    bool LoadFrom(const std::string& path, const Core::ByteBuffer* before);
    // The parts of Read; each false on a failure.
    struct SavedFields;
    bool ReadGameRecord(Core::File& file);
    bool ReadGameFields(Core::File& file, SavedFields& fields);
    void ApplyGameFields(const SavedFields& fields);
    bool LevelIndicesValid(const SavedFields& fields) const;
    // Copies the discovered sessions of this game's name.
    void UpdateOnlineSessions();

    std::vector<Core::SmartPointer<Core::Object>> managedObjects_;
    std::vector<std::string> managedNames_;
    std::unique_ptr<GUI::HUD> hud_;
    Core::SmartPointer<LevelFactory> levelFactory_;
    Core::SmartPointer<Engine::SceneGraph> sceneGraph_;
    std::unique_ptr<Collision2D::CollisionEngine> collision_;
    Core::SmartPointer<Physics2D::PhysicsEngine> physics_;
    std::unique_ptr<SoundEngine> sound_;
    std::unique_ptr<KelNet> network_;
    std::vector<KelBroadcast> onlineSessions_;
    Core::SmartPointer<Level> currentLevel_;
    // Clock time the next frame's duration counts from (the current frame's
    // start, or the end of a level change or load in it, whose time stays
    // out of the next frame) and the current frame's duration, milliseconds.
    double frameStamp_ = 0.0;
    double frameDuration_ = 0.0;
    // Set by the pass that builds the first level: the next one counts at
    // least one update's time.
    bool firstDrawPending_ = false;
    std::int32_t resolutionWidth_ = 0;
    std::int32_t resolutionHeight_ = 0;
    unsigned currentLevelIndex_ = 0;
    unsigned startingLevelIndex_ = 0;
    unsigned requestedLevelIndex_ = 0;
    bool levelChange_ = false;
    static constexpr std::int32_t kActionSave = 1;
    static constexpr std::int32_t kActionLoad = 2;
    static constexpr std::int32_t kActionWriteReplay = 3;
    static constexpr std::int32_t kActionStartReplay = 4;
    // 0 none, or one of the actions.
    std::int32_t pendingAction_ = 0;
    std::string savePath_;
    std::vector<std::string> reservedSavesNames_;
    std::string loadPath_;
    // The recording's name, its data file's path once asked to write it.
    std::string replayName_;
    // The data file of the replay asked to start; apart from the name, so a
    // recording that a playback pauses keeps its own.
    std::string playbackPath_;
    ReplayTape replayTape_;
    std::vector<Collision2D::CollisionActor*> collisionAssets_;
    bool recording_ = false;
    bool replaying_ = false;
    std::int32_t playbackPosition_ = 0;
    double fixedFrameTime_ = 0.0;
    double passDuration_ = 0.0;
    UpdateClock updateClock_;
    int passUpdates_ = 0;
    bool skipDrawing_ = false;
};

// The running game's engines, or null without a game: what game objects and
// layers reach.
Collision2D::CollisionEngine* CurrentCollisionEngine();
Physics2D::PhysicsEngine* CurrentPhysicsEngine();
KelNet* CurrentNetworkEngine();
// The running game's network callback; false without a game.
bool NetworkEventOfGame(NetMessage* message);
SoundEngine* CurrentSoundEngine();

} // namespace Kelvane
