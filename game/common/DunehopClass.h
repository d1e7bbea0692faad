#pragma once

#include "framework/Game.h"

// The game's application object: its start settings, the two option flags,
// quitting on F4 and the contact filter of the current level.
class DunehopClass : public Kelvane::Game
{
public:
    DunehopClass(Kelvane::LevelFactory* factory, const Engine::ApplicationParameters& parameters,
                 unsigned startingLevel);

    void Write(Core::File& file) override;
    void Read(Core::File& file) override;

    void OnFirstLevel() override;
    void OnPreUpdate(float dt) override;
    bool QueryCollision(Kelvane::GameObject* a, Kelvane::GameObject* b, float& restitution,
                        float& friction) override;

    // The contact filters of the race tracks, by track; QueryCollision calls
    // the one of the current level.
    static bool QueryCollisionLevel1(Kelvane::GameObject* a, Kelvane::GameObject* b, float& restitution,
                                     float& friction);
    static bool QueryCollisionLevel2(Kelvane::GameObject* a, Kelvane::GameObject* b, float& restitution,
                                     float& friction);
    static bool QueryCollisionLevel3(Kelvane::GameObject* a, Kelvane::GameObject* b, float& restitution,
                                     float& friction);
    static bool QueryCollisionLevel4(Kelvane::GameObject* a, Kelvane::GameObject* b, float& restitution,
                                     float& friction);
    static bool QueryCollisionLevel5(Kelvane::GameObject* a, Kelvane::GameObject* b, float& restitution,
                                     float& friction);
    static bool QueryCollisionLevel6(Kelvane::GameObject* a, Kelvane::GameObject* b, float& restitution,
                                     float& friction);
    static bool QueryCollisionLevel7(Kelvane::GameObject* a, Kelvane::GameObject* b, float& restitution,
                                     float& friction);
    static bool QueryCollisionLevel8(Kelvane::GameObject* a, Kelvane::GameObject* b, float& restitution,
                                     float& friction);
    static bool QueryCollisionLevel9(Kelvane::GameObject* a, Kelvane::GameObject* b, float& restitution,
                                     float& friction);
    static bool QueryCollisionLevel10(Kelvane::GameObject* a, Kelvane::GameObject* b, float& restitution,
                                      float& friction);

    // Flags only: the callers switch sounds and the display themselves.
    void SetSoundOn(bool on) { soundOn_ = on; }
    bool IsSoundOn() const { return soundOn_; }
    void SetFullscreen(bool fullscreen) { fullscreen_ = fullscreen; }
    bool IsFullscreen() const { return fullscreen_; }
    // The options pages' full-screen switch: the flag flipped, the display
    // switched and the window minimised; the page restores the window one
    // update later.
    void SwitchFullScreen();

private:
    bool soundOn_ = true;
    bool fullscreen_ = false;
};

// The running game, or null; takes no reference.
DunehopClass* GetGame();
