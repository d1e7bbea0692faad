#pragma once

#include "game/screens/MenuPanel.h"

class MountedSpriteClass;
class MountedTextClass;
class TrackClearClass;

// "IDLE" until Show; "SLIDE_DOWN" for a second, then "WAIT_FOR_INPUT" until
// a button is confirmed: "NEXT_LEVEL" or "RESTART".
Core::SmartPointer<Kelvane::StateMachine<TrackClearClass>> BuildTrackClearedSM(TrackClearClass* owner);

// The panel of a run that won a medal: drops the level content's panel
// objects into view, shows the medal, the time and a new best, then offers
// the next level and a retry. The race level holds it as a member; a saved
// game stores its machine only.
class TrackClearClass : public MenuPanel<TrackClearClass, 10>
{
    KEL_CLASS(TrackClearClass, "TrackClearClass")

    TrackClearClass();
    // A clone of the machine, owned by the copy; the rest as constructed.
    TrackClearClass(const TrackClearClass& other)
        : MenuPanel(other, this)
    {
    }

    // Finds the panel's objects and hides them.
    void Initialize();
    void Update(float dt);
    // medal: 1 gold, 2 silver, 3 bronze; time in milliseconds. The panel
    // drops from the next update on.
    void Show(int medal, bool newBest, float time);

private:
    friend Core::SmartPointer<Kelvane::StateMachine<TrackClearClass>> BuildTrackClearedSM(TrackClearClass* owner);

    static void Restart(TrackClearClass& panel, float dt);
    static void EnterSlide(TrackClearClass& panel, float dt);
    static void NextLevel(TrackClearClass& panel, float dt);

    // Not owned: the level's layers hold them.
    MountedSpriteClass* goldMedal_ = nullptr;
    MountedSpriteClass* panelSprite_ = nullptr;
    MountedSpriteClass* silverMedal_ = nullptr;
    MountedSpriteClass* bronzeMedal_ = nullptr;
    MountedTextClass* titleText_ = nullptr;
    MountedTextClass* newBestText_ = nullptr;
    MountedTextClass* timingText_ = nullptr;
    MountedSpriteClass* selector_ = nullptr;
    MountedSpriteClass* nextLevelButton_ = nullptr;
    MountedSpriteClass* retryButton_ = nullptr;
    MountedSpriteClass* mainMenuSprite_ = nullptr;
    bool newBest_ = false;
    int medal_ = 0;
    float time_ = 0.0f;
};
