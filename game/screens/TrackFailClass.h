#pragma once

#include "game/screens/MenuPanel.h"

class MountedSpriteClass;
class MountedTextClass;
class TrackFailClass;

// "IDLE" until Show; "SLIDE_DOWN" for a second, then "WAIT_FOR_INPUT" until
// a button is confirmed: "RETRY" or "GO_BACK".
Core::SmartPointer<Kelvane::StateMachine<TrackFailClass>> BuildTrackFailedSM(TrackFailClass* owner);

// The panel of a run without a medal: drops the level content's panel
// objects into view, says why the run failed and its time, stops the music,
// then offers a retry and the main menu. The race level holds it as a
// member; a saved game stores its machine only.
class TrackFailClass : public MenuPanel<TrackFailClass, 9>
{
    KEL_CLASS(TrackFailClass, "TrackFailClass")

    TrackFailClass();
    // A clone of the machine, owned by the copy; the rest as constructed.
    TrackFailClass(const TrackFailClass& other)
        : MenuPanel(other, this)
    {
    }

    // Finds the panel's objects and hides them.
    void Initialize();
    void Update(float dt);
    // missed: a checkpoint was not collected (else the run was too slow);
    // time in milliseconds. The panel drops from the next update on.
    void Show(bool missed, float time);

private:
    friend Core::SmartPointer<Kelvane::StateMachine<TrackFailClass>> BuildTrackFailedSM(TrackFailClass* owner);

    static void Retry(TrackFailClass& panel, float dt);
    static void GoBack(TrackFailClass& panel, float dt);
    static void EnterSlide(TrackFailClass& panel, float dt);

    // Not owned: the level's layers hold them.
    MountedSpriteClass* titleSprite_ = nullptr;
    MountedTextClass* titleText_ = nullptr;
    MountedSpriteClass* background_ = nullptr;
    float time_ = 0.0f;
    MountedTextClass* timingText_ = nullptr;
    MountedTextClass* slowText_ = nullptr;
    MountedTextClass* missedText_ = nullptr;
    bool missed_ = false;
    MountedSpriteClass* selector_ = nullptr;
    MountedSpriteClass* retryButton_ = nullptr;
    MountedSpriteClass* mainMenuButton_ = nullptr;
    MountedSpriteClass* nextLevelSprite_ = nullptr;
};
