/*
 * Makes every creatable class of the engine and of the game known by name: the engine's own set
 * first, then one Register call per game class plus RegisterTrackLevels.
 */
#include "game/app/RegisterAllClasses.h"

#include "framework/RegisterClasses.h"
#include "game/common/MountedSpriteClass.h"
#include "game/common/MountedTextClass.h"
#include "game/race/BackgroundClass.h"
#include "game/race/CheckPointClass.h"
#include "game/race/ElevatorClass.h"
#include "game/race/ElevatorTriggerClass.h"
#include "game/race/EndPointClass.h"
#include "game/race/HUDClass.h"
#include "game/race/MainCameraClass.h"
#include "game/race/PausedPropClass.h"
#include "game/race/PlaybackClass.h"
#include "game/race/RotatingRampClass.h"
#include "game/race/SpeedUp.h"
#include "game/race/TrackLevels.h"
#include "game/race/Wheel.h"
#include "game/race/ZoomClass.h"
#include "game/screens/EndGameClass.h"
#include "game/screens/LevelButtonClass.h"
#include "game/screens/MenuClass.h"
#include "game/screens/SelectorClass.h"
#include "game/screens/SplashScreenClass.h"
#include "game/screens/TrackClearClass.h"
#include "game/screens/TrackFailClass.h"
#include "game/screens/TrackPauseClass.h"

void RegisterAllClasses()
{
    // The highest layers' functions call those of the layers below them.
    Kelvane::RegisterClasses();
    // A new creatable class needs its Register call added here, with its header among the includes
    // above.
    BackgroundClass::Register();
    BallClass::Register();
    CheckPointClass::Register();
    ElevatorClass::Register();
    ElevatorTriggerClass::Register();
    EndGameClass::Register();
    EndPointClass::Register();
    HUDClass::Register();
    HangingBlockClass::Register();
    LevelButtonClass::Register();
    LevelScreenClass::Register();
    MainCameraClass::Register();
    MenuClass::Register();
    MountedSpriteClass::Register();
    MountedTextClass::Register();
    PlaybackClass::Register();
    RotatingPlatformClass::Register();
    RotatingRampClass::Register();
    SelectorClass::Register();
    SpeedUp::Register();
    SplashScreenClass::Register();
    TrackClearClass::Register();
    TrackFailClass::Register();
    TrackPauseClass::Register();
    RegisterTrackLevels();
    Wheel::Register();
    ZoomClass::Register();
}
