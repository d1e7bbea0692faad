#pragma once

#include "game/screens/MenuPanel.h"

class MountedSpriteClass;
class MountedTextClass;
class TrackPauseClass;

// "IDLE" until Open; the drop, then the main page ("SELECTION") with its
// rise to "RESUME" or "RESTART", the quit box ("QUIT") and the options page
// ("OPTIONS"), each reached and left through fades.
Core::SmartPointer<Kelvane::StateMachine<TrackPauseClass>> BuildTrackPauseSM(TrackPauseClass* owner);

// The pause panel of a race: drops the level content's panel objects into
// view with the items resume, restart, options and quit; the options page
// switches full screen and sound. Escape while open always resumes. The race
// level holds it as a member and freezes the race while it is open; a saved
// game stores its machine only.
class TrackPauseClass : public MenuPanel<TrackPauseClass, 15>
{
    KEL_CLASS(TrackPauseClass, "TrackPauseClass")

    TrackPauseClass();
    // A clone of the machine, owned by the copy; the rest as constructed.
    TrackPauseClass(const TrackPauseClass& other)
        : MenuPanel(other, this)
    {
    }

    // Finds the panel's objects and hides the panel.
    void Initialize();
    // The panel drops from the next update on.
    void Open();
    // Every frame, paused or not; true in the one update in which the panel
    // has gone and the race is to resume.
    bool Update(float dt);

    bool IsOpen() const { return open_; }
    // The options page restores the minimised window at its next update.
    bool IsWindowRestorePending() const { return windowRestore_; }

private:
    // The drop and the rise; every fade between the pages.
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kFadeSeconds = 0.3f;
    // The fades' ends, in opacity.
    static constexpr float kHidden = 0.0f;
    static constexpr float kShown = 1.0f;

    friend Core::SmartPointer<Kelvane::StateMachine<TrackPauseClass>> BuildTrackPauseSM(TrackPauseClass* owner);

    // State operations, in the machine's order.
    static void Restart(TrackPauseClass& panel, float dt);
    static void RequestResume(TrackPauseClass& panel, float dt);
    static void EnterQuitFadeIn(TrackPauseClass& panel, float dt);
    template <const float& from, const float& to>
    static void FadeQuitBox(TrackPauseClass& panel, float dt);
    static void EnterDrop(TrackPauseClass& panel, float dt);
    static void ChooseQuit(TrackPauseClass& panel, float dt);
    template <const float& from, const float& to>
    static void FadeMainPage(TrackPauseClass& panel, float dt);
    static void EnterQuitBox(TrackPauseClass& panel, float dt);
    static void EnterOptionsPage(TrackPauseClass& panel, float dt);
    static void UpdateOptionsPage(TrackPauseClass& panel, float dt);
    static void EnterMainPage(TrackPauseClass& panel, float dt);
    static void HideSprites(TrackPauseClass& panel, float dt);
    static void ChooseResume(TrackPauseClass& panel, float dt);
    static void EnterOptionsFadeIn(TrackPauseClass& panel, float dt);
    template <const float& from, const float& to>
    static void FadeOptions(TrackPauseClass& panel, float dt);
    static void LeaveOptions(TrackPauseClass& panel, float dt);
    static void GoToMenu(TrackPauseClass& panel, float dt);

    // Transition conditions.
    static bool NoConfirmed(TrackPauseClass& panel, float dt);
    static bool YesConfirmed(TrackPauseClass& panel, float dt);
    static bool CancelConfirmed(TrackPauseClass& panel, float dt);
    static bool ResumeOrRestartConfirmed(TrackPauseClass& panel, float dt);
    static bool OptionsOrQuitConfirmed(TrackPauseClass& panel, float dt);
    static bool ResumeSlideDone(TrackPauseClass& panel, float dt);
    static bool RestartSlideDone(TrackPauseClass& panel, float dt);
    static bool QuitFadeDone(TrackPauseClass& panel, float dt);
    static bool OptionsFadeDone(TrackPauseClass& panel, float dt);

    // Each cross shown while its switch is off.
    void ShowCrosses() const;
    void ConfirmOption();

    bool open_ = false;
    // Not owned: the level's layers hold them.
    MountedSpriteClass* background_ = nullptr;
    MountedSpriteClass* resume_ = nullptr;
    MountedSpriteClass* restart_ = nullptr;
    MountedSpriteClass* quit_ = nullptr;
    MountedSpriteClass* yes_ = nullptr;
    MountedSpriteClass* no_ = nullptr;
    MountedSpriteClass* cancel_ = nullptr;
    MountedSpriteClass* options_ = nullptr;
    MountedSpriteClass* fullScreen_ = nullptr;
    MountedSpriteClass* sound_ = nullptr;
    MountedSpriteClass* fullScreenCross_ = nullptr;
    MountedSpriteClass* soundCross_ = nullptr;
    MountedSpriteClass* selector_ = nullptr;
    bool resumeRequest_ = false;
    MountedTextClass* restartingText_ = nullptr;
    MountedTextClass* pausedText_ = nullptr;
    MountedTextClass* pauseTitle_ = nullptr;
    MountedTextClass* quitQuestion_ = nullptr;
    bool windowRestore_ = false;
};
